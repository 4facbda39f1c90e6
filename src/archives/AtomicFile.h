#pragma once
// Whole-file writes that either happen completely or not at all. A new content
// goes to a temporary file beside the old one, every step is checked, and only
// a complete, synced temporary is renamed over the old file. The name replaced
// must be a regular file or absent: a symbolic link in its place is refused,
// never followed, so nobody who can write the folder can point our save at
// another file.
#include "DiskSteps.h"
#include "Status.h"

#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace orv {

// Replaces `path` with `bytes`, all or nothing: a temporary file in the same folder, every write checked,
// fsync, rename over the old file, fsync of the folder. On any failure before the rename the temporary is
// removed, the old file is byte-identical, and the Status says what failed. A new file is never open to
// others (disk::newFileMode); a replaced one keeps its owner and group bits.
[[nodiscard]] Status replaceFile(const QString& path, QByteArrayView bytes);

// For writers that write a file a piece at a time (the streamed workbook): gives a temporary path in the same
// folder; commit() checks, fsyncs and renames it over `path`; the destructor removes it if not committed.
class AtomicReplace {
public:
    explicit AtomicReplace(QString path);
    ~AtomicReplace();
    AtomicReplace(const AtomicReplace&) = delete;
    AtomicReplace& operator=(const AtomicReplace&) = delete;

    [[nodiscard]] Status open(); // creates the temporary file (fails if the folder is unwritable)
    QString tempPath() const;
    // The temporary by its open descriptor (/proc/self/fd/N): a writer that opens
    // this reaches the file we created even if someone swaps the name meanwhile.
    QString descriptorPath() const;
    [[nodiscard]] Status write(QByteArrayView bytes); // append to the temporary, checked
    // Overwrites bytes written before at `offset`: a header filled in once its sizes are known.
    [[nodiscard]] Status writeAt(qint64 offset, QByteArrayView bytes);
    [[nodiscard]] Status commit(); // fsync, rename, fsync the folder; the temporary is gone
    // Starts writing what was written so far to the disk, without waiting: a long writer that calls
    // this now and then leaves less for commit()'s sync. A hint only: it makes nothing durable.
    void startWriteback();

    // Our temporaries are ".<name>.<letters and digits>.tmp"; one left by a writer
    // that was killed is removed by the next replace in its folder once it is this old.
    static constexpr int StaleTemporarySeconds = 3600;
    static bool isTemporaryName(QStringView name);

private:
    Status fail(IoError error, const QString& what);
    Status put(QByteArrayView bytes, qint64 offset); // at the end when `offset` < 0
    void discard();

    QString path_; // the file replaced: never a symbolic link's target
    QString temp_;
    int fd_ = -1;
    dev_t tempDev_ = 0; // the temporary as created, to know it again at commit
    ino_t tempIno_ = 0;
    bool wrote_ = false;     // anything written through write()
    qint64 end_ = 0;         // bytes appended through write()
    qint64 writtenBack_ = 0; // of them, handed to startWriteback()
    bool failed_ = false;
    QString error_;
};

} // namespace orv
