#pragma once
// Worked hours: clock-in and clock-out operations paired into spans of work,
// per calendar day, with the payroll breakdown and the anomalies a payroll
// office has to look at. One pure function does the pairing; the windows,
// printouts and exports only present its result.
#include "archives/CorrectionFile.h"
#include "archives/PayrollSettings.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

namespace orv {

enum class ClockKind : quint8 { Entry, Exit, Other };

// One operation as the pairing sees it. `at` is the recorded local date and
// time as written, in seconds: Julian day * 86400 + seconds of the day. The
// files carry no offset: the pairing reads it in the settings' zone, Rome.
struct ClockOp {
    qint64 at : 56 = 0; // eight bytes in all: a year of operations sorts and walks in cache
    ClockKind kind : 2 = ClockKind::Other;
    bool meal : 1 = false;
};
static_assert(sizeof(ClockOp) == 8);

inline qint64 clockSeconds(const QDate& date, int secondsOfDay) { return date.toJulianDay() * 86400 + secondsOfDay; }
inline qint64 clockSeconds(const QDateTime& at)
{
    return clockSeconds(at.date(), at.time().msecsSinceStartOfDay() / 1000);
}
// A real instant on the same scale as the recorded times read as UTC: what
// the pairing compares elapsed time with.
inline qint64 realSeconds(const QDateTime& at) { return at.toSecsSinceEpoch() + qint64(2440588) * 86400; }

// The longest span an exit may close: longer, and the entry lacks its exit.
inline constexpr qint64 MaxSpanSeconds = 16 * 3600;
// How far ahead of now an entry may be and still count as at work: a
// terminal's clock a little fast.
inline constexpr qint64 ClockAheadSeconds = 5 * 60;
// The daily rest owed between the last exit of a day and the next entry.
inline constexpr qint64 MinRestSeconds = 11 * 3600;

// An entry still open at `now` (both real instants) is someone at work, not a
// missing exit. The timecard and "Presenti ora" both ask this.
inline bool stillInService(qint64 entry, qint64 now)
{
    return entry - now <= ClockAheadSeconds && now - entry < MaxSpanSeconds;
}

// What a day carries besides its hours.
namespace DayFlag {
enum : quint8 {
    UscitaMancante = 1,   // an entry never closed by an exit
    IngressoMancante = 2, // an exit with no entry before it
    NonRiconosciuta = 4,  // an operation that is neither entry nor exit
    InServizio = 8,       // still at work now: not an anomaly
    RiposoBreve = 16,     // an entry less than 11 hours after the last exit of a day
};
inline constexpr quint8 Anomalies = UscitaMancante | IngressoMancante | NonRiconosciuta | RiposoBreve;
} // namespace DayFlag

struct WorkSpan {
    qint64 from = -1; // the entry as recorded; -1: no entry (an exit alone)
    qint64 to = -1;   // the exit as recorded; -1: no exit (missing, or still at work)
    int minutes = 0;  // real time elapsed, whole minutes; closed spans only
    bool closed() const { return from >= 0 && to >= 0; }
};

// Minutes of a day or of a period. Every figure of a period is the sum of its days'.
struct PayMinutes {
    int worked = 0;
    int ordinary = 0; // worked - overtime
    int overtime = 0; // beyond the weekly ordinary hours, in the week it arises
    int night = 0;    // inside the night window
    int festive = 0;  // on Sundays and public holidays
    // Justified absence by code (AbsenceNames): not worked, so neither
    // ordinary nor overtime.
    std::array<int, AbsenceCodeCount> absent{};
    int absentTotal() const
    {
        int t = 0;
        for (int a : absent)
            t += a;
        return t;
    }
    PayMinutes& operator+=(const PayMinutes& o)
    {
        worked += o.worked;
        ordinary += o.ordinary;
        overtime += o.overtime;
        night += o.night;
        festive += o.festive;
        for (size_t i = 0; i < absent.size(); ++i)
            absent[i] += o.absent[i];
        return *this;
    }
};

struct WorkDay {
    QDate date;
    QString holiday; // the public holiday's name, empty on other days
    PayMinutes minutes;
    bool meal = false;      // at least one operation with the canteen
    quint8 flags = 0;       // DayFlag
    bool corrected = false; // the administrator corrected it: marked "*"
    int firstSpan = 0;
    int spanCount = 0;
    bool hasAnomaly() const { return (flags & DayFlag::Anomalies) != 0; }
    bool restDay() const { return date.dayOfWeek() >= 6 || !holiday.isEmpty(); } // shaded
};

struct TimecardTotals {
    int daysWorked = 0; // days with worked time
    PayMinutes minutes;
    int meals = 0; // days with a meal
    int anomalyDays = 0;
    TimecardTotals& operator+=(const TimecardTotals& o)
    {
        daysWorked += o.daysWorked;
        minutes += o.minutes;
        meals += o.meals;
        anomalyDays += o.anomalyDays;
        return *this;
    }
};

struct Timecard {
    QDate start, end;
    std::vector<WorkDay> days;   // every calendar day from start to end
    std::vector<WorkSpan> spans; // by day, in time order; a day's are days[i].firstSpan ...
    TimecardTotals totals;
    qint64 inServiceSince = -1; // the entry, as recorded, of someone at work now; -1: none
};

// What the administrator's corrections in force change in a walk. Cancelled
// operations are simply not among the operations given.
struct Absence {
    qint64 day = 0; // Julian day
    int code = 0;   // 1..AbsenceCodeCount
    int minutes = 0;
};
struct Amendments {
    std::vector<ClockOp> added; // entries and exits added, `at` as a recorded time
    std::vector<Absence> absences;
    std::vector<qint64> corrected; // Julian days with a correction of any kind, withdrawn ones too
};

// Pairs the operations of the days from the Monday of `start`'s week - 1 to
// `end` + 1 (any order: they are sorted by real moment, equal moments keeping
// the given order). Spans opened before `start` are neither shown nor flagged,
// but those of `start`'s week count towards its ordinary hours; spans opened
// on `end` and closed on the day after count on `end`. Where the clocks go
// back, the given order places each operation of the repeated hour in its
// first or second pass; a time the clocks skip is read as standard time. A
// span still open at the end of the walk is "In servizio" when
// stillInService(entry, now), a missing exit otherwise. `now` is a real instant.
// Added operations pair like recorded ones (after them at the same moment, a
// repeated hour's in its first pass); absences count on their days.
Timecard pairWorkedHours(std::vector<ClockOp> ops, const QDate& start, const QDate& end, qint64 now,
                         const PayrollSettings& pay = {}, const Amendments& amend = {});

// The timecard's calendar months, each with its own totals: the printout
// gives every month its own signed page.
struct MonthPart {
    int year, month;
    int firstDay, dayCount; // indexes into Timecard::days
    TimecardTotals totals;
};
std::vector<MonthPart> monthParts(const Timecard& card);

} // namespace orv
