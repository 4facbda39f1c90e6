/*
 * Resolves the data folder and the install folder, each the executable's folder unless an override
 * was set, always ending in '/'. It also tells whether a folder is portable: a writable folder
 * that holds the password store file.
 */
#include "ProgramFolder.h"

#include "PasswordStore.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace orv {

namespace {
// A function-local static, created on first use; empty means no override.
QString& overridden()
{
    static QString folder;
    return folder;
}

QString& installOverridden()
{
    static QString folder;
    return folder;
}

QString withSlash(const QString& chosen)
{
    // For example, "/data" becomes "/data/", and "/data/" stays as it is.
    QString p = chosen.isEmpty() ? QCoreApplication::applicationDirPath() : chosen;
    if (!p.endsWith(u'/'))
        p += u'/';
    return p;
}
} // namespace

QString ProgramFolder::path() { return withSlash(overridden()); }

void ProgramFolder::setOverride(const QString& folder) { overridden() = folder; }

QString InstallFolder::path() { return withSlash(installOverridden()); }

void InstallFolder::setOverride(const QString& folder) { installOverridden() = folder; }

bool isPortableFolder(const QString& folder)
{
    const QFileInfo info(folder);
    QString store = folder;
    // The slash lets the store's file name be joined as a child of the folder.
    if (!store.endsWith(u'/'))
        store += u'/';
    return info.isDir() && info.isWritable() && QFileInfo(store + QLatin1String(PasswordStore::FileName)).isFile();
}

} // namespace orv
