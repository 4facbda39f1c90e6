#include "RecordFile.h"

#include "Checksum.h"
#include "DiskSteps.h"

#include <QFile>
#include <QScopeGuard>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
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

// Moves a rollback copy we may not use (a symbolic link, a FIFO, a folder, a
// device, a file with another name elsewhere, something not ours) out of the
// way, to ".<name>.undo.aside-<time>-<n>": nothing is read, written or removed
// through it, and it blocks no rewrite. Returns the new name, empty when it
// could not be moved (then errno says why; ENOENT when it went meanwhile).
QByteArray setAside(const QByteArray& undo, const char* why)
{
    const QByteArray stem = undo + ".aside-" + QByteArray::number(qint64(::time(nullptr))) + '-';
    for (int n = 0; n < 1000; ++n) {
        const QByteArray aside = stem + QByteArray::number(n);
        int rc = ::renameat2(AT_FDCWD, undo.constData(), AT_FDCWD, aside.constData(), RENAME_NOREPLACE);
        if (rc != 0 && (errno == EINVAL || errno == ENOSYS)) {
            // A file system without RENAME_NOREPLACE: look first.
            struct stat there {};
            if (::lstat(aside.constData(), &there) == 0)
                continue;
            rc = ::rename(undo.constData(), aside.constData());
        }
        if (rc == 0) {
            if (why)
                qWarning("%s is %s: set aside as %s", undo.constData(), why, aside.constData());
            return aside;
        }
        if (errno != EEXIST && errno != ENOTEMPTY)
            return {};
    }
    errno = EEXIST;
    return {};
}

// Whether a regular file holds what a rollback copy of ours can hold: nothing,
// or the copy (whole or cut short, its magic possibly not yet on the disk).
bool looksLikeOurCopy(int fd, const struct stat& st)
{
    if (st.st_size == 0)
        return true;
    char head[sizeof UndoMagic] = {};
    const qint64 n = qMin<qint64>(st.st_size, sizeof UndoMagic);
    if (::pread(fd, head, size_t(n), 0) != n)
        return false;
    const bool magic = std::memcmp(head, UndoMagic, size_t(n)) == 0;
    const bool zeros = std::all_of(head, head + n, [](char c) { return c == 0; });
    return magic || zeros;
}

// Opens the rollback copy to read or clear it: a regular file with this one
// name that may be ours. Anything else there is set aside and reported as no
// copy (-1 with ENOENT). A device is never opened: the name is looked at first,
// and the descriptor checked again, so a swap meanwhile is noticed too.
int openUndo(const QByteArray& undo, struct stat& st)
{
    if (::lstat(undo.constData(), &st) != 0)
        return -1;
    QString why = disk::writeRefusal(st);
    int fd = -1;
    if (why.isEmpty()) {
        fd = ::open(undo.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0 && errno != ELOOP && errno != EISDIR)
            return -1;
        if (fd >= 0 && ::fstat(fd, &st) != 0) {
            const int saved = errno;
            ::close(fd);
            errno = saved;
            return -1;
        }
        why = fd < 0 ? QStringLiteral("no longer a regular file") : disk::writeRefusal(st);
        if (why.isEmpty() && !looksLikeOurCopy(fd, st))
            why = QStringLiteral("not a rollback copy of ours");
    }
    if (why.isEmpty())
        return fd;
    if (fd >= 0)
        ::close(fd);
    if (setAside(undo, qUtf8Printable(why)).isEmpty() && errno != ENOENT)
        return -1;
    errno = ENOENT;
    return -1;
}

// Creates the rollback copy afresh, setting aside whatever has its name, and
// syncs the folder: the copy's name must be on the disk before the record it
// protects is touched, or a power cut could lose the copy and keep half a record.
int createUndo(const QByteArray& undo)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int fd = disk::createNew(undo);
        if (fd >= 0)
            return fd;
        if (errno != EEXIST)
            return -1;
        if (setAside(undo, "in the way of a new rollback copy").isEmpty() && errno != ENOENT)
            return -1;
    }
    errno = EEXIST;
    return -1;
}

// Empties our rollback copy through its descriptor (synced, so a power cut
// cannot bring it back), then removes its name. The name is first moved to one
// of its own and removed only if it is still the file we emptied: a file put in
// its place meanwhile is left there, set aside, never removed. Returns false
// when the copy could not be made harmless.
bool clearUndo(const QByteArray& undo, int fd)
{
    struct stat mine {};
    bool ok = ::fstat(fd, &mine) == 0 && ::ftruncate(fd, 0) == 0 &&
              disk::step(disk::Step::Sync, undo, [&] { return ::fdatasync(fd); }) == 0;
    const int saved = errno;
    const QByteArray moved = setAside(undo, nullptr);
    if (!moved.isEmpty()) {
        struct stat now {};
        if (::lstat(moved.constData(), &now) == 0 && now.st_dev == mine.st_dev && now.st_ino == mine.st_ino)
            ::unlink(moved.constData());
        else
            qWarning("%s was not the rollback copy emptied: set aside as %s", undo.constData(), moved.constData());
    }
    errno = saved;
    return ok; // an empty copy left behind is ignored
}

} // namespace

void RecordFile::setLockTimeoutMs(int ms) { g_lockTimeoutMs = ms; }

void RecordFile::setLockWaitHook(LockWaitHook hook) { g_lockWait = std::move(hook); }

RecordFile::RecordFile(QString path, int recordSize, Unconfirmed unconfirmed)
    : path_(std::move(path)), size_(recordSize), unconfirmed_(unconfirmed)
{
}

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
            // The new name must survive a power cut with the first record it
            // will hold. Should this fail, the empty file stays (another
            // workstation may have opened it already); the first append to an
            // empty file syncs the folder again before it is confirmed.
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
        const QString why = path_ + QStringLiteral(" is ") + disk::refusal(st.st_mode);
        close();
        return {IoError::CannotOpen, why};
    }
    if (writeRefusal_.isEmpty() && st.st_nlink > 1)
        writeRefusal_ = path_ + QStringLiteral(" is ") + disk::writeRefusal(st);
    if (!writeRefusal_.isEmpty())
        return {};
    struct stat undo {};
    const bool copyThere = ::lstat(undoPathOf(name).constData(), &undo) == 0;
    if (copyThere || lastUnconfirmed(st.st_size / size_)) {
        // A rewrite or an append was cut short here: its record back, or cut
        // back, before anyone reads it.
        FileLock lock(fd_, F_WRLCK);
        if (lock.held()) {
            (void)replayUndo();
            (void)cutUnconfirmed();
        }
    }
    return {};
}

// Puts back the record of a rewrite that never finished. Called with the write
// lock held. A copy we may not use is set aside and does not count.
bool RecordFile::replayUndo()
{
    const QByteArray undo = undoPathOf(QFile::encodeName(path_));
    struct stat st {};
    const int fd = openUndo(undo, st);
    if (fd < 0)
        return errno == ENOENT;
    bool ok = true;
    if (st.st_size == UndoHead + size_ + 8) {
        std::vector<char> copy(size_t(st.st_size));
        if (readAll(fd, copy.data(), st.st_size, 0) && std::memcmp(copy.data(), UndoMagic, 8) == 0 &&
            getLe(copy.data() + 16, 4) == quint64(size_) &&
            getLe(copy.data() + UndoHead + size_, 8) == fnv1a(copy.data(), UndoHead + size_)) {
            // Every whole record counts here: the one being rewritten may look unconfirmed when torn.
            struct stat file {};
            const auto pos = qint64(getLe(copy.data() + 8, 8));
            if (pos >= 0 && ::fstat(fd_, &file) == 0 && pos < file.st_size / size_)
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

// The byte patterns that tell an unconfirmed record are each layout's (see
// `Unconfirmed`); only the last whole record is looked at: every append before
// it was synced before the next one began.
bool RecordFile::lastUnconfirmed(qint64 whole) const
{
    if (!unconfirmed_ || whole <= 0 || fd_ < 0)
        return false;
    std::vector<char> last(size_t(size_), 0);
    if (::pread(fd_, last.data(), size_t(size_), off_t((whole - 1) * size_)) != size_)
        return false;
    return unconfirmed_(last.data(), (whole - 1) * size_);
}

// Cuts back a trailing record that was never confirmed, with anything after
// it. Called with the write lock held; false when it is there and stays.
bool RecordFile::cutUnconfirmed()
{
    struct stat st {};
    if (::fstat(fd_, &st) != 0)
        return false;
    const qint64 whole = st.st_size / size_;
    if (!lastUnconfirmed(whole))
        return true;
    const QByteArray name = QFile::encodeName(path_);
    if (::ftruncate(fd_, off_t((whole - 1) * size_)) != 0 ||
        disk::step(disk::Step::Sync, name, [&] { return ::fdatasync(fd_); }) != 0) {
        qWarning("%s: cutting back record %lld, never confirmed: %s", name.constData(), whole, std::strerror(errno));
        return false;
    }
    qWarning("%s: record %lld was never confirmed (cut short by a power cut): cut back", name.constData(), whole);
    return true;
}

// Why this file may not be written now: a link found at opening, or a hard
// link made since.
Status RecordFile::writable() const
{
    if (fd_ < 0)
        return {IoError::CannotWrite, QStringLiteral("not open")};
    if (!writeRefusal_.isEmpty())
        return {IoError::CannotWrite, writeRefusal_};
    struct stat st {};
    if (::fstat(fd_, &st) != 0)
        return {IoError::CannotWrite, sysError()};
    if (const QString why = disk::writeRefusal(st); !why.isEmpty())
        return {IoError::CannotWrite, path_ + QStringLiteral(" is ") + why};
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
    const qint64 whole = st.st_size / size_;
    return lastUnconfirmed(whole) ? whole - 1 : whole;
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
    if (Status st = writable(); !st)
        return st;
    FileLock lock(fd_, F_WRLCK);
    if (!lock.held())
        return {IoError::Locked, sysError()};
    // Another workstation's rewrite cut short after we opened: its record first.
    if (!replayUndo())
        return {IoError::CannotWrite, QStringLiteral("restoring an interrupted rewrite: ") + sysError()};
    if (Status st = writable(); !st) // a hard link made while we waited
        return st;
    if (pos < 0 || pos >= count())
        return {IoError::OutOfRange};
    const QByteArray name = QFile::encodeName(path_);
    const QByteArray undoName = undoPathOf(name);

    // The old record, kept aside and synced, its name too, before a byte of it changes.
    std::vector<char> copy(size_t(UndoHead + size_ + 8));
    std::memcpy(copy.data(), UndoMagic, 8);
    putLe(copy.data() + 8, quint64(pos), 8);
    putLe(copy.data() + 16, quint64(size_), 4);
    if (!readAll(fd_, copy.data() + UndoHead, size_, pos * size_))
        return {IoError::CannotRead, sysError()};
    putLe(copy.data() + UndoHead + size_, fnv1a(copy.data(), UndoHead + size_), 8);
    const int undo = createUndo(undoName);
    if (undo < 0)
        return {IoError::CannotWrite, QString::fromLocal8Bit(undoName) + QStringLiteral(": ") + sysError()};
    const auto closeUndo = qScopeGuard([undo] { ::close(undo); });
    if (disk::writeAt(disk::Step::Undo, undoName, undo, copy.data(), qint64(copy.size()), 0) != 0 ||
        disk::step(disk::Step::Sync, undoName, [&] { return ::fdatasync(undo); }) != 0 ||
        disk::syncFolderOf(undoName) != 0) {
        const Status st{IoError::CannotWrite, QString::fromLocal8Bit(undoName) + QStringLiteral(": ") + sysError()};
        (void)clearUndo(undoName, undo);
        return st;
    }

    const bool written = disk::writeAt(disk::Step::Write, name, fd_, record, size_, pos * size_) == 0 &&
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
    if (Status st = writable(); !st)
        return st;
    FileLock lock(fd_, F_WRLCK);
    if (!lock.held())
        return {IoError::Locked, sysError()};
    if (Status st = writable(); !st) // a hard link made while we waited
        return st;
    // An append that a power cut left unconfirmed goes first; then the end as
    // found under the lock (a trailing partial record is overwritten).
    if (!cutUnconfirmed())
        return {IoError::CannotWrite, QStringLiteral("cutting back an unconfirmed record: ") + sysError()};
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
    // Confirmed only once synced: a clock-in said to be recorded survives a
    // power cut. The first record also syncs the folder: the file's name may
    // never have reached the disk (its creator's folder sync failed, or it was
    // killed before it).
    if (disk::writeAt(disk::Step::Write, name, fd_, record, size_, at * size_) != 0 ||
        disk::step(disk::Step::Sync, name, [&] { return ::fdatasync(fd_); }) != 0 ||
        (at == 0 && disk::syncFolderOf(name) != 0)) {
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
