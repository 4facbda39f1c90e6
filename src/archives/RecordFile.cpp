#include "RecordFile.h"

#include <QFile>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace orv {

namespace {

int g_lockTimeoutMs = 5000;
RecordFile::LockWaitHook g_lockWait;

QString sysError() { return QString::fromLocal8Bit(std::strerror(errno)); }

// Holds a whole-file fcntl lock for one operation. fcntl locks are advisory
// and honoured by NFS and SMB mounts, so workstations sharing the program
// folder serialise their writes. The lock belongs to this open file (OFD
// lock), not to the process: another archive object on the same file in this
// process waits for it like another workstation would, and closing that
// object cannot release it. Systems without OFD locks get process locks.
class FileLock {
public:
    FileLock(int fd, short type) : fd_(fd)
    {
        struct flock fl {};
        fl.l_type = type;
        fl.l_whence = SEEK_SET;
        const int stepMs = 10;
        bool waiting = false;
        for (int waited = 0;; waited += stepMs) {
            if (tryLock(&fl)) {
                held_ = true;
                break;
            }
            if ((errno != EACCES && errno != EAGAIN) || waited >= g_lockTimeoutMs)
                break;
            if (!waiting && g_lockWait) {
                waiting = true;
                g_lockWait(true);
            }
            QThread::msleep(stepMs);
        }
        if (waiting) {
            const int saved = errno;
            g_lockWait(false);
            errno = saved;
        }
    }
    ~FileLock()
    {
        if (!held_)
            return;
        struct flock fl {};
        fl.l_type = F_UNLCK;
        fl.l_whence = SEEK_SET;
        ::fcntl(fd_, ofd_ ? F_OFD_SETLK : F_SETLK, &fl);
    }
    bool held() const { return held_; }

private:
    bool tryLock(struct flock* fl)
    {
        if (ofd_) {
            fl->l_pid = 0; // required by OFD locks
            if (::fcntl(fd_, F_OFD_SETLK, fl) == 0)
                return true;
            if (errno != EINVAL)
                return false;
            ofd_ = false; // not known to this kernel or file system
        }
        return ::fcntl(fd_, F_SETLK, fl) == 0;
    }

    int fd_;
    bool held_ = false;
    bool ofd_ = true;
};

bool writeAll(int fd, const char* p, qint64 n, qint64 offset)
{
    while (n > 0) {
        const ssize_t w = ::pwrite(fd, p, static_cast<size_t>(n), offset);
        if (w < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (w == 0) {
            errno = ENOSPC;
            return false;
        }
        p += w;
        n -= w;
        offset += w;
    }
    return true;
}

bool readAll(int fd, char* p, qint64 n, qint64 offset)
{
    while (n > 0) {
        const ssize_t r = ::pread(fd, p, static_cast<size_t>(n), offset);
        if (r < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (r == 0) {
            errno = EIO; // the file shrank under us
            return false;
        }
        p += r;
        n -= r;
        offset += r;
    }
    return true;
}

} // namespace

void RecordFile::setLockTimeoutMs(int ms) { g_lockTimeoutMs = ms; }

void RecordFile::setLockWaitHook(LockWaitHook hook) { g_lockWait = std::move(hook); }

RecordFile::RecordFile(QString path, int recordSize) : path_(std::move(path)), size_(recordSize) {}

RecordFile::~RecordFile() { close(); }

Status RecordFile::open()
{
    close();
    const QByteArray name = QFile::encodeName(path_);
    fd_ = ::open(name.constData(), O_RDWR | O_CLOEXEC);
    if (fd_ < 0 && errno == ENOENT)
        fd_ = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd_ < 0)
        return {errno == ENOENT || errno == EROFS ? IoError::CannotCreate : IoError::CannotOpen, sysError()};
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        close();
        return {IoError::CannotOpen, QStringLiteral("not a regular file")};
    }
    return {};
}

void RecordFile::close()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

qint64 RecordFile::count() const
{
    if (fd_ < 0)
        return 0;
    struct stat st {};
    if (::fstat(fd_, &st) != 0)
        return 0;
    return st.st_size / size_;
}

Status RecordFile::read(qint64 pos, char* out) const
{
    if (fd_ < 0)
        return {IoError::CannotRead, QStringLiteral("not open")};
    FileLock lock(fd_, F_RDLCK);
    if (!lock.held())
        return {IoError::Locked, sysError()};
    if (pos < 0 || pos >= count())
        return {IoError::OutOfRange};
    if (!readAll(fd_, out, size_, pos * size_))
        return {IoError::CannotRead, sysError()};
    return {};
}

Status RecordFile::readAllInto(const std::function<char*(qint64)>& place) const
{
    if (fd_ < 0)
        return {IoError::CannotRead, QStringLiteral("not open")};
    FileLock lock(fd_, F_RDLCK);
    if (!lock.held())
        return {IoError::Locked, sysError()};
    const qint64 n = count();
    char* out = place(n);
    if (n > 0 && !readAll(fd_, out, n * size_, 0))
        return {IoError::CannotRead, sysError()};
    return {};
}

Status RecordFile::rewrite(qint64 pos, const char* record)
{
    if (fd_ < 0)
        return {IoError::CannotWrite, QStringLiteral("not open")};
    FileLock lock(fd_, F_WRLCK);
    if (!lock.held())
        return {IoError::Locked, sysError()};
    if (pos < 0 || pos >= count())
        return {IoError::OutOfRange};
    // Keep the record as it was, to put it back if the write stops part-way.
    std::vector<char> old(static_cast<size_t>(size_));
    if (!readAll(fd_, old.data(), size_, pos * size_))
        return {IoError::CannotRead, sysError()};
    if (!writeAll(fd_, record, size_, pos * size_)) {
        const int saved = errno;
        if (!writeAll(fd_, old.data(), size_, pos * size_)) {
            // Nothing more can be done here; the failure is reported all the same.
        }
        errno = saved;
        return {IoError::CannotWrite, sysError()};
    }
    return {};
}

Status RecordFile::append(const char* record, qint64* pos)
{
    if (fd_ < 0)
        return {IoError::CannotWrite, QStringLiteral("not open")};
    FileLock lock(fd_, F_WRLCK);
    if (!lock.held())
        return {IoError::Locked, sysError()};
    // The end as found under the lock; a trailing partial record is overwritten.
    const qint64 at = count();
    if (!writeAll(fd_, record, size_, at * size_)) {
        const int saved = errno;
        // Leave no partial record behind: drop whatever part of ours was written.
        if (::ftruncate(fd_, at * size_) != 0) {
        }
        errno = saved;
        return {IoError::CannotWrite, sysError()};
    }
    if (pos)
        *pos = at;
    return {};
}

Status RecordFile::scanChunks(const std::function<bool(const char*, qint64, qint64)>& visit) const
{
    if (fd_ < 0)
        return {IoError::CannotRead, QStringLiteral("not open")};
    FileLock lock(fd_, F_RDLCK);
    if (!lock.held())
        return {IoError::Locked, sysError()};
    const qint64 total = count();
    if (total == 0)
        return {};
    // Whole records in chunks through one buffer small enough to stay in the
    // cache while the records are visited: memory stays flat whatever the
    // archive's size, and plain reads cost the same on every kind of host
    // (mapping windows spends its time on page tables on virtual machines).
    ::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
    const qint64 perChunk = qBound<qint64>(1, ScanChunkBytes / size_, total);
    std::unique_ptr<char[]> buf(new char[size_t(perChunk * size_)]); // filled by each read, never zeroed
    for (qint64 pos = 0; pos < total;) {
        const qint64 n = qMin(perChunk, total - pos);
        if (!readAll(fd_, buf.get(), n * size_, pos * size_))
            return {IoError::CannotRead, sysError()};
        if (!visit(buf.get(), pos, n))
            return {};
        pos += n;
    }
    return {};
}

} // namespace orv
