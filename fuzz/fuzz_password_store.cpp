// Any store file reads as a value or a clean error; deciphering never crashes.
#include "archives/PasswordStore.h"

#include "FuzzDir.h"
#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace orv;
    const QString path = fuzzFolder() + "unins000.dll";
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(reinterpret_cast<const char*>(data), qint64(size));
    f.close();
    QString value, password;
    // A clean error is an answer too: only what comes back must hold.
    (void)PasswordStore::readValue(path, value);
    (void)PasswordStore::readPassword(path, password);
    const std::optional<QString> plain = TCrypt::Desencripta(value);
    if (plain && TCrypt::Desencripta(TCrypt::Encripta(*plain)) != plain)
        __builtin_trap();
    // Rewriting keeps the file readable and the new value in force.
    if (PasswordStore::writePassword(path, QStringLiteral("ORVALIS")).ok()) {
        if (!PasswordStore::readPassword(path, password) || password != QStringLiteral("ORVALIS"))
            __builtin_trap();
    }
    return 0;
}
