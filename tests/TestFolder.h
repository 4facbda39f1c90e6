#pragma once
// A fresh program folder per test, and places where nothing can be written
// even by root (CI runs as root, so permission bits alone prove nothing).
#include "archives/ProgramFolder.h"

#include <QDir>
#include <QTemporaryDir>
#include <unistd.h>

namespace orvtest {

class ProgramFolderFixture {
public:
    ProgramFolderFixture() { orv::ProgramFolder::setOverride(path()); }
    ~ProgramFolderFixture() { orv::ProgramFolder::setOverride(QString()); }
    QString path() const { return dir_.path() + u'/'; }
    QString file(const QString& name) const { return path() + name; }

private:
    QTemporaryDir dir_;
};

// A folder in which no file can be created: a read-only folder for a normal
// user, procfs for root.
inline QString unwritableFolder(const QTemporaryDir& scratch)
{
    if (::geteuid() == 0)
        return QStringLiteral("/proc/");
    const QString p = scratch.path() + QStringLiteral("/ro/");
    QDir().mkpath(p);
    QFile::setPermissions(p, QFile::ReadOwner | QFile::ExeOwner);
    return p;
}

} // namespace orvtest
