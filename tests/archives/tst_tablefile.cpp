// The XLSX and CSV tables: their bytes as a spreadsheet reads them, and the
// old file kept whole when a write fails.
#include "FileBytes.h"
#include "TestFolder.h"
#include "archives/TableFile.h"
#include "archives/XlsxStream.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace orv;

namespace {

// Builds a five-column table whose texts begin with characters a spreadsheet could take as a
// formula or a number ("=", "@", "+", "-", leading zeros), or hold a quote, a semicolon, a line
// break, accented letters or nothing at all. csvBytes, xlsxReadBack, libreOfficeOpensIt and
// failedWritesKeepTheOldFile all start from this table.
Table sample()
{
    Table t;
    t.sheet = QStringLiteral("Cartellino");
    // clang-format off
    t.columns = {{QStringLiteral("Dipendente"), 30}, {QStringLiteral("Codice fiscale"), 18},
                 {QStringLiteral("Giorni"), 8},      {QStringLiteral("Ore lavorate"), 12},
                 {QStringLiteral("Ore decimali"), 12}};
    // clang-format on
    const auto row = [&t](const QString& a, const QString& b, qint64 days, qint64 secs, double dec) {
        t.rows.push_back({TableCell::fromText(a), TableCell::fromText(b), TableCell::fromInt(days),
                          TableCell::fromSeconds(secs), TableCell::fromDecimal(dec)});
    };
    // 8*3600+30*60+40 = 30640 seconds. The CSV shows 8:30 and the XLSX stores 510 minutes / 1440 =
    // 0.3541666…, so the 40 seconds are dropped in both.
    row(QStringLiteral("=1+1"), QStringLiteral("00123"), 2, 8 * 3600 + 30 * 60 + 40, 8.5);
    // The only row with a quote, a semicolon and a line feed. The CSV must wrap it in quotes and
    // double the inner quotes, and "-5" gets a leading apostrophe.
    row(QStringLiteral("D'Angelo; \"Gino\"\nsecondo"), QStringLiteral("-5"), 0, 0, 0);
    // 170*3600+5*60 = 612300 seconds, which is 10205 minutes: 170:05 in the CSV and 10205/1440 =
    // 7.0868055… in the XLSX.
    row(QStringLiteral("@Sala"), QStringLiteral("+39"), 22, 170 * 3600 + 5 * 60, 170.08);
    // 59 seconds is less than a minute, so it shows as 0:00. The empty text becomes an empty CSV
    // field.
    row(QStringLiteral("Niccolò Forlì"), QString(), 1, 59, 0);
    return t;
}

// Runs `write` in a child process whose files may not grow past `limit`
// bytes (SIGXFSZ ignored, so writes fail as on a full disk); its exit code is
// 0 when `write` reported success.
int inFullDisk(const std::function<bool()>& write, rlim_t limit)
{
    // The child ignores SIGXFSZ, so passing RLIMIT_FSIZE makes the write call fail instead of
    // killing the process. The child leaves through _exit, so no exit handlers or static
    // destructors run in the forked copy.
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit rl{limit, limit};
        ::setrlimit(RLIMIT_FSIZE, &rl);
        ::_exit(write() ? 0 : 1);
    }
    // A child ended by a signal gives -1. Callers can then tell a crash from a write that reported
    // failure (exit code 1).
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

using orvtest::putFile;
using orvtest::unzipped;

// A cell as a spreadsheet reads it back: its type, its number format, the bold of its font,
// and its text or value.
struct ReadCell {
    // The cell's "t" attribute: "inlineStr" for a text, empty for a number.
    QString type;
    // The number format code reached through the cell's style. It is "?" for an undeclared format
    // id and "no such style" for a style index past cellXfs.
    QString format;
    bool bold = false;
    // The text after "_xHHHH_" decoding, or the raw text of a <v> value.
    QString shown;
};

// Every part of the workbook well-formed, and the sheet's cells by reference. Texts are taken as
// a spreadsheet takes them: "_xHHHH_" is the character HHHH, and blanks at the ends are dropped
// unless the text asks for them to be kept.
struct ReadBook {
    // Every zip entry by name, in the order of the archive.
    orvtest::ZipParts zip;
    // Keyed by cell reference such as "A2". A <c> element creates its entry even when it holds no
    // value.
    QMap<QString, ReadCell> cells;
    // The "ref" attribute of the sheet's <dimension>, for example "A1:AA4".
    QString dimension;
    QString sheetName;
    // The first problem found: a zip or XML error, or a formula. When it is not empty, no test
    // should trust the other fields.
    QString error;
};

// Copies the text and replaces each "_xHHHH_" with the UTF-16 unit HHHH, so "bis_x00E8_" becomes
// "bisè". A writer that stores the literal text "_x0041_" must escape it for the read-back to
// match.
QString spreadsheetText(const QString& t, bool preserve)
{
    // Exactly four hex digits, in either case, after a lowercase "x". "_x41_" and "_X00e8_" are
    // left alone.
    static const QRegularExpression escape(QStringLiteral("_x([0-9A-Fa-f]{4})_"));
    QString out;
    qsizetype from = 0;
    // "from" marks the end of the last match, so the text between matches is copied unchanged.
    for (auto m = escape.globalMatch(t); m.hasNext();) {
        const auto one = m.next();
        out += t.mid(from, one.capturedStart() - from) + QChar(char16_t(one.captured(1).toUShort(nullptr, 16)));
        from = one.capturedEnd();
    }
    out += t.mid(from);
    // trimmed() also drops tabs and line breaks at the ends. A text like "  a b\t" survives only
    // if its <t> carries xml:space="preserve".
    return preserve ? out : out.trimmed();
}

// Parses the workbook the way the tests need it: zip entries first, then every part checked for
// well-formed XML, then styles, the sheet name and the cells of sheet1.xml. It returns early with
// the error set on the first zip or XML failure.
ReadBook readBook(const QString& path)
{
    ReadBook book;
    book.zip = orvtest::zipParts(orvtest::bytesOf(path));
    if (!book.zip.error.isEmpty()) {
        book.error = book.zip.error;
        return book;
    }
    // Each part is read to its end, so malformed XML in any entry is reported with the entry's
    // name, not only in the three parts read below.
    for (const QByteArray& name : book.zip.names) {
        QXmlStreamReader r(book.zip.parts[name]);
        while (!r.atEnd())
            r.readNext();
        if (r.hasError()) {
            book.error = QString::fromLatin1(name) + QStringLiteral(": ") + r.errorString();
            return book;
        }
    }
    // Number formats and fonts by cell style.
    QMap<QString, QString> codes{{QStringLiteral("0"), QStringLiteral("General")}};
    // One entry per <font> in document order, so a style's fontId indexes it directly.
    QList<bool> boldFonts;
    // One (numFmtId, fontId) pair per <xf> inside cellXfs. A cell's "s" attribute indexes this
    // list.
    QList<std::pair<QString, int>> xfs;
    QXmlStreamReader styles(book.zip.parts["xl/styles.xml"]);
    // <xf> also appears under cellStyleXfs, which cells do not index. The cellXfs branch sees both
    // the start and the end tag, so the flag is set on entering and cleared on leaving.
    bool inCellXfs = false;
    while (!styles.atEnd()) {
        styles.readNext();
        const auto a = styles.attributes();
        if (styles.isStartElement() && styles.name() == u"numFmt")
            codes[a.value(QLatin1String("numFmtId")).toString()] = a.value(QLatin1String("formatCode")).toString();
        else if (styles.isStartElement() && styles.name() == u"font")
            boldFonts.append(false);
        else if (styles.isStartElement() && styles.name() == u"b")
            boldFonts.back() = true;
        else if (styles.name() == u"cellXfs")
            inCellXfs = styles.isStartElement();
        else if (inCellXfs && styles.isStartElement() && styles.name() == u"xf")
            xfs.append({a.value(QLatin1String("numFmtId")).toString(), a.value(QLatin1String("fontId")).toInt()});
    }
    // The last <sheet> element found sets the name. The tests write one sheet only.
    QXmlStreamReader wb(book.zip.parts["xl/workbook.xml"]);
    while (!wb.atEnd())
        if (wb.readNext() == QXmlStreamReader::StartElement && wb.name() == u"sheet")
            book.sheetName = wb.attributes().value(QLatin1String("name")).toString();
    QXmlStreamReader sheet(book.zip.parts["xl/worksheets/sheet1.xml"]);
    QString ref;
    // Cells without an "r" attribute take the next column letter in the current row. Rows without
    // one take the row after the previous row.
    int row = 0, column = 0; // a cell without a reference is the one after the cell before it
    // Turns a zero-based column into letters, bijective base 26. Column 26: c=27 gives "A" and
    // c=1, then c=1 prepends "A", giving "AA".
    const auto letters = [](int c) {
        QString out;
        for (++c; c > 0; c = (c - 1) / 26)
            out.prepend(QChar(u'A' + (c - 1) % 26));
        return out;
    };
    while (!sheet.atEnd()) {
        if (sheet.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto a = sheet.attributes();
        if (sheet.name() == u"dimension") {
            book.dimension = a.value(QLatin1String("ref")).toString();
        } else if (sheet.name() == u"row") {
            // Column resets at each row, so computed references restart at "A".
            row = a.hasAttribute(QLatin1String("r")) ? a.value(QLatin1String("r")).toInt() : row + 1;
            column = 0;
        } else if (sheet.name() == u"c") {
            ref = a.hasAttribute(QLatin1String("r")) ? a.value(QLatin1String("r")).toString()
                                                     : letters(column) + QString::number(row);
            ++column;
            // A missing "s" reads as 0, the first cellXfs entry.
            const int s = a.value(QLatin1String("s")).toInt();
            // operator[] creates the entry, so an empty cell still counts in cells.size() (see
            // streamedManyRows).
            ReadCell& c = book.cells[ref];
            c.type = a.value(QLatin1String("t")).toString();
            if (s < xfs.size()) {
                // Only id "0" is known as "General" without a <numFmt>. Any other built-in id
                // shows as "?" and fails the format comparisons.
                c.format = codes.value(xfs[s].first, QStringLiteral("?"));
                // A fontId past the fonts read counts as not bold.
                c.bold = xfs[s].second < boldFonts.size() && boldFonts[xfs[s].second];
            } else {
                c.format = QStringLiteral("no such style");
            }
        } else if (sheet.name() == u"t") {
            // The qualified attribute name is matched as written, prefix included.
            const bool preserve = a.value(QLatin1String("xml:space")) == u"preserve";
            // The text goes to the most recent cell reference.
            book.cells[ref].shown = spreadsheetText(sheet.readElementText(), preserve);
        } else if (sheet.name() == u"v") {
            // Number values stay as their raw text. streamedCells compares them as doubles.
            book.cells[ref].shown = sheet.readElementText();
        } else if (sheet.name() == u"f") {
            // Any <f> marks the book as failed, so every test that reads a book also checks that
            // no formula was written.
            book.error = QStringLiteral("a formula in ") + ref;
        }
    }
    return book;
}

// 8.43 is the width a new Excel sheet uses. streamedLayout expects it written without customWidth.
std::vector<TableColumn> twoColumns() { return {{QStringLiteral("Nome"), 20}, {QStringLiteral("Valore"), 8.43}}; }

} // namespace

// Lets TableCell be a column of test data and be fetched with QFETCH.
Q_DECLARE_METATYPE(orv::TableCell)

class TestTableFile : public QObject {
    Q_OBJECT
private slots:
    // Each slot ending in _data supplies rows for the slot of the same name without the suffix.
    void csvBytes();
    void xlsxReadBack();
    void xlsxStreamed();
    void streamedCells_data();
    void streamedCells();
    void streamedLayout();
    void streamedManyRows();
    void streamedRefusals_data();
    void streamedRefusals();
    void libreOfficeOpensIt();
    void failedWritesKeepTheOldFile_data();
    void failedWritesKeepTheOldFile();
};

// The expected CSV starts with a UTF-8 byte order mark. It uses ";" between fields, CRLF after
// each record and a decimal comma. Texts starting with "=", "@", "+" or "-" get an apostrophe in
// front; "00123" does not. The line feed inside the quoted field stays a bare LF.
void TestTableFile::csvBytes()
{
    const QByteArray expected = "\xEF\xBB\xBF"
                                "Dipendente;Codice fiscale;Giorni;Ore lavorate;Ore decimali\r\n"
                                "'=1+1;00123;2;8:30;8,50\r\n"
                                "\"D'Angelo; \"\"Gino\"\"\nsecondo\";'-5;0;0:00;0,00\r\n"
                                "'@Sala;'+39;22;170:05;170,08\r\n"
                                "Niccol\xC3\xB2 Forl\xC3\xAC;;1;0:00;0,00\r\n";
    // The in-memory form and the file on disk must match byte for byte.
    QCOMPARE(tableCsv(sample()), expected);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Riepilogo_2024-03.csv"));
    QVERIFY(writeTableCsv(path, sample()));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), expected);
}

void TestTableFile::xlsxReadBack()
{
    if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty())
        QSKIP("unzip is not installed");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Cartellino.xlsx"));
    // A file that is not a zip sits at the target, so the write has to replace it rather than
    // update it.
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("an older export");
    old.close();
    QVERIFY(writeTableXlsx(path, sample()));
    // After the replacement only the final name is left in the folder.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("Cartellino.xlsx")});

    const ReadBook book = readBook(path);
    QVERIFY2(book.error.isEmpty(), qPrintable(book.error));
    QCOMPARE(book.sheetName, u"Cartellino"_qs);
    // Texts are texts, never formulas: "=1+1" and "00123" stay as written.
    for (const auto& [ref, text] : {std::pair{"A2", u"=1+1"_qs}, std::pair{"B2", u"00123"_qs},
                                    std::pair{"B3", u"-5"_qs}, std::pair{"A5", u"Niccolò Forlì"_qs}}) {
        const ReadCell c = book.cells.value(QString::fromLatin1(ref));
        QCOMPARE(c.type, u"inlineStr"_qs);
        QCOMPARE(c.format, u"@"_qs);
        QCOMPARE(c.shown, text);
    }
    // Worked time as a fraction of a day in [h]:mm, seconds dropped: 8:30 and 170:05.
    QCOMPARE(book.cells[u"D2"_qs].format, u"[h]:mm"_qs);
    // 8:30:40 becomes 510 minutes: 510/1440 = 0.3541666….
    QVERIFY(book.cells[u"D2"_qs].shown.startsWith(u"0.354166666666666"_qs));
    // 170:05 is 10205 minutes: 10205/1440 = 7.086805….
    QVERIFY(book.cells[u"D4"_qs].shown.startsWith(u"7.08680555555555"_qs));
    QCOMPARE(book.cells[u"C4"_qs].shown, u"22"_qs);
    // An integer has no "t" attribute, so it reads as a number.
    QCOMPARE(book.cells[u"C4"_qs].type, QString());
    // A bold, frozen header and column widths.
    const QByteArray sheet = unzipped(path, QStringLiteral("xl/worksheets/sheet1.xml"));
    QVERIFY(sheet.contains("<pane ySplit=\"1\" topLeftCell=\"A2\" activePane=\"bottomLeft\" state=\"frozen\"/>"));
    QVERIFY(book.cells[u"A1"_qs].bold);
    QCOMPARE(book.cells[u"A1"_qs].shown, u"Dipendente"_qs);
    // Width 30 becomes trunc((30*7+5)/7*256)/256 = 7862/256 = 30.7109375.
    QVERIFY(sheet.contains("<col min=\"1\" max=\"1\" width=\"30.7109375\""));
    // The same table, the same bytes: nothing in the workbook depends on when it was written.
    const QString again = dir.filePath(QStringLiteral("Again.xlsx"));
    QVERIFY(writeTableXlsx(again, sample()));
    // Two writes of the same table must give identical bytes. Nothing that varies from run to run
    // may be written, zip entry times included.
    QCOMPARE(orvtest::bytesOf(again), orvtest::bytesOf(path));
}

// A big table written a row at a time: texts inline, still never formulas;
// dates are day numbers shown as dd/mm/yyyy.
void TestTableFile::xlsxStreamed()
{
    if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty())
        QSKIP("unzip is not installed");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Dipendenti.xlsx"));
    const std::vector<TableColumn> columns = {{QStringLiteral("Nome"), 20}, {QStringLiteral("Assunzione"), 12}};
    {
        // finish() is called inside the scope, before the writer is destroyed.
        XlsxTableWriter w(path, QStringLiteral("Riepilogo Dipendenti"), columns);
        const TableCell rows[][2] = {
            {TableCell::fromText(QStringLiteral("=1+1")), TableCell::fromDate(QDate(2020, 2, 1))},
            {TableCell::fromText(QStringLiteral("00123")), TableCell::fromDate(QDate(1900, 3, 1))},
            {TableCell::fromText(QStringLiteral("Niccolò & <Forlì>")),
             TableCell::fromText(QStringLiteral("31/02/2020"))},
        };
        for (const auto& r : rows)
            w.addRow(r);
        QVERIFY(w.finish().ok());
    }
    // Hidden files are listed too, so a dot-named temporary left behind would fail this check.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Dipendenti.xlsx"});
    const QByteArray sheet = unzipped(path, QStringLiteral("xl/worksheets/sheet1.xml"));
    const QByteArray styles = unzipped(path, QStringLiteral("xl/styles.xml"));
    QVERIFY(!sheet.contains("<f>"));
    QVERIFY(sheet.contains("<t>=1+1</t>"));
    QVERIFY(sheet.contains("<t>00123</t>"));
    // "&", "<" and ">" are escaped in the XML. The accented letters are written as raw UTF-8.
    QVERIFY(sheet.contains("<t>Niccol\xC3\xB2 &amp; &lt;Forl\xC3\xAC&gt;</t>"));
    // A date-like text given with fromText stays a text.
    QVERIFY(sheet.contains("<t>31/02/2020</t>")); // not a date: kept as written
    QVERIFY(styles.contains("formatCode=\"dd/mm/yyyy\""));
    // Counting days from 30 December 1899: 2 days to 1 January 1900, 43829 to 1 January 2020, 31
    // more gives 43862.
    QVERIFY2(sheet.contains("<v>43862</v>"), sheet.constData()); // 1 February 2020
    // The same count for 1 March 1900 gives 2 + 31 + 28 = 61. This matches the 1900 day numbers,
    // which count a 29 February 1900.
    QVERIFY(sheet.contains("<v>61</v>"));                        // 1 March 1900
}

// Each kind of cell written by the stream and read back as a spreadsheet shows it.
void TestTableFile::streamedCells_data()
{
    QTest::addColumn<TableCell>("cell");
    QTest::addColumn<QString>("type");   // inlineStr for a text, empty for a number
    QTest::addColumn<QString>("format"); // the cell's number format
    QTest::addColumn<QVariant>("shown"); // the text, or the number
    // "number" stays an empty string: numbers carry no "t" attribute.
    const QString text = QStringLiteral("inlineStr"), number;
    // With an explicit length, an embedded NUL or a lone surrogate stays in the input instead of
    // ending it.
    const auto t = [](const char16_t* s, qsizetype n = -1) {
        return TableCell::fromText(n < 0 ? QString::fromUtf16(s) : QString::fromUtf16(s, n));
    };
    // clang-format off
    QTest::newRow("leading zeros") << t(u"00123") << text << "@" << QVariant(u"00123"_qs);
    QTest::newRow("formula") << t(u"=1+1") << text << "@" << QVariant(u"=1+1"_qs);
    QTest::newRow("markup") << t(u"<a href=\"x\">&amp;</a>") << text << "@"
                            << QVariant(u"<a href=\"x\">&amp;</a>"_qs);
    // The literal "_x00E8_" must come back unchanged through spreadsheetText's decoding, so the
    // writer has to escape it.
    QTest::newRow("long text") << t(u"Cooperativa \"La Rosa\" & figli <sede di Forlì>\tbis_x00E8_ 0123456789abcdef€")
                               << text << "@"
                               << QVariant(u"Cooperativa \"La Rosa\" & figli <sede di Forlì>\tbis_x00E8_ 0123456789abcdef€"_qs);
    QTest::newRow("accents and euro") << t(u"Niccolò Forlì 5 €") << text << "@" << QVariant(u"Niccolò Forlì 5 €"_qs);
    // readBook rejects XML that is not well-formed, and an XML parser turns a bare CR into LF. For
    // these units to come back exactly, the writer has to encode them as "_xHHHH_".
    QTest::newRow("control characters") << t(u"a\x01" u"b\x1F\rc\x7F") << text << "@"
                                        << QVariant(QString::fromUtf16(u"a\x01" u"b\x1F\rc\x7F"));
    QTest::newRow("tab and line break") << t(u"a\tb\nc") << text << "@" << QVariant(u"a\tb\nc"_qs);
    // Only the NUL is dropped; the letters around it stay.
    QTest::newRow("NUL left out") << t(u"a\0b", 3) << text << "@" << QVariant(u"ab"_qs);
    // Only "_x0041_" fits the escape form. It must still read back as written, so the writer
    // escapes it. The other two do not fit the form and pass as they are.
    QTest::newRow("escape-like text") << t(u"_x0041_ _X00e8_ _x41_") << text << "@"
                                      << QVariant(u"_x0041_ _X00e8_ _x41_"_qs);
    // A character beyond 16 bits survives as its surrogate pair.
    QTest::newRow("beyond 16 bits") << t(u"\U0001F600") << text << "@" << QVariant(u"\U0001F600"_qs);
    // A high surrogate with no low surrogate after it reads back as U+FFFD.
    QTest::newRow("half a pair") << t(u"a\xD800" u"b", 3) << text << "@" << QVariant(QString::fromUtf16(u"a\xFFFD" u"b"));
    // U+FFFE and U+FFFF are dropped entirely.
    QTest::newRow("noncharacters") << t(u"a\xFFFE" u"b\xFFFF" u"c") << text << "@" << QVariant(u"abc"_qs);
    // The leading spaces and the trailing tab survive only if the <t> is marked to preserve them.
    QTest::newRow("blanks at the ends") << t(u"  a b\t") << text << "@" << QVariant(u"  a b\t"_qs);
    // An empty text is written as a cell with no "t" attribute and no value. It still carries the
    // text format.
    QTest::newRow("empty") << t(u"") << QString() << "@" << QVariant(u""_qs);
    QTest::newRow("integer") << TableCell::fromInt(22) << number << "General" << QVariant(22.0);
    QTest::newRow("negative") << TableCell::fromInt(-5) << number << "General" << QVariant(-5.0);
    QTest::newRow("date") << TableCell::fromDate(QDate(2020, 2, 1)) << number << "dd/mm/yyyy" << QVariant(43862.0);
    QTest::newRow("1 March 1900") << TableCell::fromDate(QDate(1900, 3, 1)) << number << "dd/mm/yyyy" << QVariant(61.0);
    // 30615 seconds / 86400 = 0.354340…. The hh:mm:ss format keeps the seconds that worked time
    // drops.
    QTest::newRow("time") << TableCell::fromTime(8 * 3600 + 30 * 60 + 15) << number << "hh:mm:ss"
                          << QVariant(30615 / 86400.0);
    // 612340 seconds is 10205 whole minutes, the 40 seconds dropped: 10205/1440.
    QTest::newRow("worked time") << TableCell::fromSeconds(170 * 3600 + 5 * 60 + 40) << number << "[h]:mm"
                                 << QVariant(10205 / 1440.0);
    // Negative worked time is stored as zero.
    QTest::newRow("negative worked time") << TableCell::fromSeconds(-90) << number << "[h]:mm" << QVariant(0.0);
    QTest::newRow("decimal") << TableCell::fromDecimal(170.08) << number << "0.00" << QVariant(170.08);
    // clang-format on
}

// The tested cell goes in A2, under the header row. "dopo" in B2 shows the cell did not spill into
// or swallow its neighbour.
void TestTableFile::streamedCells()
{
    QFETCH(TableCell, cell);
    QFETCH(QString, type);
    QFETCH(QString, format);
    QFETCH(QVariant, shown);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Dipendenti.xlsx"));
    {
        XlsxTableWriter w(path, QStringLiteral("Riepilogo Dipendenti"), twoColumns());
        const TableCell row[] = {cell, TableCell::fromText(QStringLiteral("dopo"))};
        w.addRow(row);
        QVERIFY(w.finish().ok());
    }
    const ReadBook book = readBook(path);
    QVERIFY2(book.error.isEmpty(), qPrintable(book.error));
    QVERIFY(book.cells.contains(QStringLiteral("A2")));
    const ReadCell& c = book.cells[QStringLiteral("A2")];
    QCOMPARE(c.type, type);
    QCOMPARE(c.format, format);
    // Numbers are compared as doubles, since the stored text is whatever reads back as that
    // double.
    if (shown.typeId() == QMetaType::Double)
        QCOMPARE(c.shown.toDouble(), shown.toDouble()); // the shortest text that reads back the same double
    else
        QCOMPARE(c.shown, shown.toString());
    QCOMPARE(book.cells[QStringLiteral("B2")].shown, QStringLiteral("dopo"));
}

// What surrounds the cells: the parts a spreadsheet looks for, the header, the
// widths, the frozen first row, the used range and the sheet's name.
void TestTableFile::streamedLayout()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Presenze.xlsx"));
    std::vector<TableColumn> columns;
    for (int c = 0; c < 27; ++c)
        columns.push_back({QStringLiteral("Colonna %1").arg(c + 1), c == 1 ? 8.43 : 30});
    columns[0].title = QStringLiteral("Cognome & \"nome\"");
    {
        XlsxTableWriter w(path, QStringLiteral("Ore & presenze"), columns);
        std::vector<TableCell> row(27, TableCell::fromText(QStringLiteral("x")));
        w.addRow(row);
        // The empty row writes no <row>, but row numbers keep counting. Row 3 stays absent and the
        // two cells land in row 4.
        w.addRow({}); // no cells: no row, but the next keeps its number
        w.addRow(std::span(row).first(2));
        QVERIFY(w.finish().ok());
    }
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Presenze.xlsx"});
    const ReadBook book = readBook(path);
    QVERIFY2(book.error.isEmpty(), qPrintable(book.error));
    // [Content_Types].xml must be the first zip entry.
    QCOMPARE(book.zip.names.first(), "[Content_Types].xml"); // where a file-type sniffer looks
    const QByteArray types = book.zip.parts["[Content_Types].xml"];
    QVERIFY(
        types.contains("PartName=\"/xl/workbook.xml\" "
                       "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\""));
    QVERIFY(types.contains("PartName=\"/xl/worksheets/sheet1.xml\""));
    QVERIFY(book.zip.parts["_rels/.rels"].contains("Target=\"xl/workbook.xml\""));
    QCOMPARE(book.sheetName, QStringLiteral("Ore & presenze"));

    const ReadCell& head = book.cells[QStringLiteral("A1")];
    QCOMPARE(head.shown, QStringLiteral("Cognome & \"nome\""));
    QVERIFY(head.bold);
    QVERIFY(book.cells[QStringLiteral("AA1")].bold);
    QCOMPARE(book.cells[QStringLiteral("AA1")].shown, QStringLiteral("Colonna 27"));
    QVERIFY(!book.cells[QStringLiteral("A2")].bold);
    QCOMPARE(book.cells[QStringLiteral("AA2")].shown, QStringLiteral("x"));
    QVERIFY(!book.cells.contains(QStringLiteral("A3")));
    QCOMPARE(book.cells[QStringLiteral("B4")].shown, QStringLiteral("x"));
    // The used range runs to row 4 even though row 3 holds nothing.
    QCOMPARE(book.dimension, QStringLiteral("A1:AA4"));

    const QByteArray sheet = book.zip.parts["xl/worksheets/sheet1.xml"];
    QVERIFY(sheet.contains("<pane ySplit=\"1\" topLeftCell=\"A2\" activePane=\"bottomLeft\" state=\"frozen\"/>"));
    // Widths as Excel keeps them; its own default width is not marked as chosen.
    QVERIFY(sheet.contains("<col min=\"1\" max=\"1\" width=\"30.7109375\" customWidth=\"1\"/>"));
    // 8.43 becomes trunc((8.43*7+5)/7*256)/256 = 2340/256 = 9.140625, written without customWidth.
    QVERIFY(sheet.contains("<col min=\"2\" max=\"2\" width=\"9.140625\"/>"));
    QVERIFY(sheet.contains("<col min=\"27\" max=\"27\" width=\"30.7109375\" customWidth=\"1\"/>"));
}

// Far more rows than one block of the stream: every block on disk, in order, under
// one checksum, and memory that does not grow with the rows.
void TestTableFile::streamedManyRows()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Dipendenti.xlsx"));
    putFile(path, "un export precedente");
    // 30000 rows with four cells each give more than 4 MiB of sheet XML, checked below.
    constexpr int rows = 30000;
    // The date cycles through 366 days. Column D grows from 0 to 96 "x", so i = 0 and every 97th
    // row hold an empty text.
    const auto row = [](int i, QString& name) {
        name = QStringLiteral("Forlì & Cantù <%1> _x0041_ €").arg(i);
        return std::array{TableCell::fromText(name), TableCell::fromInt(i),
                          TableCell::fromDate(QDate(2024, 1, 1).addDays(i % 366)),
                          TableCell::fromText(QString(i % 97, u'x'))};
    };
    const std::vector<TableColumn> columns = {
        {QStringLiteral("A"), 10}, {QStringLiteral("B"), 10}, {QStringLiteral("C"), 10}, {QStringLiteral("D"), 10}};
    QString name;
    {
        // Abandoned part-way, as a cancelled export is: the old file stays, no temporary is left.
        XlsxTableWriter w(path, QStringLiteral("Riepilogo Dipendenti"), columns);
        for (int i = 0; i < rows; ++i)
            w.addRow(row(i, name));
    }
    QCOMPARE(orvtest::bytesOf(path), QByteArray("un export precedente"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Dipendenti.xlsx"});
    {
        XlsxTableWriter w(path, QStringLiteral("Riepilogo Dipendenti"), columns);
        for (int i = 0; i < rows; ++i)
            w.addRow(row(i, name));
        QVERIFY(w.finish().ok());
    }
    const ReadBook book = readBook(path);
    QVERIFY2(book.error.isEmpty(), qPrintable(book.error));
    // 4 << 20 is 4194304 bytes of uncompressed sheet XML.
    QVERIFY(book.zip.parts["xl/worksheets/sheet1.xml"].size() > 4 << 20);
    // One header row plus 30000 data rows: "A1:D30001".
    QCOMPARE(book.dimension, QStringLiteral("A1:D%1").arg(rows + 1));
    // 4 * 30001 = 120004 cells. This includes the empty texts in column D, since every <c> makes
    // an entry.
    QCOMPARE(book.cells.size(), qsizetype(4 * (rows + 1)));
    for (int i : {0, 1, 12345, rows - 1}) {
        // Data row i sits in sheet row i + 2, after the header.
        const QString r = QString::number(i + 2);
        QCOMPARE(book.cells[u'A' + r].shown, QStringLiteral("Forlì & Cantù <%1> _x0041_ €").arg(i));
        QCOMPARE(book.cells[u'B' + r].shown, QString::number(i));
        QCOMPARE(book.cells[u'D' + r].shown, QString(i % 97, u'x'));
    }
}

// What a worksheet cannot hold fails the write instead of making a file Excel refuses: the old file stays.
void TestTableFile::streamedRefusals_data()
{
    QTest::addColumn<QString>("sheet");
    // The header takes row 1 and the empty rows push the last row down. MaxRows - 2 empty rows put
    // the text exactly in row MaxRows; one more puts it past the limit.
    QTest::addColumn<int>("emptyRows"); // rows without cells before the last one
    QTest::addColumn<qsizetype>("textLength");
    QTest::addColumn<bool>("ok");
    QTest::newRow("last row") << "Dipendenti" << int(XlsxSheetStream::MaxRows) - 2 << qsizetype(1) << true;
    QTest::newRow("a row too many") << "Dipendenti" << int(XlsxSheetStream::MaxRows) - 1 << qsizetype(1) << false;
    QTest::newRow("longest text") << "Dipendenti" << 0 << XlsxSheetStream::MaxTextLength << true;
    // The text is all "&", which becomes five bytes each in the XML. The limit therefore counts
    // characters of the text, not bytes written.
    QTest::newRow("text too long") << "Dipendenti" << 0 << XlsxSheetStream::MaxTextLength + 1 << false;
    // A sheet name of 32 characters is one more than a worksheet name may hold.
    QTest::newRow("name too long") << QString(32, u'x') << 0 << qsizetype(1) << false;
    QTest::newRow("name with a slash") << "Ore/presenze" << 0 << qsizetype(1) << false;
}

void TestTableFile::streamedRefusals()
{
    QFETCH(QString, sheet);
    QFETCH(int, emptyRows);
    QFETCH(qsizetype, textLength);
    QFETCH(bool, ok);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Dipendenti.xlsx"));
    // The refused cases must leave these bytes unchanged.
    putFile(path, "vecchio");
    {
        XlsxTableWriter w(path, sheet, twoColumns());
        for (int i = 0; i < emptyRows; ++i)
            w.addRow({});
        const TableCell row[] = {TableCell::fromText(QString(textLength, u'&'))};
        w.addRow(row);
        QCOMPARE(w.finish().ok(), ok);
    }
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Dipendenti.xlsx"});
    if (!ok) {
        QCOMPARE(orvtest::bytesOf(path), QByteArray("vecchio"));
        return;
    }
    const ReadBook book = readBook(path);
    QVERIFY2(book.error.isEmpty(), qPrintable(book.error));
    // With emptyRows = 0 the text lands in A2; with MaxRows - 2 it lands in row MaxRows.
    const QString last = QStringLiteral("A%1").arg(emptyRows + 2);
    QCOMPARE(book.cells[last].shown, QString(textLength, u'&'));
}

// LibreOffice opens the deflated workbook and shows what the same parts
// stored, as the writer used to leave them, show: the same CSV, byte for byte.
void TestTableFile::libreOfficeOpensIt()
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        QSKIP("LibreOffice (soffice) is not installed");
    if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("zip")).isEmpty())
        QSKIP("zip or unzip is not installed");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Riepilogo.xlsx"));
    {
        Table t = sample();
        t.columns.push_back({QStringLiteral("Data"), 12});
        t.columns.push_back({QStringLiteral("Ora"), 10});
        XlsxTableWriter w(path, t.sheet, t.columns);
        for (size_t i = 0; i < t.rows.size(); ++i) {
            std::vector<TableCell> row = t.rows[i];
            // Row 0 gets 27/02/2024 and time 0 (00:00:00). Each later row adds one day and 3671
            // seconds.
            row.push_back(TableCell::fromDate(QDate(2024, 2, 27).addDays(qint64(i))));
            row.push_back(TableCell::fromTime(int(i) * 3671));
            w.addRow(row);
        }
        // Enough rows for several deflated blocks, each different.
        for (int i = 0; i < 20000; ++i)
            w.addRow(std::array{TableCell::fromText(QStringLiteral("Dipendente %1 \u00e8 _x0041_ ").arg(i)),
                                TableCell::fromText(QString::number(i * 7919 % 100003)), TableCell::fromInt(i),
                                TableCell::fromSeconds(i * 61), TableCell::fromDecimal(i / 7.0)});
        QVERIFY(w.finish().ok());
    }
    // The same parts in a stored zip.
    const QString parts = dir.filePath(QStringLiteral("parts"));
    QVERIFY(QDir().mkpath(parts));
    QCOMPARE(QProcess::execute(QStringLiteral("unzip"), {QStringLiteral("-q"), path, QStringLiteral("-d"), parts}), 0);
    QProcess zip;
    zip.setWorkingDirectory(parts);
    // "-0" stores the entries without compression, "-X" leaves out extra file attributes and "-r"
    // takes the folders whole. [Content_Types].xml is named first, so it stays the first entry.
    zip.start(QStringLiteral("zip"),
              {QStringLiteral("-q"), QStringLiteral("-0"), QStringLiteral("-X"), QStringLiteral("-r"),
               dir.filePath(QStringLiteral("Stored.xlsx")), QStringLiteral("[Content_Types].xml"),
               QStringLiteral("_rels"), QStringLiteral("xl")});
    QVERIFY(zip.waitForFinished() && zip.exitCode() == 0);
    QVERIFY(orvtest::zipParts(orvtest::bytesOf(dir.filePath(QStringLiteral("Stored.xlsx")))).error.isEmpty());

    QProcess office;
    office.setWorkingDirectory(dir.path());
    // A profile inside the temporary folder keeps LibreOffice away from the user's own profile and
    // any running instance. 59 and 34 are the ASCII codes of ";" and the double quote, as the
    // expected output shows.
    office.start(soffice, {QStringLiteral("-env:UserInstallation=file://") + dir.filePath(QStringLiteral("profile")),
                           QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                           QStringLiteral("csv:Text - txt - csv (StarCalc):59,34,76,1"), QStringLiteral("--outdir"),
                           dir.filePath(QStringLiteral("csv")), path, dir.filePath(QStringLiteral("Stored.xlsx"))});
    QVERIFY(office.waitForFinished(300000));
    const QByteArray deflated = orvtest::bytesOf(dir.filePath(QStringLiteral("csv/Riepilogo.csv")));
    const QByteArray stored = orvtest::bytesOf(dir.filePath(QStringLiteral("csv/Stored.csv")));
    // A small or missing CSV means the conversion failed. LibreOffice's error output is then
    // shown.
    QVERIFY2(deflated.size() > 100000, office.readAllStandardError().constData());
    // LibreOffice prints texts quoted and uses a decimal point. "=1+1" and "00123" come back as
    // texts.
    QVERIFY2(deflated.startsWith("\"Dipendente\";\"Codice fiscale\";\"Giorni\";\"Ore lavorate\";\"Ore "
                                 "decimali\";\"Data\";\"Ora\"\n\"=1+1\";\"00123\";2;8:30;8.50;27/02/2024;00:00:00\n"),
             deflated.left(200).constData());
    QVERIFY(deflated.contains("\n\"Dipendente 19999 \xC3\xA8 _x0041_ \";\""));
    QCOMPARE(deflated.size(), stored.size());
    QVERIFY(deflated == stored);
}

void TestTableFile::failedWritesKeepTheOldFile_data()
{
    QTest::addColumn<QString>("format");
    QTest::newRow("xlsx") << "xlsx";
    QTest::newRow("xlsx streamed") << "streamed";
    QTest::newRow("csv") << "csv";
}

void TestTableFile::failedWritesKeepTheOldFile()
{
    QFETCH(QString, format);
    // All three formats go through one call, so each is checked for the same failure behaviour.
    const auto write = [format](const QString& path, const Table& t) {
        if (format == u"streamed") {
            XlsxTableWriter w(path, t.sheet, t.columns);
            for (const auto& r : t.rows)
                w.addRow(r);
            return w.finish();
        }
        return format == u"xlsx" ? writeTableXlsx(path, t) : writeTableCsv(path, t);
    };
    QTemporaryDir dir;
    Table big = sample();
    // 4000 rows copied from the sample, each with its own code, so that even deflated the output
    // passes the 4096-byte file limit used below.
    for (int i = 0; i < 4000; ++i) {
        big.rows.push_back(big.rows[size_t(i % 4)]);
        // Each row its own, so that even deflated the file outgrows the disk.
        big.rows.back()[1] = TableCell::fromText(QString::number(i * 7919 % 100003));
    }

    // The disk fills up halfway: the old file stays whole and the failure is told.
    const QString path = dir.filePath(QStringLiteral("Riepilogo_2024-03.out"));
    const QByteArray old(20000, 'o');
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(old);
    f.close();
    // The child must report failure (1), not crash (-1). The disk stands in as full at 4096 bytes.
    QCOMPARE(inFullDisk([&] { return bool(write(path, big)); }, 4096), 1);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), old);
    f.close();
    // No temporary from the failed write is left in the folder.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(path).fileName()});

    // A folder where the file goes, and a folder where nothing can be created.
    const QString folder = dir.filePath(QStringLiteral("cartella"));
    QVERIFY(QDir().mkpath(folder + QStringLiteral("/dentro")));
    // A folder sits where the file should go: the write must fail and the folder's content must
    // stay.
    QVERIFY(!write(folder, sample()));
    QVERIFY(QFileInfo(folder + QStringLiteral("/dentro")).isDir());
    QTemporaryDir scratch;
    // Writing into a folder where nothing can be created must also report failure.
    QVERIFY(!write(orvtest::unwritableFolder(scratch) + QStringLiteral("x.out"), sample()));
}

QTEST_GUILESS_MAIN(TestTableFile)
#include "tst_tablefile.moc"
