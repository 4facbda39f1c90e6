#include "AtomicFile.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orv {

namespace {
QString sysError() { return QString::fromLocal8Bit(std::strerror(errno)); }
} // namespace

AtomicReplace::AtomicReplace(QString path) : path_(std::move(path)) {}

AtomicReplace::~AtomicReplace()
{
    if (fd_ >= 0)
        ::close(fd_);
    if (!committed_ && !temp_.isEmpty())
        ::unlink(QFile::encodeName(temp_).constData());
}

Status AtomicReplace::open()
{
    QFileInfo target(path_);
    if (target.isDir())
        return {IoError::CannotWrite, QStringLiteral("a folder stands where the file goes")};
    QByteArray name = QFile::encodeName(target.absolutePath() + u'/' + u'.' + target.fileName() + QStringLiteral(".XXXXXX"));
    fd_ = ::mkstemp(name.data());
    if (fd_ < 0)
        return {IoError::CannotCreate, sysError()};
    temp_ = QFile::decodeName(name);
    // mkstemp makes it private; the replaced file gets the usual permissions.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    if (::fchmod(fd_, 0666 & ~mask) != 0)
        return {IoError::CannotCreate, sysError()};
    return {};
}

Status AtomicReplace::write(QByteArrayView bytes)
{
    if (fd_ < 0)
        return {IoError::CannotWrite, QStringLiteral("not open")};
    const char* p = bytes.data();
    qsizetype n = bytes.size();
    while (n > 0) {
        const ssize_t w = ::write(fd_, p, size_t(n));
        if (w < 0) {
            if (errno == EINTR)
                continue;
            return {IoError::CannotWrite, sysError()};
        }
        p += w;
        n -= w;
    }
    return {};
}

Status AtomicReplace::commit()
{
    if (temp_.isEmpty())
        return {IoError::CannotWrite, QStringLiteral("not open")};
    // The temporary may have been written through its path by someone else: sync what is there.
    const int fd = fd_ >= 0 ? fd_ : ::open(QFile::encodeName(temp_).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {IoError::CannotWrite, sysError()};
    const bool synced = ::fsync(fd) == 0;
    const Status syncError = synced ? Status() : Status(IoError::CannotWrite, sysError());
    ::close(fd);
    fd_ = -1;
    if (!synced)
        return syncError;
    if (::rename(QFile::encodeName(temp_).constData(), QFile::encodeName(path_).constData()) != 0)
        return {IoError::CannotWrite, sysError()};
    committed_ = true;
    const QByteArray dir = QFile::encodeName(QFileInfo(path_).absolutePath());
    if (int d = ::open(dir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); d >= 0) {
        ::fsync(d);
        ::close(d);
    }
    return {};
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

} // namespace orv
