#include "AtomicFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orv {

namespace {

AtomicReplace::FaultHook g_fault = nullptr;

// Runs one system call unless a test asked that step to fail.
template <class Call>
int step(AtomicReplace::Step s, Call call)
{
    if (g_fault) {
        if (const int e = g_fault(s)) {
            errno = e;
            return -1;
        }
    }
    return call();
}

QString sysError() { return QString::fromLocal8Bit(std::strerror(errno)); }

QByteArray native(const QString& path) { return QFile::encodeName(path); }

} // namespace

void AtomicReplace::setFaultHook(FaultHook hook) { g_fault = hook; }

Status replaceFile(const QString& path, QByteArrayView bytes)
{
    AtomicReplace file(path);
    if (Status st = file.open(); !st)
        return st;
    if (Status st = file.write(bytes); !st)
        return st;
    return file.commit();
}

AtomicReplace::AtomicReplace(QString path) : path_(std::move(path))
{
    // Replace what a link points to, not the link itself.
    const QFileInfo info(path_);
    if (info.isSymLink())
        path_ = info.symLinkTarget();
}

AtomicReplace::~AtomicReplace() { discard(); }

QString AtomicReplace::tempPath() const { return temp_; }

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
    const QByteArray target = native(path_);
    struct stat old {};
    const bool exists = ::stat(target.constData(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode)) {
        errno = EISDIR;
        return fail(IoError::CannotCreate, path_);
    }
    // A read-only file stays read-only: it is not ours to replace.
    if (exists && ::access(target.constData(), W_OK) != 0)
        return fail(IoError::CannotCreate, path_);

    const qsizetype slash = path_.lastIndexOf(u'/');
    const QString folder = path_.left(slash + 1);
    const QString name = path_.mid(slash + 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString candidate = folder + u'.' + name + u'.' +
                                  QString::number(QRandomGenerator::global()->generate(), 36) + QStringLiteral(".tmp");
        // 0666 less the umask, as any new file of ours.
        fd_ = step(Step::Create, [&] {
            return ::open(native(candidate).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        });
        if (fd_ >= 0) {
            temp_ = candidate;
            break;
        }
        if (errno != EEXIST)
            return fail(IoError::CannotCreate, candidate);
    }
    if (fd_ < 0)
        return fail(IoError::CannotCreate, path_);
    // Other workstations keep the rights they had on the old file.
    if (exists && ::fchmod(fd_, old.st_mode & 07777) != 0)
        return fail(IoError::CannotCreate, temp_);
    return {};
}

Status AtomicReplace::write(QByteArrayView bytes)
{
    if (failed_)
        return {IoError::CannotWrite, error_};
    if (fd_ < 0)
        return {IoError::CannotWrite, QStringLiteral("not open")};
    const char* p = bytes.data();
    qsizetype n = bytes.size();
    while (n > 0) {
        const ssize_t w = step(Step::Write, [&] { return int(::write(fd_, p, size_t(n))); });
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
        wrote_ = true;
    }
    return {};
}

Status AtomicReplace::commit()
{
    if (failed_)
        return {IoError::CannotWrite, error_};
    if (fd_ < 0)
        return {IoError::CannotWrite, QStringLiteral("not open")};
    if (step(Step::Sync, [&] { return ::fsync(fd_); }) != 0)
        return fail(IoError::CannotWrite, temp_);
    const int fd = fd_;
    fd_ = -1;
    if (step(Step::Close, [&] { return ::close(fd); }) != 0)
        return fail(IoError::CannotWrite, temp_);
    if (!wrote_) {
        // Written by someone else through tempPath(): sync what is there now.
        const int other = ::open(native(temp_).constData(), O_RDONLY | O_CLOEXEC);
        if (other < 0)
            return fail(IoError::CannotWrite, temp_);
        const int synced = step(Step::Sync, [&] { return ::fsync(other); });
        const int saved = errno;
        ::close(other);
        errno = saved;
        if (synced != 0)
            return fail(IoError::CannotWrite, temp_);
    }
    if (step(Step::Rename, [&] { return ::rename(native(temp_).constData(), native(path_).constData()); }) != 0)
        return fail(IoError::CannotWrite, path_);
    temp_.clear();
    // Make the new name itself durable. The file is already in place whatever
    // this answers, so a failure here is not reported as a failed save.
    const QByteArray folder = native(path_.left(path_.lastIndexOf(u'/') + 1));
    const int dir = ::open(folder.isEmpty() ? "." : folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        (void)::fsync(dir);
        ::close(dir);
    }
    return {};
}

} // namespace orv
