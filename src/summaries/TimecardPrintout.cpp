#include "TimecardPrintout.h"

#include "archives/Text.h"
#include "platform/report/ReportPrinter.h"

namespace orv {

using report::Band;
using report::ReportObject;
using report::ReportPage;

const QColor TimecardPrintout::RestDayFill(0xE4, 0xE4, 0xE4);

namespace {

const QColor SlateGrey(0x70, 0x80, 0x90);
constexpr double Width = 190;     // A4 portrait inside 10 mm margins
constexpr double Printable = 269; // its height above the footer's room
constexpr double TitleMm = 41, ContinuedMm = 11, TotalsMm = 24, SignaturesMm = 30;

// Character columns of the day table (Courier New 7 pt: 128 to a line).
constexpr int DateW = 10, DayW = 9, SpansW = 30, FigureW = 6, MealW = 5;
constexpr int NotesAt = DateW + 1 + DayW + 2 + SpansW + 5 * (1 + FigureW) + 1 + MealW + 2;
constexpr int NotesW = 128 - NotesAt;

ReportObject text(const char* name, QRectF rect, const char* family, double pt, bool bold,
                  Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter, const QString& content = {})
{
    return ReportObject::textBox(name, rect, family, pt, bold, align, content);
}

ReportObject line(const char* name, QRectF rect)
{
    ReportObject o;
    o.name = QString::fromLatin1(name);
    o.kind = ReportObject::Kind::Line;
    o.rect = rect;
    return o;
}

QString cell(const QString& s, int width, bool right = false)
{
    return right ? s.rightJustified(width, u' ', true) : s.leftJustified(width, u' ', true);
}

// Items joined by `sep` into lines of at most `width` characters (an item longer than that is cut).
QStringList wrap(const QStringList& items, const QString& sep, int width)
{
    QStringList out;
    for (const QString& item : items) {
        if (!out.isEmpty() && out.last().size() + sep.size() + item.size() <= width)
            out.last() += sep + item;
        else
            out << item.left(width);
    }
    return out;
}

ReportPage sheet()
{
    ReportPage page;
    page.name = QStringLiteral("Page");
    page.paper = QPageSize::A4;
    page.orientation = QPageLayout::Portrait;
    // The foot of every sheet carries the print date, below the room the bands may fill.
    page.margins = QMarginsF(10, 10, 10, 18);
    ReportObject footer = text(TimecardPrintout::Footer, QRectF(0, Printable + 2, Width, 5), "Verdana", 8, true,
                               Qt::AlignCenter, QStringLiteral("Stampa eseguita in data [DATE]"));
    footer.dateMarkers = true; // the template's own text: the print date
    footer.color = Qt::white;
    footer.fill = SlateGrey;
    page.objects.append(footer);
    return page;
}

QString rightTrimmed(QString s)
{
    while (!s.isEmpty() && s.back() == u' ')
        s.chop(1);
    return s;
}

} // namespace

QString TimecardPrintout::headerLine()
{
    QString s = cell(QStringLiteral("Data"), DateW) + u' ' + cell(QStringLiteral("Giorno"), DayW) +
                QStringLiteral("  ") + cell(QStringLiteral("Orari"), SpansW);
    for (const char* h : {"Ore", "Ord.", "Str.", "Nott.", "Fest."})
        s += u' ' + cell(QString::fromLatin1(h), FigureW, true);
    return s + u' ' + cell(QStringLiteral("Pasti"), MealW, true) + QStringLiteral("  ") + QStringLiteral("Note");
}

QStringList TimecardPrintout::dayLines(const Timecard& card, const WorkDay& d)
{
    const QStringList spans =
        wrap(daySpansText(card, d).split(QStringLiteral("  "), Qt::SkipEmptyParts), QStringLiteral("  "), SpansW);
    QStringList notes;
    if (!d.holiday.isEmpty())
        notes << d.holiday;
    const QString flags = dayFlagsText(d.flags);
    if (!flags.isEmpty())
        notes += flags.split(QStringLiteral(", "));
    notes = wrap(notes, QStringLiteral(", "), NotesW);
    const PayMinutes& m = d.minutes;
    QString first = cell(formatDate(d.date), DateW) + u' ' + cell(italianWeekday(d.date), DayW) + QStringLiteral("  ") +
                    cell(spans.value(0), SpansW);
    for (int v : {m.worked, m.ordinary, m.overtime, m.night, m.festive})
        first += u' ' + cell(dayMinutesText(v), FigureW, true);
    first += u' ' + cell(d.meal ? QStringLiteral("1") : QString(), MealW, true) + QStringLiteral("  ") + notes.value(0);
    QStringList out{rightTrimmed(first)};
    constexpr int SpansAt = DateW + 1 + DayW + 2;
    for (qsizetype i = 1; i < std::max(spans.size(), notes.size()); ++i)
        out << rightTrimmed(QString(SpansAt, u' ') + cell(spans.value(i), SpansW) +
                            QString(NotesAt - SpansAt - SpansW, u' ') + notes.value(i));
    return out;
}

QStringList TimecardPrintout::totalLines(const TimecardTotals& t)
{
    const PayMinutes& m = t.minutes;
    return {QStringLiteral("Giorni lavorati:      %1").arg(t.daysWorked),
            QStringLiteral("Ore lavorate:         %1").arg(minutesText(m.worked)),
            QStringLiteral("Ore ordinarie:        %1").arg(minutesText(m.ordinary)),
            QStringLiteral("Ore straordinarie:    %1").arg(minutesText(m.overtime)),
            QStringLiteral("Ore notturne:         %1").arg(minutesText(m.night)),
            QStringLiteral("Ore festive:          %1").arg(minutesText(m.festive)),
            QStringLiteral("Pasti (giorni):       %1").arg(t.meals),
            QStringLiteral("Giorni con anomalie:  %1").arg(t.anomalyDays)};
}

namespace {

using Heading = TimecardPrintout::Heading;
using P = TimecardPrintout;
constexpr double LineMm = P::LineMm;

// One sheet of a month: its heading or the continued heading, some days, and
// on the month's last sheet its totals and the signatures.
report::PreparedReport sheetOf(const Heading& h, const QString& month, const QString& period, bool first,
                               const QList<QStringList>& days, const QList<bool>& shaded, const TimecardTotals* totals)
{
    report::Report r(QStringLiteral("Cartellino presenze"));
    ReportPage page = sheet();
    ReportObject heads = text(P::Header, QRectF(0, 0, Width, LineMm), "Courier New", 7, true,
                              Qt::AlignLeft | Qt::AlignVCenter, P::headerLine());
    if (first) {
        Band title{QStringLiteral("ReportTitle"), Band::Kind::ReportTitle, TitleMm, false, {}};
        ReportObject t = text(P::Title, QRectF(0, 0, Width, 9), "Verdana", 13, true, Qt::AlignCenter,
                              QStringLiteral("CARTELLINO PRESENZE"));
        t.color = Qt::white;
        t.fill = SlateGrey;
        heads.rect.moveTop(35);
        title.objects = {
            t,
            text(P::Employer, QRectF(0, 11, Width, 5), "Verdana", 9, true, Qt::AlignLeft | Qt::AlignVCenter,
                 h.employer.isEmpty() ? QString() : QStringLiteral("Datore di lavoro: ") + h.employer),
            text(P::Employee, QRectF(0, 16.5, Width, 5), "Verdana", 9, true, Qt::AlignLeft | Qt::AlignVCenter,
                 QStringLiteral("Dipendente: ") + h.employee),
            text(P::FiscalCode, QRectF(0, 22, Width, 5), "Verdana", 9, false, Qt::AlignLeft | Qt::AlignVCenter,
                 QStringLiteral("Codice fiscale: ") + h.codFisc),
            text(P::Period, QRectF(0, 27.5, Width, 5), "Verdana", 9, false, Qt::AlignLeft | Qt::AlignVCenter, period),
            heads,
            line("linIntestazione", QRectF(0, 39.5, Width, 0))};
        page.bands.append(title);
    } else {
        Band title{QStringLiteral("Segue"), Band::Kind::ReportTitle, ContinuedMm, false, {}};
        heads.rect.moveTop(6);
        title.objects = {text(P::Continued, QRectF(0, 0, Width, 5), "Verdana", 9, true,
                              Qt::AlignLeft | Qt::AlignVCenter,
                              QStringLiteral("CARTELLINO PRESENZE - %1 - %2 (segue)").arg(h.employee, month)),
                         heads, line("linIntestazione", QRectF(0, 10.5, Width, 0))};
        page.bands.append(title);
    }
    Band body{QStringLiteral("MasterData"), Band::Kind::MasterData, 2, false, {}};
    double y = 1;
    for (qsizetype i = 0; i < days.size(); ++i) {
        ReportObject d = text(P::Days, QRectF(0, y, Width, days[i].size() * LineMm), "Courier New", 7, false);
        d.setLines(days[i]);
        if (shaded[i])
            d.fill = P::RestDayFill;
        body.objects.append(d);
        y += days[i].size() * LineMm;
    }
    body.setHeight(y + 1);
    page.bands.append(body);
    if (totals) {
        const QStringList lines = P::totalLines(*totals);
        Band sums{QStringLiteral("Totali"), Band::Kind::Footer, TotalsMm, false, {}};
        ReportObject left = text(P::Totals, QRectF(0, 3, Width / 2, 4 * LineMm), "Courier New", 8, true);
        left.setLines(lines.mid(0, 4));
        ReportObject right = text(P::Totals, QRectF(Width / 2, 3, Width / 2, 4 * LineMm), "Courier New", 8, true);
        right.setLines(lines.mid(4));
        sums.objects = {line("linTotali", QRectF(0, 1, Width, 0)), left, right};
        Band signatures{QStringLiteral("Firme"), Band::Kind::Footer, SignaturesMm, false, {}};
        signatures.objects = {line("linFirmaDipendente", QRectF(8, 20, 72, 0)),
                              line("linFirmaDatore", QRectF(110, 20, 72, 0)),
                              text(P::SignEmployee, QRectF(8, 21, 72, 5), "Verdana", 8, false, Qt::AlignCenter,
                                   QStringLiteral("Firma del dipendente")),
                              text(P::SignEmployer, QRectF(110, 21, 72, 5), "Verdana", 8, false, Qt::AlignCenter,
                                   QStringLiteral("Firma del datore di lavoro"))};
        page.bands << sums << signatures;
    }
    r.addPage(page);
    return r.prepare();
}

} // namespace

report::PreparedReport TimecardPrintout::prepare(const TimecardResult& res, const Heading& heading)
{
    report::PreparedReport out;
    out.name = QStringLiteral("Cartellino presenze");
    const Timecard& card = res.card;
    for (const MonthPart& part : monthParts(card)) {
        const WorkDay& firstDay = card.days[size_t(part.firstDay)];
        const WorkDay& lastDay = card.days[size_t(part.firstDay + part.dayCount - 1)];
        const QString month = italianMonth(part.month) + u' ' + QString::number(part.year);
        const QString period = QStringLiteral("Periodo: dal ") + formatDate(firstDay.date) + QStringLiteral(" al ") +
                               formatDate(lastDay.date);
        QList<QStringList> days;
        QList<bool> shaded;
        for (int i = part.firstDay; i < part.firstDay + part.dayCount; ++i) {
            days << dayLines(card, card.days[size_t(i)]);
            shaded << card.days[size_t(i)].restDay();
        }
        // Sheets filled with whole days; the last keeps the totals and the signatures
        // with at least one day of the month above them.
        qsizetype next = 0;
        bool first = true;
        while (true) {
            double room = Printable - (first ? TitleMm : ContinuedMm) - 2;
            qsizetype n = 0;
            while (next + n < days.size() && days[next + n].size() * LineMm <= room + 1e-6) {
                room -= days[next + n].size() * LineMm;
                ++n;
            }
            const bool last = next + n == days.size() && room >= TotalsMm + SignaturesMm - 1e-6;
            if (next + n == days.size() && !last && n > 1)
                --n; // the closing sheet takes the last day along
            const report::PreparedReport s = sheetOf(heading, month, period, first, days.mid(next, n),
                                                     shaded.mid(next, n), last ? &part.totals : nullptr);
            out.pages += s.pages;
            next += n;
            first = false;
            if (last)
                break;
        }
    }
    return out;
}

bool TimecardPrintout::print(QWidget* parent, const TimecardResult& r, const Heading& heading)
{
    return report::printReport(prepare(r, heading), parent);
}

} // namespace orv
