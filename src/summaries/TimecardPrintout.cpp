#include "TimecardPrintout.h"

#include "archives/Text.h"
#include "platform/report/ReportPrinter.h"

namespace orv {

using report::Band;
using report::ReportObject;
using report::ReportPage;

namespace {

const QColor SlateGrey(0x70, 0x80, 0x90);
constexpr double Width = 190; // A4 portrait inside 10 mm margins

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

} // namespace

QString TimecardPrintout::headerLine()
{
    return cell(QStringLiteral("Data"), 10) + u' ' + cell(QStringLiteral("Giorno"), 9) + QStringLiteral("  ") +
           cell(QStringLiteral("Orari"), 37) + u' ' + cell(QStringLiteral("Ore"), 6, true) + u' ' +
           cell(QStringLiteral("Pasti"), 5, true) + QStringLiteral("  ") + QStringLiteral("Anomalie");
}

QStringList TimecardPrintout::dayLines(const Timecard& card)
{
    QStringList out;
    out.reserve(qsizetype(card.days.size()));
    for (const WorkDay& d : card.days)
        out << (cell(formatDate(d.date), 10) + u' ' + cell(italianWeekday(d.date), 9) + QStringLiteral("  ") +
                cell(daySpansText(card, d), 37) + u' ' + cell(d.worked ? workedText(d.worked) : QString(), 6, true) +
                u' ' + cell(d.meals ? QString::number(d.meals) : QString(), 5, true) + QStringLiteral("  ") +
                dayFlagsText(d.flags))
                   .trimmed();
    return out;
}

QStringList TimecardPrintout::totalLines(const TimecardTotals& t)
{
    return {QStringLiteral("Giorni lavorati:      %1").arg(t.daysWorked),
            QStringLiteral("Ore lavorate:         %1 (%2 ore decimali)")
                .arg(workedText(t.worked), QString::number(decimalHours(t.worked), 'f', 2).replace(u'.', u',')),
            QStringLiteral("Pasti:                %1").arg(t.meals),
            QStringLiteral("Giorni con anomalie:  %1").arg(t.anomalyDays)};
}

report::Report TimecardPrintout::makeTemplate()
{
    report::Report r(QStringLiteral("Cartellino presenze"));
    ReportPage page;
    page.name = QStringLiteral("Page");
    page.paper = QPageSize::A4;
    page.orientation = QPageLayout::Portrait;
    // The foot of every sheet carries the print date, below the room the bands may fill.
    page.margins = QMarginsF(10, 10, 10, 18);
    ReportObject footer = text(Footer, QRectF(0, 269 + 2, Width, 5), "Verdana", 8, true, Qt::AlignCenter,
                               QStringLiteral("Stampa eseguita in data [DATE]"));
    footer.dateMarkers = true; // the template's own text: the print date
    footer.color = Qt::white;
    footer.fill = SlateGrey;
    page.objects.append(footer);

    Band title{QStringLiteral("ReportTitle"), Band::Kind::ReportTitle, 36, false, {}};
    ReportObject t = text(Title, QRectF(0, 0, Width, 9), "Verdana", 13, true, Qt::AlignCenter,
                          QStringLiteral("CARTELLINO PRESENZE"));
    t.color = Qt::white;
    t.fill = SlateGrey;
    title.objects = {
        t,
        text(Employee, QRectF(0, 12, Width, 5), "Verdana", 9, true),
        text(FiscalCode, QRectF(0, 17.5, Width, 5), "Verdana", 9, false),
        text(Period, QRectF(0, 23, Width, 5), "Verdana", 9, false),
        text(Header, QRectF(0, 30, Width, 4), "Courier New", 8, true, Qt::AlignLeft | Qt::AlignVCenter, headerLine()),
        line("linIntestazione", QRectF(0, 34.5, Width, 0))};

    Band days{QStringLiteral("MasterData"), Band::Kind::MasterData, 2, true, {}};
    days.objects.append(text(Days, QRectF(0, 1, Width, 0), "Courier New", 8, false));

    Band totals{QStringLiteral("Totali"), Band::Kind::Footer, 26, false, {}};
    totals.objects = {line("linTotali", QRectF(0, 1, Width, 0)),
                      text(Totals, QRectF(0, 3, Width, 18), "Courier New", 8, true)};

    Band signatures{QStringLiteral("Firme"), Band::Kind::Footer, 34, false, {}};
    signatures.objects = {line("linFirmaDipendente", QRectF(8, 24, 72, 0)),
                          line("linFirmaDatore", QRectF(110, 24, 72, 0)),
                          text(SignEmployee, QRectF(8, 25, 72, 5), "Verdana", 8, false, Qt::AlignCenter,
                               QStringLiteral("Firma del dipendente")),
                          text(SignEmployer, QRectF(110, 25, 72, 5), "Verdana", 8, false, Qt::AlignCenter,
                               QStringLiteral("Firma del datore di lavoro"))};

    page.bands = {title, days, totals, signatures};
    r.addPage(page);
    return r;
}

report::PreparedReport TimecardPrintout::prepare(const TimecardResult& res, const QString& employee,
                                                 const QString& codFisc)
{
    report::Report r = makeTemplate();
    r.findObject(QString::fromLatin1(Employee))->text = QStringLiteral("Dipendente: ") + employee;
    r.findObject(QString::fromLatin1(FiscalCode))->text = QStringLiteral("Codice fiscale: ") + codFisc;
    r.findObject(QString::fromLatin1(Period))->text = QStringLiteral("Periodo: dal ") + formatDate(res.card.start) +
                                                      QStringLiteral(" al ") + formatDate(res.card.end);
    const QStringList lines = dayLines(res.card);
    ReportObject* body = r.findObject(QString::fromLatin1(Days));
    body->setLines(lines);
    body->setHeight(lines.size() * LineMm);
    r.findBand(QStringLiteral("MasterData"))->setHeight(body->rect.height() + 2);
    r.findObject(QString::fromLatin1(Totals))->setLines(totalLines(res.card.totals));
    return r.prepare();
}

bool TimecardPrintout::print(QWidget* parent, const TimecardResult& r, const QString& employee, const QString& codFisc)
{
    return report::printReport(prepare(r, employee, codFisc), parent);
}

} // namespace orv
