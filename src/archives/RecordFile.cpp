#include "RecordFile.h"

#include "Checksum.h"
#include "DiskSteps.h"

#include <QFile>
#include <QScopeGuard>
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

// Why a read of `fd` up to `end` failed: another program cut the file short
// meanwhile (our lock is advisory), or the system's error.
QString readFailure(int fd, qint64 end, const QString& path)
{
    const QString error = sysError();
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_size < end)
        return path + QStringLiteral(" got shorter while it was read: another program changed it");
    return error;
}

// The rollback copy of a record being rewritten, ".<name>.undo" beside the
// archive: written and synced before the record is touched, cleared once the
// new record is synced. Whoever opens the archive next and finds a whole copy
// puts the old record back, so a rewrite cut at any byte (a kill, a power cut)
// leaves the old card or the new one, never a mix. Its layout: "ORVUNDO1", the
// record's position (8 bytes) and size (4 bytes), little-endian, the old
// record, then a 64-bit FNV-1a of all that; a copy cut short fails the check
// and is dropped, which is right, since the record was not yet touched.
constexpr char UndoMagic[8] = {'O', 'R', 'V', 'U', 'N', 'D', 'O', '1'};
constexpr qsizetype UndoHead = 8 + 8 + 4;

void putLe(char* out, quint64 v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out[i] = char((v >> (8 * i)) & 0xff);
}

quint64 getLe(const char* in, int bytes)
{
    quint64 v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | quint8(in[i]);
    return v;
}

QByteArray undoPathOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return path.left(slash + 1) + '.' + path.mid(slash + 1) + ".undo";
}

// Opens the rollback copy for writing, creating it if absent; never through a link.
int openUndoForWrite(const QByteArray& undo)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int fd = ::open(undo.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            struct stat st {};
            if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
                return fd;
            ::close(fd);
            errno = EEXIST;
            return -1;
        }
        if (errno != ENOENT)
            return -1;
        const int made = disk::createNew(undo);
        if (made >= 0 || errno != EEXIST)
            return made;
    }
    return -1;
}

// Empties the rollback copy (synced, so a power cut cannot bring it back) and
// removes its name. Returns false when the copy could not be made harmless.
bool clearUndo(const QByteArray& undo, int fd)
{
    bool ok = ::ftruncate(fd, 0) == 0 && disk::step(disk::Step::Sync, undo, [&] { return ::fdatasync(fd); }) == 0;
    ::unlink(undo.constData()); // an empty copy left behind is ignored
    return ok;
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
    writeRefusal_.clear();
    for (int attempt = 0; fd_ < 0 && attempt < 3; ++attempt) {
        fd_ = ::open(name.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd_ >= 0 || errno != ENOENT)
            break;
        fd_ = disk::createNew(name);
        if (fd_ >= 0) {
            // The new name must survive a power cut with the first record it will hold.
            if (disk::syncFolderOf(name) != 0) {
                const Status st{IoError::CannotCreate, QStringLiteral("syncing the folder: ") + sysError()};
                close();
                return st;
            }
            break;
        }
        if (errno != EEXIST)
            break; // else someone made it meanwhile: open theirs
    }
    if (fd_ < 0 && errno == ELOOP) {
        // A symbolic link in the archive's place: it may be read, never written.
        fd_ = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        writeRefusal_ = path_ + QStringLiteral(" is a symbolic link");
    }
    if (fd_ < 0)
        return {errno == ENOENT || errno == EROFS || errno == EEXIST ? IoError::CannotCreate : IoError::CannotOpen,
                sysError()};
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        close();
        return {IoError::CannotOpen, path_ + QStringLiteral(" is not a regular file")};
    }
    if (writeRefusal_.isEmpty() && ::access(undoPathOf(name).constData(), F_OK) == 0) {
        // A rewrite was cut short here: put its record back before anyone reads it.
        FileLock lock(fd_, F_WRLCK);
        if (lock.held())
            (void)replayUndo();
    }
    return {};
}

// Puts back the record of a rewrite that never finished. Called with the write lock held.
bool RecordFile::replayUndo()
{
    const QByteArray undo = undoPathOf(QFile::encodeName(path_));
    const int fd = ::open(undo.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (ok && st.st_size == UndoHead + size_ + 8) {
        std::vector<char> copy(size_t(st.st_size));
        if (readAll(fd, copy.data(), st.st_size, 0) && std::memcmp(copy.data(), UndoMagic, 8) == 0 &&
            getLe(copy.data() + 16, 4) == quint64(size_) &&
            getLe(copy.data() + UndoHead + size_, 8) == fnv1a(copy.data(), UndoHead + size_)) {
            const auto pos = qint64(getLe(copy.data() + 8, 8));
            if (pos >= 0 && pos < count())
                ok = writeAll(fd_, copy.data() + UndoHead, size_, pos * size_) &&
                     disk::step(disk::Step::Sync, QFile::encodeName(path_), [&] { return ::fdatasync(fd_); }) == 0;
        }
    }
    // Only once the old record is back on the disk may its copy go.
    if (ok)
        ok = clearUndo(undo, fd);
    ::close(fd);
    return ok;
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
        return {IoError::CannotRead, readFailure(fd_, (pos + 1) * size_, path_)};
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
    if (!readAll(fd_, out, n * size_, 0))
        return {IoError::CannotRead, readFailure(fd_, n * size_, path_)};
    return {};
}

Status RecordFile::rewrite(qint64 pos, const char* record)
{
    if (fd_ < 0)
        return {IoError::CannotWrite, QStringLiteral("not open")};
    if (!writeRefusal_.isEmpty())
        return {IoError::CannotWrite, writeRefusal_};
    FileLock lock(fd_, F_WRLCK);
    if (!lock.held())
        return {IoError::Locked, sysError()};
    // Another workstation's rewrite cut short after we opened: its record first.
    if (!replayUndo())
        return {IoError::CannotWrite, QStringLiteral("restoring an interrupted rewrite: ") + sysError()};
    if (pos < 0 || pos >= count())
        return {IoError::OutOfRange};
    const QByteArray name = QFile::encodeName(path_);
    const QByteArray undoName = undoPathOf(name);

    // The old record, kept aside and synced before a byte of it changes.
    std::vector<char> copy(size_t(UndoHead + size_ + 8));
    std::memcpy(copy.data(), UndoMagic, 8);
    putLe(copy.data() + 8, quint64(pos), 8);
    putLe(copy.data() + 16, quint64(size_), 4);
    if (!readAll(fd_, copy.data() + UndoHead, size_, pos * size_))
        return {IoError::CannotRead, sysError()};
    putLe(copy.data() + UndoHead + size_, fnv1a(copy.data(), UndoHead + size_), 8);
    const int undo = openUndoForWrite(undoName);
    if (undo < 0)
        return {IoError::CannotWrite, QString::fromLocal8Bit(undoName) + QStringLiteral(": ") + sysError()};
    const auto closeUndo = qScopeGuard([undo] { ::close(undo); });
    if (disk::step(disk::Step::Undo, undoName,
                   [&] {
                       return writeAll(undo, copy.data(), qint64(copy.size()), 0) &&
                                      ::ftruncate(undo, off_t(copy.size())) == 0
                                  ? 0
                                  : -1;
                   }) != 0 ||
        disk::step(disk::Step::Sync, undoName, [&] { return ::fdatasync(undo); }) != 0) {
        const Status st{IoError::CannotWrite, QString::fromLocal8Bit(undoName) + QStringLiteral(": ") + sysError()};
        (void)clearUndo(undoName, undo);
        return st;
    }

    const bool written =
        disk::step(disk::Step::Write, name, [&] { return writeAll(fd_, record, size_, pos * size_) ? 0 : -1; }) == 0 &&
        disk::step(disk::Step::Sync, name, [&] { return ::fdatasync(fd_); }) == 0;
    if (!written) {
        const Status st{IoError::CannotWrite, sysError()};
        // Put the old record back now; should that fail too, the copy stays for the next opening.
        if (writeAll(fd_, copy.data() + UndoHead, size_, pos * size_) && ::fdatasync(fd_) == 0)
            (void)clearUndo(undoName, undo);
        return st;
    }
    // The new record is on the disk; until its copy is gone a power cut would bring back the old one.
    if (!clearUndo(undoName, undo))
        return {IoError::CannotWrite, QString::fromLocal8Bit(undoName) + QStringLiteral(": ") + sysError()};
    return {};
}

Status RecordFile::append(const char* record, qint64* pos) { return appendComposed(nullptr, record, pos); }

Status RecordFile::appendComposed(const std::function<bool(const char*, qint64, char*)>& compose, qint64* pos)
{
    return appendComposed(&compose, nullptr, pos);
}

Status RecordFile::appendComposed(const std::function<bool(const char*, qint64, char*)>* compose, const char* record,
                                  qint64* pos)
{
    if (fd_ < 0)
        return {IoError::CannotWrite, QStringLiteral("not open")};
    if (!writeRefusal_.isEmpty())
        return {IoError::CannotWrite, writeRefusal_};
    FileLock lock(fd_, F_WRLCK);
    if (!lock.held())
        return {IoError::Locked, sysError()};
    // The end as found under the lock; a trailing partial record is overwritten.
    const qint64 at = count();
    QByteArray composed;
    if (compose) {
        QByteArray existing(qsizetype(at * size_), Qt::Uninitialized);
        if (at > 0 && !readAll(fd_, existing.data(), at * size_, 0))
            return {IoError::CannotRead, sysError()};
        composed.resize(size_);
        if (!(*compose)(existing.constData(), at, composed.data()))
            return {IoError::BadFormat, QStringLiteral("the new record was refused")};
        record = composed.constData();
    }
    const QByteArray name = QFile::encodeName(path_);
    // Confirmed only once synced: a clock-in said to be recorded survives a power cut.
    if (disk::step(disk::Step::Write, name, [&] { return writeAll(fd_, record, size_, at * size_) ? 0 : -1; }) != 0 ||
        disk::step(disk::Step::Sync, name, [&] { return ::fdatasync(fd_); }) != 0) {
        const int saved = errno;
        // Leave no partial or unconfirmed record behind: drop whatever part of ours was written.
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
    // archive's size. Never through a mapping: an employee's year read mapped
    // measured several times slower than this, and a file that another program
    // truncates meanwhile (our lock is advisory) would kill us with SIGBUS
    // where a read simply comes back short.
    ::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
    const qint64 perChunk = qBound<qint64>(1, ScanChunkBytes / size_, total);
    std::unique_ptr<char[]> buf(new char[size_t(perChunk * size_)]); // filled by each read, never zeroed
    for (qint64 pos = 0; pos < total;) {
        const qint64 n = qMin(perChunk, total - pos);
        if (!readAll(fd_, buf.get(), n * size_, pos * size_))
            return {IoError::CannotRead, readFailure(fd_, (pos + n) * size_, path_)};
        if (!visit(buf.get(), pos, n))
            return {};
        pos += n;
    }
    return {};
}

} // namespace orv
