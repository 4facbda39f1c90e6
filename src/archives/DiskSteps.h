#pragma once
// How our writers touch the data folder, shared by the record files and the
// whole-file replace. The folder may be shared by several accounts and written
// by anyone in it, so a name we write is never followed if it is a symbolic
// link, a file with another name elsewhere (a hard link) is never written, a
// FIFO or a device is never read, a new file is never open to others, and a
// write counts as saved only once it is synced. Each system call goes through
// step(), where a test can fail it or record it.
#include "Status.h"

#include <QByteArray>
#include <QString>

#include <cerrno>
#include <sys/stat.h>
#include <sys/types.h>

namespace orv::disk {

enum class Step {
    Create,     // a new file (or temporary) is created
    Write,      // bytes written
    Sync,       // a file's data synced
    SyncFolder, // a folder synced, so that a new name survives a power cut
    Close,
    Rename, // a temporary takes the file's place
    Undo,   // the rollback copy of a record about to be rewritten is written
};

// Returns an errno value to fail `step` with, or 0 to let it run. `path` is the
// file (or folder) it acts on. Null removes the hook.
using Hook = int (*)(Step step, const char* path);
void setHook(Hook hook);
Hook hook();

// A test's stand-in for the writes of records and rollback copies: it gets
// what would be written and writes it, part of it or nothing (a write whose
// pages only partly reached the disk), and returns 0 or an errno value. Null
// removes it.
using WriteHook = int (*)(const char* path, int fd, const char* data, qint64 size, qint64 offset);
void setWriteHook(WriteHook hook);

// Runs one system call unless the hook asked that step to fail.
template <class Call>
auto step(Step s, const QByteArray& path, Call call) -> decltype(call())
{
    if (Hook h = hook())
        if (const int e = h(s, path.constData())) {
            errno = e;
            return -1;
        }
    return call();
}

// The folder part of a path, "." when it has none.
QByteArray folderOf(const QByteArray& path);

// The mode of a file we create in `folder`: group read/write (0660) when the
// folder is group-writable, as a folder shared by several accounts is, else
// owner only (0600). The umask plays no part.
mode_t newFileMode(const QByteArray& folder);

// The mode a replacement keeps from the file it replaces: its owner and group
// bits, never anything for others.
inline mode_t keptMode(mode_t old) { return old & 0770; }

// Creates `path` exclusively (never through a link, never over anything that is
// there) with newFileMode. Returns the descriptor (O_RDWR) or -1 with errno.
int createNew(const QByteArray& path);

// Writes all of `size` bytes at `offset` as one step `s` (through the write
// hook when a test set one); 0, or -1 with errno.
int writeAt(Step s, const QByteArray& path, int fd, const char* data, qint64 size, qint64 offset);

// fsync of the folder holding `path`; 0, or -1 with errno.
int syncFolderOf(const QByteArray& path);

// Why a name that exists cannot be written, for the log: "a symbolic link",
// "a folder", "not a regular file"; empty for a regular file.
QString refusal(mode_t mode);

// Why an open file may not be written, for the log: refusal() of its type, or
// "a file with more than one hard link" (writing it would change a file that
// has a name elsewhere); empty when it may be written.
QString writeRefusal(const struct stat& st);

// Reads the whole of a small file that may be absent. Only a regular file is
// read: a FIFO, a device or a folder is refused before a byte is read, and the
// opening never waits on one. A symbolic link is followed, as readers may. A
// file over `limit` bytes is refused (BadFormat). An absent file gives
// CannotOpen with `missing` set.
Status readSmallFile(const QString& path, qint64 limit, QByteArray& out, bool* missing = nullptr);

} // namespace orv::disk
