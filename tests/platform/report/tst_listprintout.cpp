// The shared listing: title, monospaced body split over pages, dated footer.
#include "platform/Clock.h"
#include "platform/report/ListPrintout.h"
#include "platform/report/ReportPrinter.h"

#include <QtTest>

using namespace orv;
using orv::report::PreparedReport;

namespace {
// Builds n entries such as "001 ROSSI MARIO", numbered from 1 and zero-padded to three digits; n
// of zero gives an empty list.
QStringList numbered(int n)
{
    QStringList lines;
    for (int i = 1; i <= n; ++i)
        lines << QStringLiteral("%1 ROSSI MARIO").arg(i, 3, 10, QLatin1Char('0'));
    return lines;
}
} // namespace

class TestListPrintout : public QObject {
    Q_OBJECT
private slots:
    void templateAsDesigned()
    {
        report::Report r = ListPrintout::makeTemplate();
        QCOMPARE(r.pages().size(), 1);
        QCOMPARE(r.pages().first().orientation, QPageLayout::Landscape);
        // The template is landscape with a printable area of 277 by 190; the overflow check
        // further down uses the same 190.
        QCOMPARE(r.pages().first().printableSize(), QSizeF(277, 190));
        QCOMPARE(r.findObject("txtTitolo")->text, QString("Riepilogo"));
        QCOMPARE(r.findObject("txtTitolo")->rect, QRectF(2, 1, 273, 5));
        QCOMPARE(r.findObject("txtRiepilogo")->fontFamily, QString("Courier New"));
        QCOMPARE(r.findObject("txtPagina")->text, QString("Stampa eseguita in data [DATE]"));
    }

    void heightsFollowTheLines_data()
    {
        QTest::addColumn<int>("lines");
        QTest::newRow("none") << 0;
        QTest::newRow("one") << 1;
        QTest::newRow("forty") << 40;
    }
    // The body's height is 12.822 per line, passed through report::units, and the MasterData band
    // adds 10 to it, so zero lines still leaves a band of units(10).
    void heightsFollowTheLines()
    {
        QFETCH(int, lines);
        report::Report r = ListPrintout::makeTemplate();
        ListPrintout::fill(r, "Titolo", numbered(lines));
        const double body = r.findObject("txtRiepilogo")->rect.height();
        QVERIFY(qAbs(body - report::units(lines * 12.822)) < 1e-9);
        QVERIFY(qAbs(r.findBand("MasterData")->height - (body + report::units(10))) < 1e-9);
    }

    void hundredLinesSpanPagesWithFooterAfterTheLast()
    {
        // Pins the clock so the footer's [DATE] renders as 09/06/2015, in day/month/year order.
        FixedClock clock(Clock::rome(QDate(2015, 6, 9), QTime(10, 0)));
        const QStringList lines = numbered(100);
        const PreparedReport p = ListPrintout::prepare("ELENCO DIPENDENTI", lines);
        QVERIFY(p.pages.size() >= 2);
        // The body lines gathered from all pages equal the input exactly, so no entry is lost or
        // repeated at a page break.
        QCOMPARE(p.linesOf("txtRiepilogo"), lines);
        QCOMPARE(p.pages.first().find("txtTitolo")->text, QString("ELENCO DIPENDENTI"));
        QCOMPARE(p.linesOf("txtTitolo").size(), 1);
        QCOMPARE(p.linesOf("txtPagina"), QStringList{"Stampa eseguita in data 09/06/2015"});
        const report::PreparedPage& last = p.pages.last();
        QVERIFY(last.find("txtPagina"));
        // The footer sits on the last page, at or below the bottom of that page's last body
        // fragment.
        QVERIFY(last.find("txtPagina")->rect.top() >= last.findAll("txtRiepilogo").last()->rect.bottom());
        // No item on any page may extend past the printable height of 190, allowing 1e-6 for
        // rounding.
        for (const auto& page : p.pages)
            for (const auto& item : page.items)
                QVERIFY(item.rect.bottom() <= 190 + 1e-6);
    }

    void emptyListingHasTitleAndFooterOnly()
    {
        // An empty list still prepares a single page that carries the footer.
        const PreparedReport p = ListPrintout::prepare("Vuoto", {});
        QCOMPARE(p.pages.size(), 1);
        QVERIFY(p.linesOf("txtRiepilogo").isEmpty());
        QVERIFY(p.pages.first().find("txtPagina"));
    }

    void printingTwicePrintsTheSamePages()
    {
        // The printer records each job, so both print calls can be compared; equal page counts
        // show the second run is not affected by the first.
        report::RecordingPrinter printer;
        const QStringList lines = numbered(70);
        ListPrintout::print(nullptr, "Due volte", lines, "Elenco");
        ListPrintout::print(nullptr, "Due volte", lines, "Elenco");
        QCOMPARE(printer.printed.size(), 2);
        QCOMPARE(printer.printed[1].name, QString("Elenco"));
        QCOMPARE(printer.printed[1].pages.size(), printer.printed[0].pages.size());
        QCOMPARE(printer.printed[1].linesOf("txtRiepilogo"), lines);
    }

    void titleAndLinesPrintAsGiven()
    {
        FixedClock clock(Clock::rome(QDate(2015, 6, 9), QTime(10, 0)));
        const QStringList lines{"Consegnare badge [DATE]", "alle [TIME]"};
        // Placeholders in the title and the body are printed literally; only the footer's [DATE]
        // is filled in.
        const PreparedReport p = ListPrintout::prepare("Riepilogo [DATE]", lines);
        QCOMPARE(p.linesOf("txtTitolo"), QStringList{"Riepilogo [DATE]"});
        QCOMPARE(p.linesOf("txtRiepilogo"), lines);
        QCOMPARE(p.linesOf("txtPagina"), QStringList{"Stampa eseguita in data 09/06/2015"});
    }

    void lineBreaksInsideAnEntryStayOnOneLine()
    {
        // Each line-break character becomes one space, so "\r\n" turns into two spaces.
        const PreparedReport p = ListPrintout::prepare("T", {"a\nb", "c\r\nd"});
        QCOMPARE(p.linesOf("txtRiepilogo"), (QStringList{"a b", "c  d"}));
    }
};

QTEST_MAIN(TestListPrintout)
#include "tst_listprintout.moc"
