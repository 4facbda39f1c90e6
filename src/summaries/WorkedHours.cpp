/*
 * Pairs clock operations into one card of calendar days and renders its parts as text.
 * pairWorkedHours makes one WorkDay per day of the interval, sorts the operations by moment, then
 * walks them once with at most one entry held open. Each span is pushed onto card.spans as it is
 * decided, and the day it belongs to records where its spans begin. The text helpers below only
 * read that layout and the flags.
 */
#include "WorkedHours.h"

#include "SummaryRules.h"

#include <algorithm>

namespace orv {

namespace {

bool earlier(const ClockOp& a, const ClockOp& b) { return a.at < b.at; }

// Stable sort by moment. Files are appended in time order, so most walks need
// none; where two terminals write the same day, only that day is sorted.
void sortByMoment(std::vector<ClockOp>& ops)
{
    // Since at is Julian day * 86400 plus the seconds of the day, dividing gives back the Julian
    // day.
    const auto dayOf = [](const ClockOp& op) { return op.at / 86400; };
    // If whole days are out of order the full stable sort is needed; otherwise only the runs of
    // one day that are unsorted get sorted.
    if (!std::is_sorted(ops.begin(), ops.end(),
                        [&](const ClockOp& a, const ClockOp& b) { return dayOf(a) < dayOf(b); })) {
        std::stable_sort(ops.begin(), ops.end(), earlier);
        return;
    }
    // Each pass takes one run of equal day: next is the first operation of a later day, or end.
    for (auto day = ops.begin(); day != ops.end();) {
        const auto next = std::find_if(day, ops.end(), [&](const ClockOp& op) { return dayOf(op) != dayOf(*day); });
        if (!std::is_sorted(day, next, earlier))
            std::stable_sort(day, next, earlier);
        day = next;
    }
}

} // namespace

Timecard pairWorkedHours(std::vector<ClockOp> ops, const QDate& start, const QDate& end, qint64 now)
{
    Timecard card;
    card.start = start;
    card.end = end;
    // An invalid or reversed interval gives a card with no days, no spans and zero totals.
    if (!start.isValid() || !end.isValid() || end < start)
        return card;
    const qint64 first = start.toJulianDay();
    // Both ends count: 1 to 31 March is 31 days.
    const qint64 dayCount = end.toJulianDay() - first + 1;
    card.days.resize(size_t(dayCount));
    for (qint64 i = 0; i < dayCount; ++i)
        card.days[size_t(i)].date = QDate::fromJulianDay(first + i);

    sortByMoment(ops);

    // The interval's day `day` counts from 0; the day before and after are read but keep nothing.
    const auto dayAt = [&](qint64 day) { return day >= 0 && day < dayCount ? &card.days[size_t(day)] : nullptr; };
    // A span belongs to the day it opened on; a lone exit to its own day.
    const auto addSpan = [&](qint64 day, WorkSpan span, quint8 flag) {
        WorkDay* d = dayAt(day);
        if (!d)
            return;
        // The day's first span records its index; the rest follow it in card.spans.
        if (d->spanCount++ == 0)
            d->firstSpan = int(card.spans.size());
        card.spans.push_back(span);
        d->worked += span.seconds();
        d->flags |= flag;
    };
    qint64 open = -1, openDay = 0; // the entry not yet closed
    for (const ClockOp& op : ops) {
        // Relative to start: -1 is the day before, dayCount the day after; both are walked so
        // spans across the edges pair, but dayAt keeps nothing for them.
        const qint64 day = op.at / 86400 - first;
        if (day < -1 || day > dayCount) // outside the walk
            continue;
        WorkDay* today = dayAt(day);
        // Meals are kept only on the interval's days.
        if (today)
            today->meals += op.meal;
        if (op.kind == ClockKind::Entry) {
            // A second entry before any exit leaves the first one as an entry without exit.
            if (open >= 0)
                addSpan(openDay, {open, -1}, DayFlag::UscitaMancante);
            open = op.at;
            openDay = day;
        } else if (op.kind == ClockKind::Exit) {
            // Entry 08:00, exit 17:00: 32400 seconds, within 57600, so one closed span on the
            // entry's day.
            if (open >= 0 && op.at - open <= MaxSpanSeconds) {
                addSpan(openDay, {open, op.at}, 0);
            } else {
                // Too long, or nothing open: a held entry becomes a missing exit and the exit
                // stands alone on its own day.
                if (open >= 0)
                    addSpan(openDay, {open, -1}, DayFlag::UscitaMancante);
                addSpan(day, {-1, op.at}, DayFlag::IngressoMancante);
            }
            // Cleared in both cases, so the next exit finds no entry.
            open = -1;
        } else if (today) {
            today->flags |= DayFlag::NonRiconosciuta;
        }
    }
    // Opened at 08:00 with now at 15:00 the gap is 25200 seconds, under 57600, so "In servizio";
    // at 02:00 the next day it is a missing exit.
    if (open >= 0)
        addSpan(openDay, {open, -1}, now - open < MaxSpanSeconds ? DayFlag::InServizio : DayFlag::UscitaMancante);

    // Only interval days are summed, so spans of the day before never reach the totals.
    for (const WorkDay& d : card.days) {
        if (d.worked > 0)
            ++card.totals.daysWorked;
        card.totals.worked += d.worked;
        card.totals.meals += d.meals;
        if (d.hasAnomaly())
            ++card.totals.anomalyDays;
    }
    return card;
}

// ---- presentation -----------------------------------------------------------

namespace {
QString clockText(qint64 at)
{
    // The seconds of the day; at is not negative for any valid date, so the remainder is too.
    const qint64 s = at % 86400;
    return QStringLiteral("%1:%2").arg(s / 3600, 2, 10, QLatin1Char('0')).arg((s / 60) % 60, 2, 10, QLatin1Char('0'));
}
} // namespace

QString spanText(const WorkSpan& span)
{
    return (span.from >= 0 ? clockText(span.from) : QStringLiteral("?")) + u'-' +
           (span.to >= 0 ? clockText(span.to) : QStringLiteral("?"));
}

QString daySpansText(const Timecard& card, const WorkDay& day)
{
    QString out;
    for (int i = 0; i < day.spanCount; ++i) {
        if (i > 0)
            out += QStringLiteral("  ");
        out += spanText(card.spans[size_t(day.firstSpan + i)]);
    }
    return out;
}

QString workedText(qint64 seconds)
{
    // A negative count prints as "0:00".
    if (seconds < 0)
        seconds = 0;
    // Hours are not wrapped at 24: 100000 seconds gives "27:46".
    return QStringLiteral("%1:%2").arg(seconds / 3600).arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'));
}

QString dayFlagsText(quint8 flags)
{
    static const struct {
        quint8 flag;
        const char16_t* text;
    } names[] = {
        {DayFlag::UscitaMancante, u"Uscita mancante"},
        {DayFlag::IngressoMancante, u"Ingresso mancante"},
        {DayFlag::NonRiconosciuta, u"Operazione non riconosciuta"},
        {DayFlag::InServizio, u"In servizio"},
    };
    QStringList out;
    for (const auto& n : names)
        if (flags & n.flag)
            out << QString::fromUtf16(n.text);
    return out.join(QStringLiteral(", "));
}

QString italianWeekday(const QDate& date)
{
    static const char16_t* names[7] = {u"Lunedì",  u"Martedì", u"Mercoledì", u"Giovedì",
                                       u"Venerdì", u"Sabato",  u"Domenica"};
    const int d = date.dayOfWeek();
    // An invalid date gives day 0, hence an empty string.
    return d >= 1 && d <= 7 ? QString::fromUtf16(names[d - 1]) : QString();
}

QString italianMonth(int month)
{
    // SummaryMonths is indexed from 0, so month 1 reads entry 0.
    return month >= 1 && month <= 12 ? QString::fromUtf16(SummaryMonths[month - 1].name) : QString();
}

} // namespace orv
