#pragma once
// Worked hours: clock-in and clock-out operations paired into spans of work,
// per calendar day, with the anomalies a payroll office has to look at. One
// pure function does the pairing; the windows, printouts and exports only
// present its result.
#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

namespace orv {

enum class ClockKind : quint8 { Entry, Exit, Other };

// One operation as the pairing sees it. `at` is the recorded date and time as
// written, in seconds: Julian day * 86400 + seconds of the day (wall clock,
// daylight-saving changes ignored).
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

// The longest span an exit may close: longer, and the entry lacks its exit.
inline constexpr qint64 MaxSpanSeconds = 16 * 3600;

// What a day carries besides its hours.
namespace DayFlag {
enum : quint8 {
    UscitaMancante = 1,   // an entry never closed by an exit
    IngressoMancante = 2, // an exit with no entry before it
    NonRiconosciuta = 4,  // an operation that is neither entry nor exit
    InServizio = 8,       // still at work now: not an anomaly
};
inline constexpr quint8 Anomalies = UscitaMancante | IngressoMancante | NonRiconosciuta;
} // namespace DayFlag

struct WorkSpan {
    qint64 from = -1; // -1: no entry (an exit alone)
    qint64 to = -1;   // -1: no exit (missing, or still at work)
    bool closed() const { return from >= 0 && to >= 0; }
    qint64 seconds() const { return closed() ? to - from : 0; }
};

struct WorkDay {
    QDate date;
    qint64 worked = 0; // seconds, closed spans only
    int meals = 0;
    quint8 flags = 0; // DayFlag
    int firstSpan = 0;
    int spanCount = 0;
    bool hasAnomaly() const { return (flags & DayFlag::Anomalies) != 0; }
};

struct TimecardTotals {
    int daysWorked = 0; // days with worked time
    qint64 worked = 0;  // seconds
    int meals = 0;
    int anomalyDays = 0;
};

struct Timecard {
    QDate start, end;
    std::vector<WorkDay> days;   // every calendar day from start to end
    std::vector<WorkSpan> spans; // by day, in time order; a day's are days[i].firstSpan ...
    TimecardTotals totals;
};

// Pairs the operations of the days from start - 1 to end + 1 (any order:
// they are sorted by moment, equal moments keeping the given order). Spans
// opened before `start` are neither counted nor flagged; spans opened on
// `end` and closed on the day after count on `end`. A span still open at the
// end of the walk is "In servizio" when it opened less than 16 hours before
// `now`, a missing exit otherwise.
Timecard pairWorkedHours(std::vector<ClockOp> ops, const QDate& start, const QDate& end, qint64 now);

// ---- presentation -----------------------------------------------------------

// "08:01-12:30"; an exit alone "?-17:01", an entry alone "08:01-?".
QString spanText(const WorkSpan& span);
// The day's spans joined by two blanks: "08:01-12:30  13:28-17:01".
QString daySpansText(const Timecard& card, const WorkDay& day);
// Seconds as "h:mm", seconds dropped: 27000 -> "7:30", 0 -> "0:00".
QString workedText(qint64 seconds);
// "Uscita mancante, Ingresso mancante"; "In servizio" when only that.
QString dayFlagsText(quint8 flags);
// "Lunedì" ... "Domenica".
QString italianWeekday(const QDate& date);
// "Gennaio" ... "Dicembre".
QString italianMonth(int month);

} // namespace orv
