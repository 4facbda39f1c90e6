#pragma once
// Whole-file writes that either happen completely or not at all. A new content
// goes to a temporary file beside the old one, every step is checked, and only
// a complete, synced temporary is renamed over the old file.
#include "Status.h"

#include <QByteArrayView>
#include <QString>

namespace orv {

// Replaces `path` with `bytes`, all or nothing: a temporary file in the same folder, every write checked,
// flush + fsync, rename over the old file. On any failure the temporary is removed, the old file is
// byte-identical, and the Status says what failed.
[[nodiscard]] Status replaceFile(const QString& path, QByteArrayView bytes);

// For writers that must write a file themselves (libxlsxwriter): gives a temporary path in the same
// folder; commit() checks, fsyncs and renames it over `path`; the destructor removes it if not committed.
class AtomicReplace {
public:
    explicit AtomicReplace(QString path);
    ~AtomicReplace();
    AtomicReplace(const AtomicReplace&) = delete;
    AtomicReplace& operator=(const AtomicReplace&) = delete;

    [[nodiscard]] Status open(); // creates the temporary file (fails if the folder is unwritable)
    QString tempPath() const;
    [[nodiscard]] Status write(QByteArrayView bytes); // append to the temporary, checked
    [[nodiscard]] Status commit();                    // flush, fsync, rename; afterwards the temporary is gone

    // The steps a test can make fail, as if the system had answered with an error.
    enum class Step { Create, Write, Sync, Close, Rename };
    // Returns an errno value to fail `step` with, or 0 to let it run. Null removes the hook.
    using FaultHook = int (*)(Step step);
    static void setFaultHook(FaultHook hook);

private:
    Status fail(IoError error, const QString& what);
    void discard();

    QString path_; // the file replaced, symbolic links followed
    QString temp_;
    int fd_ = -1;
    bool wrote_ = false; // anything written through write()
    bool failed_ = false;
    QString error_;
};

} // namespace orv
