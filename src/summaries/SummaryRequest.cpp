// The request: its lists and the checks before a summary or an export.
#include "SummaryRules.h"

#include "archives/Text.h"
#include "payroll/Wording.h"
#include "payroll/WorkedHours.h"

#include <QDate>

namespace orv {

// Lists the twelve Italian month names in calendar order, so a combo index plus one is the month
// number.
QStringList summaryMonthItems()
{
    QStringList out;
    for (int m = 1; m <= 12; ++m)
        out << italianMonth(m);
    return out;
}

// Every month offers "01" to "31"; whether the day exists in that month is decided later by
// IsDate.
QStringList summaryDayItems()
{
    QStringList out;
    for (int d = 1; d <= 31; ++d)
        out << QStringLiteral("%1").arg(d, 2, 10, QLatin1Char('0'));
    return out;
}

// Matching trims the text and ignores ASCII case. Any other text returns 0, which buildDate takes
// to mean there is no month.
int summaryMonthNumber(QStringView text)
{
    const QString t = asciiLower(trimmed(text));
    for (int m = 1; m <= 12; ++m)
        if (t == asciiLower(italianMonth(m)))
            return m;
    return 0;
}

// Only exactly two digits after trimming pass, so "07" is accepted while "7" and "32" are refused.
bool isSummaryDayItem(QStringView text)
{
    const QString t = trimmed(text);
    if (t.size() != 2 || !IsStrANumber(t))
        return false;
    const int d = t.toInt();
    return d >= 1 && d <= 31;
}

namespace {

// Starting from so_far keeps any dates already built in the returned check.
RequestCheck refuse(RequestCheck::Kind kind, const QString& text, RequestField focus, const RequestCheck& so_far = {})
{
    RequestCheck r = so_far;
    r.kind = kind;
    r.text = text;
    r.focus = focus;
    return r;
}

// The year and the fiscal code, shared by both requests. The fiscal code names
// a file, so it must be letters and digits only before anything is opened.
bool checkYearAndCode(const QString& anno, const QString& tipologia, RequestCheck& out)
{
    // The year must be exactly four digits. It is checked before the code, so a bad year is
    // reported first.
    if (anno.size() != 4 || !IsStrANumber(anno)) {
        out =
            refuse(RequestCheck::Kind::Warning, QString::fromUtf16(SummaryText::AnnoQuattroCifre), RequestField::Anno);
        return false;
    }
    if (tipologia.size() != 16) {
        out = refuse(RequestCheck::Kind::Warning, QString::fromUtf16(SummaryText::CodFiscSediciCifre),
                     RequestField::Tipologia);
        return false;
    }
    for (QChar c : tipologia)
        if (!((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9'))) {
            out = refuse(RequestCheck::Kind::Warning, QString::fromUtf16(SummaryText::CodFiscCaratteri),
                         RequestField::Tipologia);
            return false;
        }
    return true;
}

// Day "05" with "Marzo" gives "05/03/" followed by the trimmed year. An unknown month name gives
// an empty string.
QString buildDate(QStringView day, QStringView month, QStringView year)
{
    const int m = summaryMonthNumber(month);
    if (m == 0)
        return {};
    return trimmed(day) + u'/' + QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')) + u'/' + trimmed(year);
}

const QString kValida = QStringLiteral("Per poter visualizzare il riepilogo è necessario indicare una data valida.");

} // namespace

RequestCheck checkSummaryRequest(const SummaryRequestInput& in)
{
    RequestCheck r;
    if (!checkYearAndCode(in.anno, in.tipologia, r))
        return r;
    using K = RequestCheck::Kind;
    struct Required {
        const QString* text;
        const char16_t* message;
        RequestField focus;
    };
    const Required required[] = {
        {&in.giornoInizio, u"Attenzione: indicare il giorno di inizio intervallo selezionandolo dall'elenco a cascata.",
         RequestField::GiornoInizio},
        {&in.meseInizio, u"Attenzione: indicare il mese di inizio intervallo selezionandolo dall'elenco a cascata.",
         RequestField::MeseInizio},
        {&in.giornoFine, u"Attenzione: indicare il giorno di fine intervallo selezionandolo dall'elenco a cascata.",
         RequestField::GiornoFine},
        {&in.meseFine, u"Attenzione: indicare il mese di fine intervallo selezionandolo dall'elenco a cascata.",
         RequestField::MeseFine},
    };
    // The fields are checked in this order, so the first empty one is reported and gets the focus.
    // The start and end years are not required here.
    for (const Required& q : required)
        if (trimmed(*q.text).isEmpty())
            return refuse(K::Warning, QString::fromUtf16(q.message), q.focus);

    // From here on, refusals pass r along so the caller also gets the dates already built.
    r.dataInizio = buildDate(in.giornoInizio, in.meseInizio, in.annoInizio);
    if (!IsDate(r.dataInizio))
        return refuse(K::Message,
                      QStringLiteral("Attenzione: la data ") + trimmed(r.dataInizio) +
                          QStringLiteral(" di inizio intervallo non esiste.\n\n") + kValida,
                      RequestField::GiornoInizio, r);
    r.dataFine = buildDate(in.giornoFine, in.meseFine, in.annoFine);
    if (!IsDate(r.dataFine))
        return refuse(K::Message,
                      QStringLiteral("Attenzione: la data ") + trimmed(r.dataFine) +
                          QStringLiteral(" di fine intervallo non esiste.\n\n") + kValida,
                      RequestField::GiornoFine, r);
    // Equal start and end dates pass; only a start after the end is refused.
    if (parseDate(r.dataInizio) > parseDate(r.dataFine))
        return refuse(K::Message,
                      QStringLiteral("Attenzione: la data di fine intervallo (") + trimmed(r.dataFine) +
                          QStringLiteral(") non può essere anteriore a quella di inizio intervallo (") +
                          trimmed(r.dataInizio) +
                          QStringLiteral(").\n\nPer poter visualizzare il riepilogo è necessario indicare un "
                                         "intervallo di tempo valido."),
                      RequestField::None, r);
    return r;
}

// An export needs only a valid year and code. When both pass, the default check is returned.
RequestCheck checkExportRequest(const QString& anno, const QString& tipologia)
{
    RequestCheck r;
    checkYearAndCode(anno, tipologia, r);
    return r;
}

} // namespace orv
