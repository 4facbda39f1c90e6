// The report engine: templates by name, layout into sheets, band splitting,
// clipping and PDF output.
#include "platform/report/Report.h"
#include "platform/report/ReportPrinter.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace orv::report;

namespace {

// Each object gets Courier New at 8 pt, so positions and rendering do not depend on a default
// font.
ReportObject box(const QString& name, QRectF rect, const QString& text = {})
{
    ReportObject o;
    o.name = name;
    o.rect = rect;
    o.text = text;
    o.fontFamily = QStringLiteral("Courier New");
    o.pointSize = 8;
    return o;
}

// A title band, a splittable body of `lines` lines of `pitch` mm, a footer.
Report listing(int lines, double pitch = 4.0, QPageLayout::Orientation o = QPageLayout::Portrait)
{
    // Layout in mm: a 10 mm title, a master band of lines*pitch+2 mm, then an 8 mm footer. Object
    // rectangles are relative to the top of their band.
    Report r(QStringLiteral("test"));
    ReportPage page;
    page.name = QStringLiteral("Page");
    page.orientation = o;
    Band title{QStringLiteral("Title"), Band::Kind::ReportTitle, 10, false, {box("head", {0, 1, 100, 8}, "Head")}};
    QStringList body;
    for (int i = 1; i <= lines; ++i)
        body << QStringLiteral("line %1").arg(i);
    ReportObject text = box("body", {5, 0, 150, lines * pitch});
    text.setLines(body);
    // The fourth field, allowSplit, is true, so layout may carry the body's lines over several
    // sheets.
    Band master{QStringLiteral("Master"), Band::Kind::MasterData, lines * pitch + 2, true, {text}};
    Band footer{QStringLiteral("Foot"),
                Band::Kind::Footer,
                8,
                false,
                {box("foot", {0, 1, 100, 6}, "Printed on [DATE] at [TIME]")}};
    // Only this object has dateMarkers set, so only its [DATE] and [TIME] are filled at prepare
    // time.
    footer.objects.first().dateMarkers = true;
    page.bands = {title, master, footer};
    r.addPage(page);
    return r;
}

double bottomOf(const ReportObject* o) { return o->rect.bottom(); }

} // namespace

class TestReport : public QObject {
    Q_OBJECT
private slots:
    void findsObjectsAndBandsByName()
    {
        Report r = listing(3);
        QVERIFY(r.findObject("body"));
        QVERIFY(r.findObject("foot"));
        QVERIFY(!r.findObject("nothing"));
        QVERIFY(r.findBand("Master"));
        QVERIFY(!r.findBand("body"));
        // findObject returns a pointer into the template, so an edit shows up in the next prepare.
        r.findObject("head")->text = QStringLiteral("Changed");
        QCOMPARE(r.prepare(QDateTime::currentDateTime()).pages.first().find("head")->text, QString("Changed"));
    }

    void prepareRebuildsFromTheTemplate()
    {
        Report r = listing(3);
        // A leap day and single-digit hour, minute and second test the zero-padded dd/MM/yyyy
        // hh:mm:ss form.
        const QDateTime now(QDate(2024, 2, 29), QTime(7, 5, 9));
        const PreparedReport first = r.prepare(now);
        // Preparing twice must give the same pages and lines, so prepare neither uses up nor
        // changes the template.
        const PreparedReport second = r.prepare(now);
        QCOMPARE(second.pages.size(), first.pages.size());
        QCOMPARE(second.linesOf("body"), first.linesOf("body"));
        QCOMPARE(second.pages.last().items.size(), first.pages.last().items.size());
        QCOMPARE(first.pages.first().find("foot")->text, QString("Printed on 29/02/2024 at 07:05:09"));
        // the template keeps its placeholder for the next print
        QCOMPARE(r.findObject("foot")->text, QString("Printed on [DATE] at [TIME]"));
    }

    void markersFilledOnlyInTheTemplatesOwnTexts_data()
    {
        QTest::addColumn<QString>("object");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("printed");
        // clang-format off
        QTest::newRow("footer of the template") << "foot" << "Printed on [DATE] at [TIME]"
                                                << "Printed on 29/02/2024 at 07:05:09";
        // head and body do not have dateMarkers set, so markers that a caller writes into them are
        // printed as written.
        QTest::newRow("title set by a caller") << "head" << "Badge [DATE]" << "Badge [DATE]";
        QTest::newRow("listed lines") << "body" << "one [TIME]\ntwo [DATE]" << "one [TIME]\ntwo [DATE]";
        // clang-format on
    }
    void markersFilledOnlyInTheTemplatesOwnTexts()
    {
        QFETCH(QString, object);
        QFETCH(QString, text);
        QFETCH(QString, printed);
        Report r = listing(2);
        r.findObject(object)->text = text;
        const PreparedReport p = r.prepare(QDateTime(QDate(2024, 2, 29), QTime(7, 5, 9)));
        QCOMPARE(p.linesOf(object).join(QLatin1Char('\n')), printed);
    }

    void shortListingFitsOnePage()
    {
        const PreparedReport p = listing(5).prepare(QDateTime::currentDateTime());
        QCOMPARE(p.pages.size(), 1);
        const PreparedPage& page = p.pages.first();
        QCOMPARE(page.find("head")->rect, QRectF(0, 1, 100, 8));
        // The body starts under the 10 mm title and is 5 × 4 = 20 mm tall.
        QCOMPARE(page.find("body")->rect, QRectF(5, 10, 150, 20));
        // Worked example: 10 mm title + 22 mm master band (20 + 2) + the footer object's 1 mm
        // offset = 33 mm.
        QCOMPARE(page.find("foot")->rect.top(), 10 + 22 + 1.0);
    }

    void tallBandContinuesOnNextPagesWithFooterAfterLastLine_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<double>("pitch");
        QTest::addColumn<int>("orientation");
        QTest::newRow("100 lines portrait") << 100 << 4.0 << int(QPageLayout::Portrait);
        // A landscape page is shorter, and a pitch of 3.39 does not divide the space evenly.
        QTest::newRow("100 lines landscape") << 100 << 3.39 << int(QPageLayout::Landscape);
        QTest::newRow("uneven pitch") << 251 << 3.7 << int(QPageLayout::Portrait);
        // 69 lines of 4 mm make 276 mm, which tests a split that lands near the bottom of a sheet.
        QTest::newRow("exactly one page of body") << 69 << 4.0 << int(QPageLayout::Portrait);
    }
    void tallBandContinuesOnNextPagesWithFooterAfterLastLine()
    {
        QFETCH(int, lines);
        QFETCH(double, pitch);
        QFETCH(int, orientation);
        const PreparedReport p =
            listing(lines, pitch, QPageLayout::Orientation(orientation)).prepare(QDateTime::currentDateTime());
        QVERIFY(p.pages.size() > 1);
        QStringList expected;
        for (int i = 1; i <= lines; ++i)
            expected << QStringLiteral("line %1").arg(i);
        // linesOf joins the body pieces from every sheet, so this proves order and completeness in
        // one check.
        QCOMPARE(p.linesOf("body"), expected); // in order, none lost, none twice

        // Every sheet is checked against the first sheet's printable height, because all sheets
        // share one page setup.
        const double bottom = p.pages.first().printableSize().height();
        for (const PreparedPage& page : p.pages) {
            for (const ReportObject& it : page.items) {
                // A 1e-6 tolerance absorbs floating-point sums of pitches such as 3.39.
                QVERIFY2(it.rect.bottom() <= bottom + 1e-6, qPrintable(it.name));
                QVERIFY(it.rect.top() >= -1e-6);
                if (it.name == "body") // every slot keeps its pitch
                    QVERIFY(qAbs(it.linePitch() - pitch) < 1e-6);
            }
        }
        QVERIFY(p.pages.first().find("head"));
        for (int i = 1; i < p.pages.size(); ++i)
            QVERIFY(!p.pages[i].find("head")); // the title is printed once
        for (int i = 0; i + 1 < p.pages.size(); ++i)
            QVERIFY(!p.pages[i].find("foot"));
        const PreparedPage& last = p.pages.last();
        QVERIFY(last.find("foot"));
        const QList<const ReportObject*> bodies = last.findAll("body");
        // The last sheet may hold no body piece if only the footer spilled onto it.
        if (!bodies.isEmpty())
            QVERIFY(last.find("foot")->rect.top() >= bottomOf(bodies.last()));
    }

    void bandThatDoesNotFitStartsANewPage()
    {
        Report r = listing(10);
        Band& master = r.pages().first().bands[1];
        master.allowSplit = false;
        // The band cannot fit on sheet 1 and may not split, so it moves whole to the top of sheet
        // 2. 270 + 8 mm leaves no room for the footer there, so the footer goes to sheet 3 at its
        // 1 mm offset.
        master.height = 270; // more than the 267 mm left after the title
        // At 260 mm the object stays inside its 270 mm band.
        master.objects.first().setHeight(260);
        const PreparedReport p = r.prepare(QDateTime::currentDateTime());
        QCOMPARE(p.pages.size(), 3); // title; whole band; footer
        QCOMPARE(p.pages[1].find("body")->rect.top(), 0.0);
        QCOMPARE(p.pages[2].find("foot")->rect.top(), 1.0);
    }

    void emptyBodyLeavesTitleAndFooter()
    {
        Report r = listing(0);
        const PreparedReport p = r.prepare(QDateTime::currentDateTime());
        QCOMPARE(p.pages.size(), 1);
        // With zero lines the master band is just 2 mm tall and holds no lines, yet title and
        // footer still print on one sheet.
        QVERIFY(p.linesOf("body").isEmpty());
        QVERIFY(p.pages.first().find("foot"));
    }

    void longTextIsClippedNotWrapped()
    {
        PreparedPage page;
        page.margins = QMarginsF(0, 0, 0, 0);
        // 200 W characters at 10 pt are far wider than the 40 mm box.
        ReportObject o = box("long", {10, 10, 40, 6}, QString(200, QLatin1Char('W')));
        o.pointSize = 10;
        o.alignment = Qt::AlignLeft | Qt::AlignVCenter;
        page.items.append(o);
        // At 8 pixels per mm, each mm rectangle becomes a pixel rectangle, trimmed to the image.
        const double dpmm = 8;
        const QImage img = renderImage(page, dpmm);
        auto inkIn = [&](QRectF mm) {
            const QRect px = QRectF(mm.topLeft() * dpmm, mm.size() * dpmm).toAlignedRect() & img.rect();
            for (int y = px.top(); y <= px.bottom(); ++y)
                for (int x = px.left(); x <= px.right(); ++x)
                    if (qGray(img.pixel(x, y)) < 128)
                        return true;
            return false;
        };
        QVERIFY(inkIn({10, 10, 40, 6}));      // the text is there
        // The check starts 0.5 mm past the box's 50 mm right edge, leaving room for antialiased
        // edge pixels.
        QVERIFY(!inkIn({50.5, 0, 150, 297})); // nothing right of the box
        // The box ends at 16 mm, so ink below 16.5 mm would mean the text wrapped.
        QVERIFY(!inkIn({0, 16.5, 210, 100})); // and no second line below it
    }

    void pdfCarriesTheText()
    {
        if (QStandardPaths::findExecutable("pdftotext").isEmpty())
            QSKIP("pdftotext is not installed");
        QTemporaryDir dir;
        const QString pdf = dir.filePath("out.pdf");
        const PreparedReport p = listing(100).prepare(QDateTime(QDate(2023, 12, 31), QTime(23, 59, 0)));
        // printer.pdfPath is where the PDF is written and printer.printed records each print call.
        // printReport is called with no parent window.
        RecordingPrinter printer;
        printer.pdfPath = pdf;
        QVERIFY(printReport(p, nullptr));
        QCOMPARE(printer.printed.size(), 1);
        QProcess proc;
        proc.start("pdftotext", {"-layout", pdf, "-"});
        QVERIFY(proc.waitForFinished(30000));
        const QString text = QString::fromUtf8(proc.readAllStandardOutput());
        QVERIFY(text.contains("line 1\n") || text.contains("line 1 "));
        QVERIFY(text.contains("line 100"));
        QVERIFY(text.contains("Printed on 31/12/2023 at 23:59:00"));
        // pdftotext ends each page with a form feed, so the count equals the number of sheets.
        QCOMPARE(text.count(QChar('\f')), p.pages.size());
        // The footer must come after the last listed line.
        QVERIFY(text.indexOf("line 100") < text.indexOf("Printed on"));
    }

    // Every family a report names, plain and bold: the PDF's text holds the
    // letters as typed, so a search for "fiscale" finds the fiscal code's caption.
    void pdfTextKeepsLetterPairs_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<bool>("bold");
        // Four families, each plain and bold, give eight rows.
        for (const char* family : {"Arial", "Verdana", "Tahoma", "Courier New"})
            for (bool bold : {false, true})
                QTest::newRow(qPrintable(QStringLiteral("%1%2").arg(family, bold ? " bold" : ""))) << family << bold;
    }
    void pdfTextKeepsLetterPairs()
    {
        if (QStandardPaths::findExecutable("pdftotext").isEmpty())
            QSKIP("pdftotext is not installed");
        QFETCH(QString, family);
        QFETCH(bool, bold);
        // These words contain fi, ff, ffi, fl and ffl, pairs a font may draw as ligatures. The
        // extracted text must still match what was typed.
        const QString words = QStringLiteral("Codice fiscale, uffici, afflusso, flessibile, efficace");
        Report r(QStringLiteral("ligatures"));
        ReportPage page;
        ReportObject o = box("words", {0, 1, 180, 8}, words);
        o.fontFamily = family;
        o.pointSize = 12;
        o.bold = bold;
        page.bands = {Band{QStringLiteral("Title"), Band::Kind::ReportTitle, 10, false, {o}}};
        r.addPage(page);
        QTemporaryDir dir;
        RecordingPrinter printer;
        printer.pdfPath = dir.filePath("out.pdf");
        QVERIFY(printReport(r.prepare(QDateTime(QDate(2025, 3, 1), QTime(9, 0))), nullptr));
        QProcess proc;
        proc.start("pdftotext", {printer.pdfPath, "-"});
        QVERIFY(proc.waitForFinished(30000));
        const QString text = QString::fromUtf8(proc.readAllStandardOutput());
        QVERIFY2(text.contains(words), qPrintable(text));
    }

    void cancelledDialogPrintsNothing()
    {
        RecordingPrinter printer;
        // accept = false acts like a cancelled dialog. printReport returns false, but the attempt
        // is still recorded once.
        printer.accept = false;
        QVERIFY(!printReport(listing(1), nullptr));
        QCOMPARE(printer.printed.size(), 1);
    }
};

QTEST_MAIN(TestReport)
#include "tst_report.moc"
