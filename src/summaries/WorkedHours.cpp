#include "WorkedHours.h"

#include "SummaryRules.h"

#include <algorithm>
#include <utility>

namespace orv {

namespace {

// Stable sort by moment. Files are written in time order, so most walks need
// none; otherwise a radix sort on the moment (a year's walk fits 25 bits)
// costs two passes whatever the order.
void sortByMoment(std::vector<ClockOp>& ops)
{
    const auto earlier = [](const ClockOp& a, const ClockOp& b) { return a.at < b.at; };
    if (std::is_sorted(ops.begin(), ops.end(), earlier))
        return;
    const auto [lo, hi] = std::minmax_element(ops.begin(), ops.end(), earlier);
    const quint64 base = quint64(lo->at);
    const quint64 span = quint64(hi->at) - base;
    if (span >> 44) {
        std::stable_sort(ops.begin(), ops.end(), earlier);
        return;
    }
    constexpr int Bits = 13;
    constexpr size_t Buckets = size_t(1) << Bits;
    std::vector<ClockOp> other(ops.size());
    std::vector<size_t> count(Buckets);
    for (int shift = 0; shift == 0 || (span >> shift) != 0; shift += Bits) {
        std::fill(count.begin(), count.end(), 0);
        for (const ClockOp& op : ops)
            ++count[((quint64(op.at) - base) >> shift) & (Buckets - 1)];
        size_t sum = 0;
        for (size_t& c : count)
            sum += std::exchange(c, sum);
        for (const ClockOp& op : ops)
            other[count[((quint64(op.at) - base) >> shift) & (Buckets - 1)]++] = op;
        ops.swap(other);
    }
}

} // namespace

Timecard pairWorkedHours(std::vector<ClockOp> ops, const QDate& start, const QDate& end, qint64 now)
{
    Timecard card;
    card.start = start;
    card.end = end;
    if (!start.isValid() || !end.isValid() || end < start)
        return card;
    const qint64 first = start.toJulianDay();
    const qint64 dayCount = end.toJulianDay() - first + 1;
    card.days.resize(size_t(dayCount));
    for (qint64 i = 0; i < dayCount; ++i)
        card.days[size_t(i)].date = QDate::fromJulianDay(first + i);

    sortByMoment(ops);
    card.spans.reserve(ops.size() / 2 + 1);

    const auto inside = [dayCount](qint64 day) { return day >= 0 && day < dayCount; };
    // A span belongs to the day it opened on (an exit alone: the exit's day);
    // only days of the interval keep what falls on them. Spans are settled in
    // time order of those days, so each day's spans come out side by side.
    const auto settle = [&](qint64 day, WorkSpan span, quint8 flag) {
        if (!inside(day))
            return;
        WorkDay& d = card.days[size_t(day)];
        d.flags |= flag;
        d.worked += span.seconds();
        if (d.spanCount++ == 0)
            d.firstSpan = int(card.spans.size());
        card.spans.push_back(span);
    };

    // The walk's day changes seldom: divide only when it does.
    qint64 day = 0, dayFrom = 0, dayTo = 0;
    qint64 open = -1, openDay = 0;
    for (const ClockOp& op : ops) {
        if (op.at < dayFrom || op.at >= dayTo) {
            day = op.at / 86400 - first;
            dayFrom = (first + day) * 86400;
            dayTo = dayFrom + 86400;
        }
        if (day < -1 || day > dayCount) // outside the walk
            continue;
        if (op.meal && inside(day))
            ++card.days[size_t(day)].meals;
        switch (op.kind) {
        case ClockKind::Entry:
            if (open >= 0)
                settle(openDay, {open, -1}, DayFlag::UscitaMancante);
            open = op.at;
            openDay = day;
            break;
        case ClockKind::Exit:
            if (open >= 0 && op.at - open <= MaxSpanSeconds) {
                settle(openDay, {open, op.at}, 0);
            } else {
                if (open >= 0)
                    settle(openDay, {open, -1}, DayFlag::UscitaMancante);
                settle(day, {-1, op.at}, DayFlag::IngressoMancante);
            }
            open = -1;
            break;
        case ClockKind::Other:
            if (inside(day))
                card.days[size_t(day)].flags |= DayFlag::NonRiconosciuta;
            break;
        }
    }
    if (open >= 0)
        settle(openDay, {open, -1}, now - open < MaxSpanSeconds ? DayFlag::InServizio : DayFlag::UscitaMancante);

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
    if (seconds < 0)
        seconds = 0;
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
    return d >= 1 && d <= 7 ? QString::fromUtf16(names[d - 1]) : QString();
}

QString italianMonth(int month)
{
    return month >= 1 && month <= 12 ? QString::fromUtf16(SummaryMonths[month - 1].name) : QString();
}

} // namespace orv
