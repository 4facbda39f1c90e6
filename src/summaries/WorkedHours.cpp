#include "WorkedHours.h"

#include "SummaryRules.h"

#include <algorithm>
#include <array>
#include <utility>

namespace orv {

namespace {

bool earlier(const ClockOp& a, const ClockOp& b) { return a.at < b.at; }

// Stable radix sort on the moment: two passes of 13 bits cover a year's walk.
void radixSort(std::vector<ClockOp>& ops)
{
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

// Stable insertion sort: cheap when every operation is near its place.
void insertionSort(ClockOp* ops, size_t n)
{
    for (size_t i = 1; i < n; ++i) {
        const ClockOp op = ops[i];
        size_t j = i;
        for (; j > 0 && op.at < ops[j - 1].at; --j)
            ops[j] = ops[j - 1];
        ops[j] = op;
    }
}

// Stable sort of one day's operations, `dayStart` being its first second.
// One counting pass spreads them over stretches of 512 seconds (the counts
// and targets stay in the first-level cache), and insertion puts each
// stretch in order. A day crowded into a few stretches is sorted by two full
// radix passes on the second of the day (17 bits) instead.
void sortDay(ClockOp* ops, size_t n, qint64 dayStart, std::vector<ClockOp>& scratch)
{
    if (n <= 32) {
        insertionSort(ops, n);
        return;
    }
    scratch.resize(std::max(scratch.size(), n));
    ClockOp* other = scratch.data();
    std::array<quint32, 512> count;
    const auto histogram = [&](int shift, quint32 mask) {
        std::fill_n(count.begin(), mask + 1, 0);
        for (size_t i = 0; i < n; ++i)
            ++count[(quint64(ops[i].at - dayStart) >> shift) & mask];
        quint32 sum = 0, most = 0;
        for (quint32 b = 0; b <= mask; ++b) {
            most = std::max(most, count[b]);
            sum += std::exchange(count[b], sum);
        }
        return most;
    };
    const auto scatter = [&](const ClockOp* from, ClockOp* to, int shift, quint32 mask) {
        for (size_t i = 0; i < n; ++i)
            to[count[(quint64(from[i].at - dayStart) >> shift) & mask]++] = from[i];
    };
    if (histogram(9, 255) <= 16) {
        scatter(ops, other, 9, 255);
        std::copy_n(other, n, ops);
        insertionSort(ops, n);
        return;
    }
    histogram(0, 511);
    scatter(ops, other, 0, 511);
    histogram(9, 255); // counts do not depend on the order
    scatter(other, ops, 9, 255);
}

// Stable sort by moment. Files are written in time order, so most walks need
// none. Files hold their days in order even when a day's operations are not
// (several terminals, clocks a little apart): each day is sorted on its own.
// Anything else is sorted whole.
void sortByMoment(std::vector<ClockOp>& ops)
{
    static_assert(86400 <= 1 << 17);
    std::vector<ClockOp> scratch;
    size_t dayBegin = 0;
    qint64 dayStart = 0, dayEnd = 0; // the running day's seconds: [dayStart, dayEnd)
    bool daySorted = true;
    for (size_t i = 0; i < ops.size(); ++i) {
        const qint64 at = ops[i].at;
        if (i > 0 && at >= dayStart && at < dayEnd) {
            daySorted &= ops[i - 1].at <= at;
            continue;
        }
        if (i > 0 && at < dayStart) { // days out of order
            radixSort(ops);
            return;
        }
        if (!daySorted)
            sortDay(ops.data() + dayBegin, i - dayBegin, dayStart, scratch);
        dayBegin = i;
        dayStart = at / 86400 * 86400;
        dayEnd = dayStart + 86400;
        daySorted = true;
    }
    if (!daySorted)
        sortDay(ops.data() + dayBegin, ops.size() - dayBegin, dayStart, scratch);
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

    // Entries and exits come in no order a branch predictor could learn when a
    // day's operations were sorted, so the walk makes no decision per
    // operation: each one settles up to two spans, and a span or a count that
    // does not apply is written anyway and then dropped. The open span (if an
    // exit or a new entry closes it) settles first, then a lone exit; a span
    // belongs to the day it opened on (a lone exit: its own day), and only the
    // interval's days keep what falls on them: the rest lands on `sink`.
    // Every operation settles at most one span more than it opens, so there is
    // room for all of them.
    WorkDay sink;
    card.spans.resize(ops.size() + 2);
    WorkSpan* spans = card.spans.data();
    int spanCount = 0;
    const auto inside = [dayCount](qint64 day) { return day >= 0 && day < dayCount; };
    const auto dayOrSink = [&](bool keep, qint64 day) -> WorkDay& {
        WorkDay* d = &card.days[size_t(keep ? day : 0)];
        return *(keep ? d : &sink);
    };
    const auto settle = [&](bool when, qint64 day, WorkSpan span, quint8 flag) {
        const bool keep = when && inside(day);
        WorkDay& d = dayOrSink(keep, day);
        d.flags |= keep ? flag : 0;
        d.worked += span.seconds();
        d.firstSpan = d.spanCount == 0 ? spanCount : d.firstSpan;
        d.spanCount += 1;
        spans[spanCount] = span;
        spanCount += keep;
    };

    // The walk's day changes seldom: divide only when it does.
    qint64 day = 0, dayFrom = 0, dayTo = 0;
    WorkDay* today = &sink;
    qint64 open = -1, openDay = 0;
    for (const ClockOp& op : ops) {
        if (op.at < dayFrom || op.at >= dayTo) {
            day = op.at / 86400 - first;
            dayFrom = (first + day) * 86400;
            dayTo = dayFrom + 86400;
            today = &dayOrSink(inside(day), day);
        }
        if (day < -1 || day > dayCount) // outside the walk
            continue;
        const bool entry = op.kind == ClockKind::Entry, exit = op.kind == ClockKind::Exit;
        const bool closes = exit && open >= 0 && op.at - open <= MaxSpanSeconds;
        settle((entry || exit) && open >= 0, openDay, {open, closes ? qint64(op.at) : -1},
               closes ? 0 : DayFlag::UscitaMancante);
        settle(exit && !closes, day, {-1, op.at}, DayFlag::IngressoMancante);
        today->meals += op.meal;
        today->flags |= entry || exit ? 0 : DayFlag::NonRiconosciuta;
        open = entry ? qint64(op.at) : exit ? -1 : open;
        openDay = entry ? day : openDay;
    }
    settle(open >= 0, openDay, {open, -1}, now - open < MaxSpanSeconds ? DayFlag::InServizio : DayFlag::UscitaMancante);
    card.spans.resize(size_t(spanCount));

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
