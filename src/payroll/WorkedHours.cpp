#include "WorkedHours.h"

#include "Holidays.h"

#include <QTimeZone>
#include <algorithm>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>

namespace orv {

namespace {

constexpr qint64 Day = 86400;

// ---- Rome's clock ---------------------------------------------------------------

// A change of Rome's offset from UTC: at the real instant `at` the offset goes
// from `before` to `after` (seconds).
struct Shift {
    qint64 at;
    int before, after;
    // The recorded times the change skips (clocks forward) or repeats (clocks back).
    qint64 wallLow() const { return at + std::min(before, after); }
    qint64 wallHigh() const { return at + std::max(before, after); }
};

struct ZoneShifts {
    int base = 3600; // before the first change
    std::vector<Shift> shifts;
};

// A zone's changes from 1970 to 2100, read once per zone from Qt's time
// zones; for Rome on a system without a time-zone database, the European rule
// (last Sunday of March and of October, at 01:00 UTC).
ZoneShifts readShifts(const QByteArray& zone)
{
    ZoneShifts t;
    const qint64 epoch = qint64(2440588) * Day;
    const QTimeZone tz(zone);
    const QDateTime from(QDate(1970, 1, 1), QTime(0, 0), Qt::UTC), to(QDate(2100, 1, 1), QTime(0, 0), Qt::UTC);
    if (tz.isValid()) {
        t.base = tz.offsetFromUtc(from);
        int previous = t.base;
        for (const QTimeZone::OffsetData& d : tz.transitions(from, to)) {
            if (d.offsetFromUtc == previous)
                continue;
            t.shifts.push_back({d.atUtc.toSecsSinceEpoch() + epoch, previous, d.offsetFromUtc});
            previous = d.offsetFromUtc;
        }
        return t;
    }
    if (zone != PayrollSettings::DefaultZone)
        qWarning("time zone %s unknown: Rome's rule used", zone.constData());
    for (int y = 1970; y < 2100; ++y)
        for (int m : {3, 10}) {
            const QDate last(y, m, 31);
            const qint64 sunday = last.toJulianDay() - last.dayOfWeek() % 7;
            t.shifts.push_back({sunday * Day + 3600, m == 3 ? 3600 : 7200, m == 3 ? 7200 : 3600});
        }
    return t;
}

const ZoneShifts& zoneShifts(const QByteArray& zone)
{
    static std::mutex lock;
    static std::map<QByteArray, ZoneShifts> tables; // nodes never move: references stay good
    const std::lock_guard<std::mutex> held(lock);
    auto it = tables.find(zone);
    if (it == tables.end())
        it = tables.emplace(zone, readShifts(zone)).first;
    return it->second;
}

// Recorded times to real instants. Inside an hour the clocks repeat, the
// operations, taken in file order, are in the first pass until one goes back
// in time, and in the second from then on.
class ZoneClock {
public:
    // Only the changes from `firstDay` to `lastDay` (Julian days) are looked at:
    // a walk meets one or two a year.
    ZoneClock(const ZoneShifts& t, qint64 firstDay, qint64 lastDay)
    {
        const auto before = [](const Shift& s, qint64 at) { return s.at < at; };
        begin_ = std::lower_bound(t.shifts.begin(), t.shifts.end(), (firstDay - 1) * Day, before);
        end_ = std::lower_bound(begin_, t.shifts.end(), (lastDay + 2) * Day, before);
        base_ = begin_ == t.shifts.begin() ? t.base : std::prev(begin_)->after;
    }

    // A recorded time as it is read anywhere but inside a repeated hour's
    // operations: a skipped time as standard time, a repeated one in its first pass.
    qint64 boundary(qint64 wall) const
    {
        const Found f = find(wall);
        return wall - (f.shift ? f.shift->before : f.offset);
    }

    // An operation's time, taken in file order.
    qint64 real(qint64 wall)
    {
        const Found f = find(wall);
        if (!f.shift)
            return wall - f.offset;
        const Shift& s = *f.shift;
        if (s.after > s.before) // skipped: the clock had not gone forward yet
            return wall - s.before;
        Pass& p = passes_[&s];
        if (!p.second && p.lastWall >= 0 && wall < p.lastWall)
            p.second = true;
        p.lastWall = std::max(p.lastWall, wall);
        return wall - (p.second ? s.after : s.before);
    }

private:
    struct Found {
        int offset;                   // in force, outside a change
        const Shift* shift = nullptr; // the change whose skipped or repeated hour holds the time
    };
    Found find(qint64 wall) const
    {
        // Walks go forward in time: the stretch between two changes found last
        // answers almost every question without looking at the changes again.
        if (wall >= stretchLow_ && wall < stretchHigh_)
            return {stretchOffset_};
        auto it = begin_;
        while (it != end_ && it->wallHigh() <= wall)
            ++it;
        Found f{it == begin_ ? base_ : std::prev(it)->after};
        if (it != end_ && it->wallLow() <= wall) {
            f.shift = &*it;
            return f;
        }
        stretchLow_ = it == begin_ ? std::numeric_limits<qint64>::min() : std::prev(it)->wallHigh();
        stretchHigh_ = it == end_ ? std::numeric_limits<qint64>::max() : it->wallLow();
        stretchOffset_ = f.offset;
        return f;
    }
    struct Pass {
        bool second = false;
        qint64 lastWall = -1;
    };
    std::vector<Shift>::const_iterator begin_, end_;
    int base_ = 0;
    mutable qint64 stretchLow_ = 0, stretchHigh_ = 0; // empty until the first question
    mutable int stretchOffset_ = 0;
    std::map<const Shift*, Pass> passes_; // one or two a year, touched only inside a repeated hour
};

// ---- the walk ---------------------------------------------------------------------

// An operation with its real instant; `wall` stays for what is shown. No
// default values: a year of them is made at once and each is written once.
struct Moment {
    qint64 real;
    qint64 wall;
    qint32 day; // of `wall`, as a Julian day
    ClockKind kind;
    bool meal;
};
static_assert(std::is_trivially_default_constructible_v<Moment>);

bool earlier(const Moment& a, const Moment& b) { return a.real < b.real; }

// Stable sort by real moment. Files are appended in time order, so most walks
// need none; where two terminals write the same day, only that day is sorted.
void sortByMoment(Moment* begin, Moment* end)
{
    // One pass finds the days out of order; a file whose days go back is sorted whole.
    Moment* day = begin;
    bool dayInOrder = true;
    for (Moment* it = begin; it != end; ++it) {
        if (it->day != day->day) {
            if (it->day < day->day) {
                std::stable_sort(begin, end, earlier);
                return;
            }
            if (!dayInOrder)
                std::stable_sort(day, it, earlier);
            day = it;
            dayInOrder = true;
        } else if (it != day && it->real < std::prev(it)->real) {
            dayInOrder = false;
        }
    }
    if (!dayInOrder)
        std::stable_sort(day, end, earlier);
}

qint64 overlap(qint64 from, qint64 to, qint64 low, qint64 high)
{
    return std::max<qint64>(0, std::min(to, high) - std::max(from, low));
}

TimecardTotals sumDays(std::vector<WorkDay>::const_iterator first, std::vector<WorkDay>::const_iterator last)
{
    TimecardTotals t;
    for (auto d = first; d != last; ++d) {
        t.daysWorked += d->minutes.worked > 0;
        t.minutes += d->minutes;
        t.meals += d->meal;
        t.anomalyDays += d->hasAnomaly();
    }
    return t;
}

} // namespace

Timecard pairWorkedHours(std::vector<ClockOp> ops, const QDate& start, const QDate& end, qint64 now,
                         const PayrollSettings& pay, const Amendments& amend)
{
    Timecard card;
    card.start = start;
    card.end = end;
    if (!start.isValid() || !end.isValid() || end < start)
        return card;
    const std::optional<MonthDay> patron =
        pay.patronMonth > 0 ? std::optional(MonthDay{pay.patronMonth, pay.patronDay}) : std::nullopt;
    const qint64 first = start.toJulianDay(), last = end.toJulianDay();
    const qint64 weekFirst = first - (start.dayOfWeek() - 1); // its Monday: the week's hours start there
    const qint64 walkFirst = weekFirst - 1, walkLast = last + 1;
    card.days.resize(size_t(last - first + 1));
    for (qint64 i = 0; i <= last - first; ++i) {
        WorkDay& d = card.days[size_t(i)];
        d.date = QDate::fromJulianDay(first + i);
        d.holiday = publicHoliday(d.date, patron);
    }
    std::vector<int> weekBefore(size_t(first - weekFirst), 0); // worked on the week's days before `start`
    // Sundays and holidays from the walk's first day to the day after its last (a span may end there).
    std::vector<char> festive(size_t(walkLast + 2 - walkFirst));
    for (qint64 day = walkFirst; day <= walkLast + 1; ++day) {
        const bool sunday = (day + 1) % 7 == 0; // Julian day 0 was a Monday
        const bool holiday = day >= first && day <= last ? !card.days[size_t(day - first)].holiday.isEmpty()
                                                         : isPublicHoliday(QDate::fromJulianDay(day), patron);
        festive[size_t(day - walkFirst)] = sunday || holiday;
    }

    ZoneClock rome(zoneShifts(pay.zone), walkFirst, walkLast + 1);
    // Filled in place: a year's operations pass through this loop.
    const std::unique_ptr<Moment[]> moments(new Moment[ops.size()]);
    size_t kept = 0;
    for (const ClockOp& op : ops) { // file order: it places a repeated hour's operations
        const qint64 day = op.at / Day;
        if (day >= walkFirst && day <= walkLast)
            moments[kept++] = {rome.real(op.at), op.at, qint32(day), op.kind, op.meal};
    }
    ops = {};
    Moment* const momentsEnd = moments.get() + kept;
    sortByMoment(moments.get(), momentsEnd);
    std::vector<Moment> added;
    for (const ClockOp& op : amend.added) {
        const qint64 day = op.at / Day;
        if (day >= walkFirst && day <= walkLast)
            added.push_back({rome.boundary(op.at), op.at, qint32(day), op.kind, op.meal});
    }
    std::stable_sort(added.begin(), added.end(), earlier);
    card.spans.reserve(kept + added.size()); // at most one span per operation: never moved as it grows

    const auto dayAt = [&](qint64 day) {
        return day >= first && day <= last ? &card.days[size_t(day - first)] : nullptr;
    };
    // A closed span's minutes: worked, in the night window, on Sundays and holidays.
    const auto spanMinutes = [&](qint64 from, qint64 to, qint64 entryDay, qint64 wallFrom, qint64 wallTo) {
        PayMinutes m;
        m.worked = int((to - from) / 60);
        // Most spans lie inside one day's daytime: no night window to look at.
        const qint64 dayStart = entryDay * Day;
        const bool daytime = pay.nightFrom > pay.nightTo && wallFrom >= dayStart + pay.nightTo * 60 &&
                             wallTo <= dayStart + pay.nightFrom * 60;
        if (pay.nightFrom != pay.nightTo && !daytime) {
            qint64 s = 0;
            for (qint64 d = entryDay - 1; d <= entryDay + 1; ++d) {
                const qint64 endDay = pay.nightFrom < pay.nightTo ? d : d + 1;
                s += overlap(from, to, rome.boundary(d * Day + pay.nightFrom * 60),
                             rome.boundary(endDay * Day + pay.nightTo * 60));
            }
            m.night = int(s / 60);
        }
        qint64 f = 0;
        for (qint64 d = entryDay; d <= entryDay + 1; ++d)
            if (festive[size_t(d - walkFirst)])
                f += overlap(from, to, rome.boundary(d * Day), rome.boundary((d + 1) * Day));
        m.festive = int(f / 60);
        return m;
    };
    // A span belongs to the day it opened on; a lone exit to its own day.
    const auto addSpan = [&](qint64 day, WorkSpan span, quint8 flag, const PayMinutes& m) {
        if (day >= weekFirst && day < first) {
            weekBefore[size_t(day - weekFirst)] += m.worked;
            return;
        }
        WorkDay* d = dayAt(day);
        if (!d)
            return;
        if (d->spanCount++ == 0)
            d->firstSpan = int(card.spans.size());
        card.spans.push_back(span);
        d->minutes += m;
        d->flags |= flag;
    };
    // The daily rest: the last exit of a working day (the day its span opened)
    // against the first entry of a later one.
    struct Mark {
        qint64 real = -1, day = 0;
    };
    Mark lastExit, entryAfter;
    const auto checkRest = [&] {
        if (lastExit.real >= 0 && entryAfter.real >= 0 && entryAfter.real - lastExit.real < MinRestSeconds)
            if (WorkDay* d = dayAt(entryAfter.day))
                d->flags |= DayFlag::RiposoBreve;
    };

    const Moment* open = nullptr; // the entry not yet closed
    // The recorded and the added operations, merged as they are walked; a
    // recorded one goes first at the same moment.
    const Moment* rec = moments.get();
    auto add = added.cbegin();
    while (rec != momentsEnd || add != added.cend()) {
        const bool fromAdded = rec == momentsEnd || (add != added.cend() && add->real < rec->real);
        const Moment& op = fromAdded ? *add++ : *rec++;
        const qint64 day = op.day;
        WorkDay* today = dayAt(day);
        if (today && op.meal)
            today->meal = true;
        if (op.kind == ClockKind::Entry) {
            if (open)
                addSpan(open->day, {open->wall, -1}, DayFlag::UscitaMancante, {});
            open = &op;
            // Only a later working day's entry ends the rest: a return from lunch does not.
            if (lastExit.real >= 0 && entryAfter.real < 0 && day > lastExit.day)
                entryAfter = {op.real, day};
        } else if (op.kind == ClockKind::Exit) {
            if (open && op.real - open->real <= MaxSpanSeconds) {
                const qint64 entryDay = open->day;
                const PayMinutes m = spanMinutes(open->real, op.real, entryDay, open->wall, op.wall);
                addSpan(entryDay, {open->wall, op.wall, m.worked}, 0, m);
                // A later exit of the same day is the day's last; one of another day closes the day before.
                if (lastExit.real >= 0 && entryDay != lastExit.day)
                    checkRest();
                lastExit = {op.real, entryDay};
                entryAfter = {};
            } else {
                if (open)
                    addSpan(open->day, {open->wall, -1}, DayFlag::UscitaMancante, {});
                addSpan(day, {-1, op.wall}, DayFlag::IngressoMancante, {});
            }
            open = nullptr;
        } else if (today) {
            today->flags |= DayFlag::NonRiconosciuta;
        }
    }
    checkRest();
    if (open) {
        const bool atWork = stillInService(open->real, now);
        addSpan(open->day, {open->wall, -1}, atWork ? DayFlag::InServizio : DayFlag::UscitaMancante, {});
        if (atWork)
            card.inServiceSince = open->wall;
    }

    for (const Absence& a : amend.absences)
        if (WorkDay* d = dayAt(a.day); d && a.code >= 1 && a.code <= AbsenceCodeCount)
            d->minutes.absent[size_t(a.code - 1)] += a.minutes;
    for (qint64 day : amend.corrected)
        if (WorkDay* d = dayAt(day))
            d->corrected = true;

    // Overtime: the week's worked minutes beyond the ordinary ones, on the day they pass them.
    // In 64 bits: the settings bound the ordinary hours, but this is no place to overflow if they were not.
    qint64 week = 0;
    for (qint64 day = weekFirst; day <= last; ++day) {
        if ((day - weekFirst) % 7 == 0)
            week = 0;
        if (day < first) {
            week += weekBefore[size_t(day - weekFirst)];
            continue;
        }
        PayMinutes& m = card.days[size_t(day - first)].minutes;
        m.overtime = int(std::clamp<qint64>(week + m.worked - pay.weeklyMinutes, 0, m.worked));
        m.ordinary = m.worked - m.overtime;
        week += m.worked;
    }
    card.totals = sumDays(card.days.begin(), card.days.end());
    return card;
}

std::vector<MonthPart> monthParts(const Timecard& card)
{
    std::vector<MonthPart> out;
    for (int i = 0; i < int(card.days.size());) {
        const QDate d = card.days[size_t(i)].date;
        int n = 1;
        while (i + n < int(card.days.size()) && card.days[size_t(i + n)].date.month() == d.month())
            ++n;
        out.push_back({d.year(), d.month(), i, n, sumDays(card.days.begin() + i, card.days.begin() + i + n)});
        i += n;
    }
    return out;
}

} // namespace orv
