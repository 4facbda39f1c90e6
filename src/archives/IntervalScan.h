#pragma once
// One pass over an employee's attendance file for one year, keeping the
// operations dated within an interval: the summary lists them, the timecards
// pair them.
#include "AttendanceRecord.h"
#include "Status.h"

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

namespace orv {

// Days as dateKey gives them (yyyymmdd), both ends included.
struct DayInterval {
    int first = 0;
    int last = 0;
    static int key(const QDate& date) { return date.year() * 10000 + date.month() * 100 + date.day(); }
    bool contains(int dayKey) const { return dayKey >= first && dayKey <= last; }
};

struct IntervalScan {
    enum class Absent {
        Create, // the file is created empty, as opening an archive does
        Skip,   // no operations, and no file left behind
    };
    QString folder;
    QString codFisc;
    QString year; // four digits
    DayInterval days;
    Absent whenAbsent = Absent::Create;
};

struct IntervalResult {
    Status status;                        // the file could not be named, opened or read
    qint64 unreadable = 0;                // operations whose date cannot be read, or that `take` refused
    std::optional<AttendanceRecord> last; // the last operation taken, as stored
};

// Calls `take(op, julianDay)` for every operation dated within `scan.days`, in
// file order; `take` returns false for an operation it cannot read, which is
// then counted as unreadable. An operation whose date cannot be read is
// counted and skipped, so one bad record never hides the ones after it.
using TakeOperation = std::function<bool(const AttendanceView& op, qint64 julianDay)>;
IntervalResult scanInterval(const IntervalScan& scan, const TakeOperation& take);

} // namespace orv
