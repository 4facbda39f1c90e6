#include "AtomicFile.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orv {

namespace {

using disk::Step;

QString sysError() { return QString::fromLocal8Bit(std::strerror(errno)); }

QByteArray native(const QString& path) { return QFile::encodeName(path); }

// Removes our own temporaries older than the limit from `folder`: left by a
// writer that was killed between creating and renaming one. Only names of
// exactly our pattern, only regular files, never through a link.
void removeStaleTemporaries(const QByteArray& folder)
{
    DIR* dir = ::opendir(folder.constData());
    if (!dir)
        return;
    const int dfd = ::dirfd(dir);
    const time_t limit = ::time(nullptr) - AtomicReplace::StaleTemporarySeconds;
    while (const dirent* e = ::readdir(dir)) {
        if (e->d_name[0] != '.' || !AtomicReplace::isTemporaryName(QString::fromLocal8Bit(e->d_name)))
            continue;
        struct stat st {};
        if (::fstatat(dfd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) && st.st_mtime < limit)
            ::unlinkat(dfd, e->d_name, 0);
    }
    ::closedir(dir);
}

} // namespace

bool AtomicReplace::isTemporaryName(QStringView name)
{
    // ".<name>.<random>.tmp", the random part a 32-bit number in base 36.
    if (name.size() < 8 || !name.startsWith(u'.') || !name.endsWith(u".tmp"))
        return false;
    const QStringView stem = name.mid(1, name.size() - 5);
    const qsizetype dot = stem.lastIndexOf(u'.');
    if (dot < 1 || stem.size() - dot - 1 < 1 || stem.size() - dot - 1 > 7)
        return false;
    for (QChar c : stem.mid(dot + 1))
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z')))
            return false;
    return true;
}

Status replaceFile(const QString& path, QByteArrayView bytes)
{
    AtomicReplace file(path);
    if (Status st = file.open(); !st)
        return st;
    if (Status st = file.write(bytes); !st)
        return st;
    return file.commit();
}

AtomicReplace::AtomicReplace(QString path) : path_(std::move(path)) {}

AtomicReplace::~AtomicReplace() { discard(); }

QString AtomicReplace::tempPath() const { return temp_; }

QString AtomicReplace::descriptorPath() const
{
    return fd_ >= 0 ? QStringLiteral("/proc/self/fd/%1").arg(fd_) : QString();
}

void AtomicReplace::discard()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    if (!temp_.isEmpty())
        ::unlink(native(temp_).constData());
    temp_.clear();
}

Status AtomicReplace::fail(IoError error, const QString& what)
{
    const QString detail = what + QStringLiteral(": ") + sysError();
    discard();
    failed_ = true;
    error_ = detail;
    return {error, detail};
}

Status AtomicReplace::open()
{
    discard();
    failed_ = false;
    wrote_ = false;
    end_ = writtenBack_ = 0;
    const QByteArray target = native(path_);
    struct stat old {};
    const bool exists = ::lstat(target.constData(), &old) == 0;
    if (exists && !disk::writeRefusal(old).isEmpty()) {
        // A link, a folder or a device where our file goes, or a file with a name
        // elsewhere too (which the rename would unlink from here): nothing is
        // written anywhere.
        const QString why = path_ + QStringLiteral(" is ") + disk::writeRefusal(old);
        discard();
        failed_ = true;
        error_ = why;
        return {IoError::CannotCreate, why};
    }
    // A read-only file stays read-only: it is not ours to replace.
    if (exists && ::access(target.constData(), W_OK) != 0)
        return fail(IoError::CannotCreate, path_);

    const qsizetype slash = path_.lastIndexOf(u'/');
    const QString folder = path_.left(slash + 1);
    const QString name = path_.mid(slash + 1);
    removeStaleTemporaries(disk::folderOf(target));
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString candidate = folder + u'.' + name + u'.' +
                                  QString::number(QRandomGenerator::global()->generate(), 36) + QStringLiteral(".tmp");
        fd_ = disk::createNew(native(candidate));
        if (fd_ >= 0) {
            temp_ = candidate;
            break;
        }
        if (errno != EEXIST)
            return fail(IoError::CannotCreate, candidate);
    }
    if (fd_ < 0)
        return fail(IoError::CannotCreate, path_);
    if (exists) {
        // Other workstations keep the rights they had on the old file, but for
        // anything it allowed others; and its group, where we are allowed to give it.
        if (::fchown(fd_, uid_t(-1), old.st_gid) != 0) {
        }
        if (::fchmod(fd_, disk::keptMode(old.st_mode)) != 0)
            return fail(IoError::CannotCreate, temp_);
    }
    struct stat made {};
    if (::fstat(fd_, &made) != 0)
        return fail(IoError::CannotCreate, temp_);
    tempDev_ = made.st_dev;
    tempIno_ = made.st_ino;
    return {};
}

Status AtomicReplace::write(QByteArrayView bytes) { return put(bytes, -1); }

Status AtomicReplace::writeAt(qint64 offset, QByteArrayView bytes) { return put(bytes, offset); }

Status AtomicReplace::put(QByteArrayView bytes, qint64 offset)
{
    if (failed_)
        return {IoError::CannotWrite, error_};
    if (fd_ < 0)
        return {IoError::CannotWrite, QStringLiteral("not open")};
    const QByteArray temp = native(temp_);
    const char* p = bytes.data();
    qsizetype n = bytes.size();
    while (n > 0) {
        const ssize_t w = disk::step(Step::Write, temp, [&] {
            return offset < 0 ? ::write(fd_, p, size_t(n)) : ::pwrite(fd_, p, size_t(n), off_t(offset));
        });
        if (w < 0) {
            if (errno == EINTR)
                continue;
            return fail(IoError::CannotWrite, temp_);
        }
        if (w == 0) {
            errno = ENOSPC;
            return fail(IoError::CannotWrite, temp_);
        }
        p += w;
        n -= w;
        if (offset >= 0)
            offset += w;
        else
            end_ += w;
        wrote_ = true;
    }
    return {};
}

void AtomicReplace::startWriteback()
{
    if (fd_ < 0 || end_ <= writtenBack_)
        return;
    ::sync_file_range(fd_, writtenBack_, end_ - writtenBack_, SYNC_FILE_RANGE_WRITE);
    writtenBack_ = end_;
}

Status AtomicReplace::commit()
{
    if (failed_)
        return {IoError::CannotWrite, error_};
    if (fd_ < 0)
        return {IoError::CannotWrite, QStringLiteral("not open")};
    const QByteArray temp = native(temp_);
    if (!wrote_) {
        // Written by someone else through tempPath(): it must still be the file we
        // made, not something put in its place meanwhile.
        struct stat now {};
        if (::lstat(temp.constData(), &now) != 0)
            return fail(IoError::CannotWrite, temp_);
        if (!S_ISREG(now.st_mode) || now.st_dev != tempDev_ || now.st_ino != tempIno_) {
            errno = EEXIST;
            return fail(IoError::CannotWrite, temp_ + QStringLiteral(" was replaced"));
        }
    }
    // Our descriptor is the same file as the name, so this syncs what anyone wrote into it.
    if (disk::step(Step::Sync, temp, [&] { return ::fsync(fd_); }) != 0)
        return fail(IoError::CannotWrite, temp_);
    const int fd = fd_;
    fd_ = -1;
    if (disk::step(Step::Close, temp, [&] { return ::close(fd); }) != 0)
        return fail(IoError::CannotWrite, temp_);
    const QByteArray target = native(path_);
    // Nothing but a regular file of ours may have been put in its place meanwhile.
    struct stat there {};
    if (::lstat(target.constData(), &there) == 0 && !disk::writeRefusal(there).isEmpty()) {
        errno = EEXIST;
        return fail(IoError::CannotWrite, path_ + QStringLiteral(" is ") + disk::writeRefusal(there));
    }
    if (disk::step(Step::Rename, target, [&] { return ::rename(temp.constData(), target.constData()); }) != 0)
        return fail(IoError::CannotWrite, path_);
    temp_.clear();
    // The new name is durable only once its folder is synced: until then a power
    // cut may bring the old file back, so the save is not confirmed.
    if (disk::syncFolderOf(target) != 0) {
        failed_ = true;
        error_ = path_ + QStringLiteral(": syncing its folder: ") + sysError();
        return {IoError::CannotWrite, error_};
    }
    return {};
}

} // namespace orv
