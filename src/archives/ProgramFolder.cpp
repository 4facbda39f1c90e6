#include "ProgramFolder.h"

#include <QCoreApplication>

namespace orv {

namespace {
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

} // namespace orv
