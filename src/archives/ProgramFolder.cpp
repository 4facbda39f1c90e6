#include "ProgramFolder.h"

#include <QCoreApplication>

namespace orv {

namespace {
QString& overridden()
{
    static QString folder;
    return folder;
}
} // namespace

QString ProgramFolder::path()
{
    QString p = overridden().isEmpty() ? QCoreApplication::applicationDirPath() : overridden();
    if (!p.endsWith(u'/'))
        p += u'/';
    return p;
}

void ProgramFolder::setOverride(const QString& folder) { overridden() = folder; }

} // namespace orv
