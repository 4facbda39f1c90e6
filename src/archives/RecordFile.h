#pragma once
// A file of fixed-size records, shared by the employee and attendance archives.
// Each operation is meant to run inside one user action: open, work, close.
// Writes hold an operating-system lock (fcntl, which also works on network
// shares) for the length of one record, so several workstations on one folder
// never tear or interleave records. A write that fails leaves no partial
// record: an append is cut back, a rewrite puts the old bytes back. A write is
// synced before it reports success, and a rewrite cut short by a kill or a
// power cut is rolled back by the next opening. A symbolic link or a file with
// more than one hard link in the file's place may be read, never written; a
// FIFO, a device or a folder is not even read; a new file is never open to
// others. An append cut by a power cut may leave a whole-size record part of
// whose bytes never reached the disk: a layout that can tell such a record
// (`Unconfirmed`) has it left out by readers and cut back by the next writer.
#include "Status.h"

#include <QString>
#include <functional>

namespace orv {

class RecordFile {
public:
    // True when the bytes of a trailing record (at `offset` in the file)
    // cannot be a record that was confirmed: what a power cut leaves of an
    // unsynced append.
    using Unconfirmed = bool (*)(const char* record, qint64 offset);

    RecordFile(QString path, int recordSize, Unconfirmed unconfirmed = nullptr);
    ~RecordFile();
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    // Opens for reading and writing, creating the file empty when absent (and
    // syncing its folder). A symbolic link is opened for reading only.
    Status open();
    bool isOpen() const { return fd_ >= 0; }
    void close();
    const QString& path() const { return path_; }

    // Whole records only: a trailing partial record is not counted, nor a
    // trailing unconfirmed one.
    qint64 count() const;
    Status read(qint64 pos, char* out) const;
    // Every whole record in one read, into the buffer that `place(count)` returns.
    Status readAllInto(const std::function<char*(qint64 count)>& place) const;
    Status rewrite(qint64 pos, const char* record);
    // Writes at the record boundary of the file as found under the lock.
    Status append(const char* record, qint64* pos = nullptr);
    // For small files whose next record depends on those before it: under the
    // write lock, `compose(existing, count, out)` sees every whole record and
    // fills the new one, or returns false to write nothing (then BadFormat).
    Status appendComposed(const std::function<bool(const char* existing, qint64 count, char* out)>& compose,
                          qint64* pos = nullptr);
    // Streams every whole record, a chunk at a time, through pread into one
    // reused buffer: `visit` gets `count` records from position `first` and
    // returns false to stop early. A file cut short meanwhile by another
    // program gives CannotRead, never a crash.
    static constexpr qint64 ScanChunkBytes = 256 * 1024;
    Status scanChunks(const std::function<bool(const char* records, qint64 first, qint64 count)>& visit) const;
    // The same, one record at a time; `visit(record, pos)` returns false to stop.
    template <class Visit>
    Status scan(Visit&& visit) const
    {
        return scanChunks([&](const char* records, qint64 first, qint64 count) {
            for (qint64 i = 0; i < count; ++i)
                if (!visit(records + i * size_, first + i))
                    return false;
            return true;
        });
    }

    // How long a write waits for another workstation's lock.
    static void setLockTimeoutMs(int ms);
    // Told `true` when an operation starts waiting for another's lock and
    // `false` when the wait is over (the screens show a busy cursor meanwhile).
    using LockWaitHook = std::function<void(bool waiting)>;
    static void setLockWaitHook(LockWaitHook hook);

private:
    bool replayUndo();
    bool lastUnconfirmed(qint64 whole) const;
    bool cutUnconfirmed();
    Status writable() const;
    Status appendComposed(const std::function<bool(const char*, qint64, char*)>* compose, const char* record,
                          qint64* pos);

    QString path_;
    int size_;
    Unconfirmed unconfirmed_;
    int fd_ = -1;
    QString writeRefusal_; // why this file may be read but not written
};

} // namespace orv
