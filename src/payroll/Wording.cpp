/*
 * Writes the pieces of timecards and corrections as Italian text: spans, absences, day anomalies,
 * weekdays, months and correction deeds. The smaller helpers feed the larger ones: spanText builds
 * each entry of daySpanTexts, which daySpansText joins, and deedText writes both a correction and
 * the deed it revoked inside correctionText. Each list form has a joined form that keeps the same
 * order. No function keeps state beyond its constant name tables.
 */
#include "Wording.h"

#include "archives/Text.h"

namespace orv {

namespace {
// Seconds since the epoch of the day -> its "hh:mm".
QString clockAt(qint64 at) { return clockText(int(at % 86400 / 60)); }
} // namespace

QString spanText(const WorkSpan& span)
{
    // A negative end marks a missing operation and is written "?". clockAt keeps the seconds
    // within the day and turns them into minutes: 30660 seconds past midnight gives 511 minutes,
    // "08:31".
    return (span.from >= 0 ? clockAt(span.from) : QStringLiteral("?")) + u'-' +
           (span.to >= 0 ? clockAt(span.to) : QStringLiteral("?"));
}

QStringList daySpanTexts(const Timecard& card, const WorkDay& day)
{
    QStringList out;
    // A day's spans sit next to each other in card.spans from firstSpan; a spanCount of zero gives
    // an empty list.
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
    // Codes start at 1, so slot c-1 holds code c; codes with zero minutes are left out, and the
    // rest follow code order.
    for (int c = 1; c <= AbsenceCodeCount; ++c)
        if (const int v = m.absent[size_t(c - 1)]; v > 0)
            out << absenceName(c) + u' ' + durationText(v);
    return out;
}

QString absencesText(const PayMinutes& m) { return absenceTexts(m).join(QStringLiteral(", ")); }

QStringList dayFlagTexts(quint8 flags)
{
    // The table's order fixes the order of the text, whatever the flag bits are: both
    // missing-operation flags give "Uscita mancante, Ingresso mancante".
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
    // dayOfWeek runs from 1 (Monday) to 7 (Sunday); an invalid date gives 0 and so an empty
    // string.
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

QString deedText(const CorrectionDeed& d)
{
    switch (d.kind) {
    case CorrectionKind::AddOperation:
        return (d.entry ? QStringLiteral("Aggiunto ingresso alle ") : QStringLiteral("Aggiunta uscita alle ")) +
               clockText(d.minuteOfDay) + (d.nextDay ? QStringLiteral(" del giorno dopo") : QString());
    case CorrectionKind::CancelOperation: {
        QString t;
        // A negative cancelledSecond means the cancelled operation's time is unknown, so only its
        // day is named.
        if (d.cancelledSecond < 0)
            t = QStringLiteral("Annullata un'operazione del ") + formatDate(d.day);
        else
            t = (d.cancelledKind == ClockKind::Entry  ? QStringLiteral("Annullato l'ingresso delle ")
                 : d.cancelledKind == ClockKind::Exit ? QStringLiteral("Annullata l'uscita delle ")
                                                      : QStringLiteral("Annullata l'operazione delle ")) +
                formatTime(QTime::fromMSecsSinceStartOfDay(d.cancelledSecond * 1000));
        if (d.missing)
            t += QStringLiteral(" (non più presente: il file delle presenze è cambiato)");
        return t;
    }
    case CorrectionKind::Absence:
        return absenceName(d.code) + u' ' + durationText(d.minutes);
    case CorrectionKind::Revoke:
        return QStringLiteral("Revocata la correzione n. ") + QString::number(d.target);
    }
    // Reached only for a kind outside the switch, which gives empty text.
    return {};
}

QString correctionText(const CorrectionLine& line)
{
    QString t = deedText(line.deed);
    if (line.revoked)
        t += QStringLiteral(" (") + deedText(*line.revoked) + u')';
    // Added only when the line is listed under a day other than the correction's own; an invalid
    // listedOn adds nothing.
    if (line.listedOn.isValid() && line.listedOn != line.day)
        t += QStringLiteral(" (con effetto sul ") + formatDate(line.listedOn) + u')';
    return t;
}

} // namespace orv
