/*
 * Builds the listing template, puts the title and lines into it, lays it out and passes the result
 * on for printing. prepare() runs makeTemplate(), fill() and Report::prepare() in that order on a
 * fresh Report each time, so nothing from one printout carries into the next. Of the three bands,
 * only the master band may continue on later sheets.
 */
#include "ListPrintout.h"

#include "platform/report/ReportPrinter.h"

namespace orv {

using report::Band;
using report::ReportObject;
using report::ReportPage;
using report::units;

namespace {

const QColor SlateGrey(0x70, 0x80, 0x90);

// White on slate grey, as the title and the footer print.
ReportObject onSlate(ReportObject o)
{
    o.color = Qt::white;
    o.fill = SlateGrey;
    return o;
}

} // namespace

report::Report ListPrintout::makeTemplate()
{
    report::Report r(QStringLiteral("frxReport"));
    ReportPage page;
    page.name = QStringLiteral("Page");
    page.paper = QPageSize::A4;
    page.orientation = QPageLayout::Landscape;
    page.margins = QMarginsF(10, 10, 10, 10);

    Band title{QStringLiteral("ReportTitle"), Band::Kind::ReportTitle, 8, false, {}};
    title.objects.append(onSlate(ReportObject::textBox(Title, QRectF(2, 1, 273, 5), "Verdana", 9, true, Qt::AlignCenter,
                                                       QStringLiteral("Riepilogo"))));

    // The 28 mm band and 27 mm body are only the designed sizes; fill() replaces both from the
    // number of lines.
    Band master{QString::fromLatin1(MasterBand), Band::Kind::MasterData, 28, true, {}};
    master.objects.append(ReportObject::textBox(Body, QRectF(3, 0, 273, 27), "Courier New", 8, false));

    Band footer{QStringLiteral("Footer"), Band::Kind::Footer, 8, false, {}};
    footer.objects.append(
        onSlate(ReportObject::textBox(Footer, QRectF(3, 2, 272, 5), "Verdana", 8, true, Qt::AlignCenter,
                                      QStringLiteral("Stampa eseguita in data [DATE]"))));
    // Only the footer has date markers, so only its [DATE] is replaced; a title or line holding
    // [DATE] prints as given.
    footer.objects.last().dateMarkers = true;

    page.bands = {title, master, footer};
    r.addPage(page);
    return r;
}

void ListPrintout::fill(report::Report& r, const QString& title, const QStringList& lines)
{
    if (ReportObject* t = r.findObject(QString::fromLatin1(Title)))
        t->text = title;
    ReportObject* body = r.findObject(QString::fromLatin1(Body));
    if (!body)
        return;
    // One entry, one printed line: a stray line break would shift every slot below it.
    QStringList clean = lines;
    for (QString& line : clean)
        if (line.contains(QLatin1Char('\n')) || line.contains(QLatin1Char('\r')))
            line.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    body->setLines(clean); // replaces whatever an earlier fill left
    // Each line gets one slot of LineUnits. For example, 10 lines give 128.22 units, about 33.9
    // mm, so each slot is about 3.39 mm; an empty list gives a body of zero height.
    body->setHeight(units(lines.size() * LineUnits));
    // Adds about 2.65 mm (10 units) below the body. Without this the band would stay 28 mm, so a
    // longer body would not be split across sheets and the footer would be placed over it.
    if (Band* band = r.findBand(QString::fromLatin1(MasterBand)))
        band->setHeight(body->rect.height() + units(BandExtraUnits));
}

report::PreparedReport ListPrintout::prepare(const QString& title, const QStringList& lines, const QString& document)
{
    report::Report r = makeTemplate();
    fill(r, title, lines);
    report::PreparedReport prepared = r.prepare();
    // With no document name the prepared report keeps the template's name, frxReport.
    if (!document.isEmpty())
        prepared.name = document;
    return prepared;
}

bool ListPrintout::print(QWidget* parent, const QString& title, const QStringList& lines, const QString& document)
{
    return report::printReport(prepare(title, lines, document), parent);
}

} // namespace orv
