/*
 * Provides the POSIX steps the archives build on. These are full positioned writes, exclusive
 * creation with rights taken from the folder, folder sync, file-type refusals and a bounded
 * whole-file read. Writes, creation and syncs run inside step() with a Step tag. A write hook,
 * when set, replaces the pwrite loop, and the value it returns becomes errno.
 */
#include "DiskSteps.h"

#include <QFile>

#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orv::disk {

namespace {
// Process-wide state: whatever is set here applies to every later step and write.
Hook g_hook = nullptr;
WriteHook g_writeHook = nullptr;
} // namespace

void setHook(Hook h) { g_hook = h; }
Hook hook() { return g_hook; }
void setWriteHook(WriteHook h) { g_writeHook = h; }

int writeAt(Step s, const QByteArray& path, int fd, const char* data, qint64 size, qint64 offset)
{
    return step(s, path, [&] {
        if (g_writeHook) {
            // The hook returns an errno value, 0 for success, so a caller sees a hooked failure
            // just as it would see one from pwrite.
            const int e = g_writeHook(path.constData(), fd, data, size, offset);
            errno = e;
            return e ? -1 : 0;
        }
        // pwrite may write fewer bytes than asked, so the loop advances data and offset until all
        // are written. An interrupted call is retried.
        while (size > 0) {
            const ssize_t w = ::pwrite(fd, data, size_t(size), off_t(offset));
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0) {
                // A write of zero bytes would loop forever, so it is reported as a full disk.
                if (w == 0)
                    errno = ENOSPC;
                return -1;
            }
            data += w;
            size -= w;
            offset += w;
        }
        return 0;
    });
}

QByteArray folderOf(const QByteArray& path)
{
    // "a/b.cor" gives "a", "b.cor" gives "." and "/b.cor" gives "/".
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
    // A group-writable folder gives 0660, so the group can share the file. Otherwise, or when stat
    // fails, the mode is 0600.
    if (::stat(folder.constData(), &st) == 0 && (st.st_mode & S_IWGRP))
        return 0660;
    return 0600;
}

int createNew(const QByteArray& path)
{
    const int fd = step(Step::Create, path, [&] {
        // O_EXCL fails if the file already exists, and O_NOFOLLOW fails when the name is a
        // symbolic link.
        return ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    });
    if (fd < 0)
        return -1;
    // fchmod is not masked by the umask: a shared folder's group gets its rights
    // whatever the account that made the file usually allows.
    if (::fchmod(fd, newFileMode(folderOf(path))) != 0) {
        // errno is saved because close and unlink may change it. Unlinking removes the file just
        // made, so none is left with the wrong rights.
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
    // Only the fsync runs inside step(); a folder that cannot be opened fails here with open's
    // errno.
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return -1;
    const int rc = step(Step::SyncFolder, folder, [&] { return ::fsync(dir); });
    const int saved = errno;
    ::close(dir);
    errno = saved;
    return rc;
}

// An empty string means a regular file; the other texts complete a message such as "is a folder".
QString refusal(mode_t mode)
{
    if (S_ISREG(mode))
        return {};
    if (S_ISLNK(mode))
        return QStringLiteral("a symbolic link");
    if (S_ISDIR(mode))
        return QStringLiteral("a folder");
    if (S_ISFIFO(mode))
        return QStringLiteral("a FIFO");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("a device");
    return QStringLiteral("not a regular file");
}

QString writeRefusal(const struct stat& st)
{
    if (!S_ISREG(st.st_mode))
        return refusal(st.st_mode);
    // Refused for writing: a change would also show under the file's other names.
    if (st.st_nlink > 1)
        return QStringLiteral("a file with more than one hard link");
    return {};
}

Status readSmallFile(const QString& path, qint64 limit, QByteArray& out, bool* missing)
{
    out.clear();
    if (missing)
        *missing = false;
    const auto failed = [&](IoError e, const QString& what) { return Status{e, path + QStringLiteral(": ") + what}; };
    const QByteArray name = QFile::encodeName(path);
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (missing)
            *missing = errno == ENOENT;
        return failed(IoError::CannotOpen, QString::fromLocal8Bit(std::strerror(errno)));
    }
    struct stat st {};
    const bool stated = ::fstat(fd, &st) == 0;
    // errno is saved before close, which could change it.
    const int statErrno = errno;
    if (!stated || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = statErrno;
        return failed(IoError::CannotOpen, stated ? QStringLiteral("is ") + refusal(st.st_mode)
                                                  : QString::fromLocal8Bit(std::strerror(statErrno)));
    }
    if (st.st_size > limit) {
        ::close(fd);
        return failed(IoError::BadFormat, QStringLiteral("larger than %1 bytes").arg(limit));
    }
    // Writers replace these files whole (a new file renamed in), so this one
    // keeps its size; a byte more is asked for to notice one that grew anyway.
    const qint64 room = st.st_size + 1;
    QByteArray bytes(qsizetype(room), Qt::Uninitialized);
    qint64 got = 0;
    while (got < room) {
        const ssize_t r = ::read(fd, bytes.data() + got, size_t(room - got));
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0) {
            const int e = errno;
            ::close(fd);
            return failed(IoError::CannotRead, QString::fromLocal8Bit(std::strerror(e)));
        }
        // End of file: a file shorter than stat said is kept at the bytes read, without an error.
        if (r == 0)
            break;
        got += r;
    }
    ::close(fd);
    if (got > st.st_size)
        return failed(IoError::CannotRead, QStringLiteral("changed while it was read"));
    bytes.truncate(qsizetype(got));
    out = std::move(bytes);
    return {};
}

} // namespace orv::disk
