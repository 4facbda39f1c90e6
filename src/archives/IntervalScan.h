#pragma once
// One pass over an employee's attendance file for one year, keeping the
// operations dated within an interval: the summary lists them, the timecards
// pair them.
#include "AttendanceRecord.h"
#include "RecordFile.h"
#include "Status.h"
#include "Text.h"

#include <QDate>
#include <QString>
#include <cstring>
#include <optional>
#include <type_traits>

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

// The file `scan` names; empty when there is nothing to read, with `status`
// set when the name is refused.
QString intervalFile(const IntervalScan& scan, Status& status);

// Calls `take(const AttendanceView& op, qint64 julianDay)` for every operation
// dated within `scan.days`, in file order (with a third parameter, `take` also
// gets the operation's position in the file); `take` returns false for an
// operation it cannot read, which is then counted as unreadable. An operation
// whose date cannot be read is counted and skipped, so one bad record never
// hides the ones after it. A template, so `take` is inlined into the loop
// that runs for every operation of a year.
template <class Take>
IntervalResult scanInterval(const IntervalScan& scan, Take&& take)
{
    IntervalResult r;
    const QString path = intervalFile(scan, r.status);
    if (path.isEmpty())
        return r;
    RecordFile file(path, AttendanceRecord::Size);
    r.status = file.open();
    if (!r.status)
        return r;
    // Static: GCC 12 stops with an internal error when the lambda below captures it as a local.
    static constexpr FieldDef dateDef = AttendanceView::def(Att::Data);
    static constexpr qint64 PrefetchAhead = 16;
    // A day's operations follow one another: a date field seen just before is not parsed again.
    char prevDate[dateDef.width] = {};
    qint64 day = -1; // of prevDate: -1 unreadable (as the all-zero field is), 0 outside the interval
    r.status = file.scanChunks([&](const char* records, qint64 first, qint64 count) {
        const char* lastTaken = nullptr;
        for (qint64 i = 0; i < count; ++i) {
            const char* rec = records + i * AttendanceRecord::Size;
            // The fields read lie in the record's last two cache lines; asking for
            // them a few records ahead keeps the loop from waiting on memory.
            if (i + PrefetchAhead < count) {
                const char* ahead = rec + PrefetchAhead * AttendanceRecord::Size;
                __builtin_prefetch(ahead + AttendanceView::def(Att::Operazione).offset);
                __builtin_prefetch(ahead + dateDef.offset);
                __builtin_prefetch(ahead + AttendanceRecord::Size - 1); // the time, at the record's end
            }
            if (std::memcmp(rec + dateDef.offset, prevDate, sizeof prevDate) != 0) {
                std::memcpy(prevDate, rec + dateDef.offset, sizeof prevDate);
                const int key = dateKey(trimmedBytes(fieldBytes(rec, dateDef)));
                day = key == 0                   ? -1
                      : !scan.days.contains(key) ? 0
                                                 : QDate(key / 10000, key / 100 % 100, key % 100).toJulianDay();
            }
            if (day == 0)
                continue;
            bool taken;
            if constexpr (std::is_invocable_v<Take, const AttendanceView&, qint64, qint64>)
                taken = day > 0 && take(AttendanceView(rec), day, first + i);
            else
                taken = day > 0 && take(AttendanceView(rec), day);
            if (taken)
                lastTaken = rec;
            else
                ++r.unreadable;
        }
        // The chunk's buffer is reused for the next one: keep the last operation taken now.
        if (lastTaken)
            r.last.emplace(AttendanceView(lastTaken));
        return true;
    });
    return r;
}

} // namespace orv
