#pragma once
// Whole-file replacement, all or nothing: the new content goes to a temporary
// file in the same folder, every write is checked, then it is flushed, synced
// and renamed over the old file. On any failure the temporary is removed and
// the old file is left byte for byte as it was.
#include "Status.h"

#include <QByteArrayView>
#include <QString>

namespace orv {

[[nodiscard]] Status replaceFile(const QString& path, QByteArrayView bytes);

// For writers that must write a file themselves (a library given a path):
// tempPath() is theirs to fill; commit() checks, syncs and renames it over
// `path`; the destructor removes it if it was not committed.
class AtomicReplace {
public:
    explicit AtomicReplace(QString path);
    ~AtomicReplace();
    AtomicReplace(const AtomicReplace&) = delete;
    AtomicReplace& operator=(const AtomicReplace&) = delete;

    [[nodiscard]] Status open(); // creates the temporary file
    QString tempPath() const { return temp_; }
    [[nodiscard]] Status write(QByteArrayView bytes); // appends to the temporary
    [[nodiscard]] Status commit();

private:
    QString path_;
    QString temp_;
    int fd_ = -1;
    bool committed_ = false;
};

} // namespace orv
