// The printed card: 24 rows from the screen texts, title and dated footer.
#include "platform/report/ReportPrinter.h"
#include "registry/SchedaReport.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace orv;

namespace {
QString fullText(Emp::Field f)
{
    // clang-format off
    static const QHash<int, QString> v = {
        {Emp::Cognome, " ROSSI "}, {Emp::Nome, "Mario"}, {Emp::CodFisc, "RSSMRA80A01H501U"},
        {Emp::Sesso, "M"}, {Emp::DataNasc, "01/01/1980"}, {Emp::ComuneNasc, "Roma"}, {Emp::ProvNasc, "RM"},
        {Emp::Iva, "12345678903"}, {Emp::Indirizzo, "Via Appia 1"}, {Emp::Cap, "00100"},
        {Emp::ComuneRes, "Latina"}, {Emp::ProvRes, "LT"}, {Emp::Stato, "Coniugato"},
        {Emp::Recapito, "333 1234567"}, {Emp::TelCasa, "06 1234"}, {Emp::TelCel, "333 1234567"},
        {Emp::TelUff, "06 9876"}, {Emp::Fax, "06 5555"}, {Emp::Email, "mario@example.it"},
        {Emp::Qualifiche, "Diploma"}, {Emp::Iban, "IT60X0542811101000000123456"},
        {Emp::Intestatario, "Mario Rossi"}, {Emp::Carta, "4111111111111111"}, {Emp::ScadeCarta, "12/2030"},
        {Emp::TipoDoc, "Carta d'identità"}, {Emp::NumDoc, "AB123"}, {Emp::DataSca, "01/01/2030"},
        {Emp::Contratto, "Indeterminato"}, {Emp::Compensi, "1500"}, {Emp::Assunzione, "01/03/2014"},
        {Emp::Scadenza, "01/03/2030"}, {Emp::Password, "20140301093005"}, {Emp::Ufficio, "Contabilità"},
        {Emp::Mansioni, "Impiegato"}, {Emp::Note, "nessuna"}, {Emp::Banca, "NON STAMPATA"},
        {Emp::Familiari, "NON STAMPATO"}};
    // clang-format on
    return v.value(f);
}
QString emptyText(Emp::Field) { return {}; }
} // namespace

class TestScheda : public QObject {
    Q_OBJECT
private slots:
    void rowsOfAnEmptyCardKeepTheirSeparators()
    {
        // An empty text for every field shows which fixed separators stay when there is nothing to
        // put between them.
        const QList<SchedaRow> rows = Scheda::rows(emptyText);
        // The card always has 24 rows, whatever the texts hold. The first row is the name row and
        // the last is the notes row.
        QCOMPARE(rows.size(), 24);
        QCOMPARE(rows[0].label, QString("Cognome e nome:"));
        QCOMPARE(rows[23].label, QString("Note:"));
        // With both names empty the blank that joins them stays, so the name row is one space and
        // not an empty string.
        QCOMPARE(rows[0].value, QString(" "));
        QCOMPARE(rows[2].value, QString(" "));
        // Row 4 joins sex and marital status. Its caption and the two blanks before it remain even
        // when both values are missing.
        QCOMPARE(rows[3].value, QString("  Stato civile: "));
        QCOMPARE(rows[6].value, QString(" "));
        // Rows 16 to 19 join several fields with fixed captions. Each caption stays in its place,
        // and the full card below fills the gaps between them.
        QCOMPARE(rows[15].value, QString("N.   Scadenza: "));
        QCOMPARE(rows[16].value, QString("  -  Intestatario C/C: "));
        QCOMPARE(rows[17].value, QString("Tipo:   N.   Scadenza: "));
        QCOMPARE(rows[18].value, QString("  Assunzione:   Scadenza: "));
        // Row 8, the password row, has no separator at all, so an empty password gives a null
        // string.
        QCOMPARE(rows[7].value, QString());
    }

    void rowsOfAFullCard()
    {
        // Every field here is filled. The surname has blanks on both sides, and Banca and
        // Familiari hold marker texts.
        const QList<SchedaRow> rows = Scheda::rows(fullText);
        // Only the values are compared here, since the labels are checked on the empty card. The
        // first expected value shows that " ROSSI " is trimmed before it is joined to the name.
        QStringList values;
        for (const SchedaRow& r : rows)
            values << r.value;
        // clang-format off
        const QStringList expected = {
            "ROSSI Mario", "01/01/1980", "Roma RM", "M  Stato civile: Coniugato", "333 1234567", "Via Appia 1",
            "Latina LT", "20140301093005", "06 1234", "06 9876", "333 1234567", "06 5555", "mario@example.it",
            "RSSMRA80A01H501U", "12345678903", "N. 4111111111111111  Scadenza: 12/2030",
            "IT60X0542811101000000123456  -  Intestatario C/C: Mario Rossi",
            "Tipo: Carta d'identità  N. AB123  Scadenza: 01/01/2030",
            "Indeterminato  Assunzione: 01/03/2014  Scadenza: 01/03/2030", "1500", "Contabilità", "Impiegato",
            "Diploma", "nessuna"};
        // clang-format on
        QCOMPARE(values, expected);
        // The Banca and Familiari markers must appear in no row. All 24 values are joined so that
        // a single search covers them.
        QVERIFY(!values.join('|').contains("NON STAMPAT"));
    }

    void preparedSheetHasTitleRowsAndFooter()
    {
        // The template is built first and then filled with the rows and a moment. The same moment
        // is passed to prepare, and the footer prints it as day/month/year and 24-hour time.
        report::Report r = Scheda::makeTemplate();
        const QDateTime now(QDate(2014, 3, 1), QTime(9, 30, 5));
        Scheda::fill(r, Scheda::rows(fullText), now);
        const report::PreparedReport p = r.prepare(now);
        // Title, logo, all 24 rows and the footer fit on one portrait A4 page.
        QCOMPARE(p.pages.size(), 1);
        const report::PreparedPage& page = p.pages.first();
        QCOMPARE(page.orientation, QPageLayout::Portrait);
        QCOMPARE(page.paper, QPageSize::A4);
        QCOMPARE(page.find("txtTitolo")->text, QString("SCHEDA INFORMATIVA DEL DIPENDENTE"));
        QCOMPARE(page.find("txtCalce")->text, QString("Stampa eseguita in data 01/03/2014 alle ore 09:30:05"));
        QVERIFY(page.find("imgLogo"));
        for (int n = 1; n <= 24; ++n) {
            const auto* label = page.find(Scheda::labelObject(n));
            const auto* value = page.find(Scheda::valueObject(n));
            QVERIFY(label && value);
            // Rows are 10 units apart, starting at 24. Row 1 has top (2.4 + 0) * 10 = 24 and row
            // 24 has top (2.4 + 23) * 10 = 254. Each value sits on its label's line and is 128
            // wide.
            QCOMPARE(label->rect.top(), (2.4 + (n - 1)) * 10);
            QCOMPARE(value->rect.top(), label->rect.top());
            QCOMPARE(value->rect.width(), 128.0);
        }
        // Row 8 is the password row, so its value is the 14-digit password of the full card.
        QCOMPARE(page.find("titCampo08")->text, QString("Password di accesso:"));
        QCOMPARE(page.find("txtCampo08")->text, QString("20140301093005"));
    }

    // A badge reader reads the password off the printed card: the barcode
    // read back from the sheet as printed equals the digits beside it.
    void barcodeReadsBackAsThePassword()
    {
        // This check needs the external zbarimg reader. Without it the test is skipped, not
        // failed.
        if (QStandardPaths::findExecutable("zbarimg").isEmpty())
            QSKIP("zbarimg (zbar-tools) is not installed");
        report::Report r = Scheda::makeTemplate();
        const QDateTime now(QDate(2014, 3, 1), QTime(9, 30, 5));
        Scheda::fill(r, Scheda::rows(fullText), now);
        const report::PreparedPage page = r.prepare(now).pages.first();
        const auto* code = page.find("imgCodice");
        // With a 14-digit password, fill must have produced a barcode image.
        QVERIFY(code && !code->image.isNull());
        // The barcode must end above the value of the row after the password row, so it does not
        // run into the next line of the card.
        QVERIFY(code->rect.bottom() < page.find(Scheda::valueObject(Scheda::PasswordRow + 1))->rect.top());
        QTemporaryDir dir;
        const QString png = dir.filePath("scheda.png");
        QVERIFY(report::renderImage(page, 8).save(png)); // 8 dots per mm: a 200 dpi print
        QProcess zbar;
        // --raw prints only the decoded data, and -Scode128.enable turns on Code 128 decoding, so
        // standard output holds just the barcode's content.
        zbar.start("zbarimg", {"--quiet", "--raw", "-Scode128.enable", png});
        QVERIFY(zbar.waitForFinished(30000));
        QCOMPARE(QString::fromLatin1(zbar.readAllStandardOutput()).trimmed(), QString("20140301093005"));
    }

    void noBarcodeForAPasswordThatIsNot14Digits()
    {
        // The password is 13 digits, one short. Every other field is as on the full card.
        const auto text = [](Emp::Field f) {
            return f == Emp::Password ? QStringLiteral("2014030109300") : fullText(f);
        };
        report::Report r = Scheda::makeTemplate();
        Scheda::fill(r, Scheda::rows(text), QDateTime(QDate(2014, 3, 1), QTime(9, 30, 5)));
        // This is checked on the filled template without calling prepare: a 13-digit password
        // leaves the barcode image null.
        QVERIFY(r.findObject("imgCodice")->image.isNull());
    }

    // Each label's text starts inside its teal box, not on its left edge.
    void labelsHaveRoomInsideTheirBoxes()
    {
        report::Report r = Scheda::makeTemplate();
        const QDateTime now(QDate(2014, 3, 1), QTime(9, 30, 5));
        Scheda::fill(r, Scheda::rows(fullText), now);
        const report::PreparedPage page = r.prepare(now).pages.first();
        const double scale = 10; // dots per mm
        const QImage sheet = report::renderImage(page, scale);
        const QColor teal(0x00, 0x80, 0x80);
        // Rows 1, 13 and 24 sample the top, middle and bottom of the sheet.
        for (int n : {1, 13, 24}) {
            const auto* label = page.find(Scheda::labelObject(n));
            // Object rectangles are measured from the page margins, so the margins are added to
            // get coordinates on the rendered sheet.
            const QRectF box = label->rect.translated(page.margins.left(), page.margins.top());
            // The first millimetre inside the box holds nothing but the fill.
            const int y0 = int(box.top() * scale) + 2, y1 = int(box.bottom() * scale) - 2;
            // Two pixels are skipped inside each edge. x runs up to 1 mm past the box's left edge,
            // which at 10 dots per mm is columns left+2 to left+9, across every pixel row between
            // the top and bottom insets.
            for (int x = int(box.left() * scale) + 2; x < int((box.left() + 1.0) * scale); ++x)
                for (int y = y0; y < y1; ++y)
                    QVERIFY2(sheet.pixelColor(x, y) == teal,
                             qPrintable(QStringLiteral("row %1 at %2,%3").arg(n).arg(x).arg(y)));
        }
    }

    void pdfShowsTheSheet()
    {
        // This check needs the external pdftotext tool. Without it the test is skipped.
        if (QStandardPaths::findExecutable("pdftotext").isEmpty())
            QSKIP("pdftotext is not installed");
        QTemporaryDir dir;
        report::Report r = Scheda::makeTemplate();
        const QDateTime now(QDate(2014, 3, 1), QTime(9, 30, 5));
        Scheda::fill(r, Scheda::rows(fullText), now);
        // The PDF is read back from printer.pdfPath once printReport returns, so the print must
        // end up in that file.
        report::RecordingPrinter printer;
        printer.pdfPath = dir.filePath("scheda.pdf");
        QVERIFY(report::printReport(r.prepare(now), nullptr));
        QProcess proc;
        // -layout keeps each text in its place on the page, and "-" sends the text to standard
        // output.
        proc.start("pdftotext", {"-layout", printer.pdfPath, "-"});
        QVERIFY(proc.waitForFinished(30000));
        const QString text = QString::fromUtf8(proc.readAllStandardOutput());
        for (const char* s : {"SCHEDA INFORMATIVA DEL DIPENDENTE", "Cognome e nome:", "ROSSI Mario",
                              "Password di accesso:", "20140301093005", "Tipo: Carta d'identità",
                              "Stampa eseguita in data 01/03/2014 alle ore 09:30:05"})
            QVERIFY2(text.contains(QString::fromUtf8(s)), s);
        // pdftotext ends each page with a form feed, so exactly one form feed means a one-page
        // PDF.
        QCOMPARE(text.count(QChar('\f')), 1);
    }
};

QTEST_MAIN(TestScheda)
#include "tst_scheda.moc"
