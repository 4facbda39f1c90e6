// Lays down the administrator password store with the first-access password
// (upper-cased, enciphered) when the program folder has none. An existing
// store is never touched: it may hold a password the user chose.
#include "BuildSettings.h"
#include "archives/PasswordStore.h"
#include "archives/Text.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "uso: %s <cartella/unins000.dll>\n", argv[0]);
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    if (QFileInfo::exists(path))
        return 0;
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QString first = orv::trimmed(orv::asciiUpper(orv::build::firstPassword()));
    if (!orv::PasswordStore::writePassword(path, first)) {
        std::fprintf(stderr, "impossibile scrivere %s\n", argv[1]);
        return 1;
    }
    return 0;
}
