#include "DiskSteps.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orv::disk {

namespace {
Hook g_hook = nullptr;
}

void setHook(Hook h) { g_hook = h; }
Hook hook() { return g_hook; }

QByteArray folderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    if (slash == 0)
        return QByteArrayLiteral("/");
    return path.left(slash);
}

mode_t newFileMode(const QByteArray& folder)
{
    struct stat st {};
    if (::stat(folder.constData(), &st) == 0 && (st.st_mode & S_IWGRP))
        return 0660;
    return 0600;
}

int createNew(const QByteArray& path)
{
    const int fd = step(Step::Create, path, [&] {
        return ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    });
    if (fd < 0)
        return -1;
    // fchmod is not masked by the umask: a shared folder's group gets its rights
    // whatever the account that made the file usually allows.
    if (::fchmod(fd, newFileMode(folderOf(path))) != 0) {
        const int saved = errno;
        ::close(fd);
        ::unlink(path.constData());
        errno = saved;
        return -1;
    }
    return fd;
}

int syncFolderOf(const QByteArray& path)
{
    const QByteArray folder = folderOf(path);
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return -1;
    const int rc = step(Step::SyncFolder, folder, [&] { return ::fsync(dir); });
    const int saved = errno;
    ::close(dir);
    errno = saved;
    return rc;
}

QString refusal(mode_t mode)
{
    if (S_ISREG(mode))
        return {};
    if (S_ISLNK(mode))
        return QStringLiteral("a symbolic link");
    if (S_ISDIR(mode))
        return QStringLiteral("a folder");
    return QStringLiteral("not a regular file");
}

} // namespace orv::disk
