#pragma once
#include "AttendanceRecord.h"
#include "RecordFile.h"

#include <vector>

namespace orv {

// One file per employee and year: fiscal code + "_" + year + ".rpd".
class AttendanceArchive {
public:
    // Forms the file name only from a fiscal code of letters A-Z and digits and a
    // four-digit year (both trimmed first); anything else gives BadName and no name.
    static Status fileName(const QString& folder, QStringView codFisc, QStringView year, QString& out);

    AttendanceArchive(const QString& folder, QStringView codFisc, QStringView year);

    Status open(); // BadName before anything touches the disk
    void close() { file_.close(); }
    qint64 count() const { return file_.count(); }
    Status append(const AttendanceRecord& rec) { return file_.append(rec.data()); }
    // `visit(const AttendanceView&, qint64 pos)` returns false to stop early.
    template <class Visit>
    Status scan(Visit&& visit) const
    {
        return file_.scan([&](const char* rec, qint64 pos) { return visit(AttendanceView(rec), pos); });
    }
    Status readAll(std::vector<AttendanceRecord>& out) const;
    const QString& path() const { return file_.path(); }

private:
    Status nameStatus_;
    RecordFile file_;
};

} // namespace orv
