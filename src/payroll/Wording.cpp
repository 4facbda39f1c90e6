#include "Wording.h"

namespace orv {

namespace {
// Seconds since the epoch of the day -> its "hh:mm".
QString clockAt(qint64 at) { return clockText(int(at % 86400 / 60)); }
} // namespace

QString spanText(const WorkSpan& span)
{
    return (span.from >= 0 ? clockAt(span.from) : QStringLiteral("?")) + u'-' +
           (span.to >= 0 ? clockAt(span.to) : QStringLiteral("?"));
}

QStringList daySpanTexts(const Timecard& card, const WorkDay& day)
{
    QStringList out;
    for (int i = 0; i < day.spanCount; ++i)
        out << spanText(card.spans[size_t(day.firstSpan + i)]);
    return out;
}

QString daySpansText(const Timecard& card, const WorkDay& day)
{
    return daySpanTexts(card, day).join(QStringLiteral("  "));
}

QString dayMinutesText(int minutes) { return minutes > 0 ? durationText(minutes) : QString(); }

QStringList absenceTexts(const PayMinutes& m)
{
    QStringList out;
    for (int c = 1; c <= AbsenceCodeCount; ++c)
        if (const int v = m.absent[size_t(c - 1)]; v > 0)
            out << absenceName(c) + u' ' + durationText(v);
    return out;
}

QString absencesText(const PayMinutes& m) { return absenceTexts(m).join(QStringLiteral(", ")); }

QStringList dayFlagTexts(quint8 flags)
{
    static const struct {
        quint8 flag;
        const char16_t* text;
    } names[] = {
        {DayFlag::UscitaMancante, u"Uscita mancante"},
        {DayFlag::IngressoMancante, u"Ingresso mancante"},
        {DayFlag::NonRiconosciuta, u"Operazione non riconosciuta"},
        {DayFlag::RiposoBreve, u"Riposo inferiore a 11 ore"},
        {DayFlag::InServizio, u"In servizio"},
    };
    QStringList out;
    for (const auto& n : names)
        if (flags & n.flag)
            out << QString::fromUtf16(n.text);
    return out;
}

QString dayFlagsText(quint8 flags) { return dayFlagTexts(flags).join(QStringLiteral(", ")); }

QString italianWeekday(const QDate& date)
{
    static const char16_t* names[7] = {u"Lunedì",  u"Martedì", u"Mercoledì", u"Giovedì",
                                       u"Venerdì", u"Sabato",  u"Domenica"};
    const int d = date.dayOfWeek();
    return d >= 1 && d <= 7 ? QString::fromUtf16(names[d - 1]) : QString();
}

QString dayName(const WorkDay& day)
{
    return day.holiday.isEmpty() ? italianWeekday(day.date)
                                 : italianWeekday(day.date) + QStringLiteral(" (") + day.holiday + u')';
}

QString italianMonth(int month)
{
    static const char16_t* names[12] = {u"Gennaio", u"Febbraio", u"Marzo",     u"Aprile",  u"Maggio",   u"Giugno",
                                        u"Luglio",  u"Agosto",   u"Settembre", u"Ottobre", u"Novembre", u"Dicembre"};
    return month >= 1 && month <= 12 ? QString::fromUtf16(names[month - 1]) : QString();
}

} // namespace orv
