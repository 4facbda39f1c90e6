// The summaries' rules without windows: request checks, the summary line, the
// interval scan over a real attendance file, and the export rows.
#include "SummaryFixture.h"
#include "archives/AttendanceArchive.h"
#include "archives/SpreadsheetExport.h"
#include "archives/Text.h"
#include "summaries/SummaryRules.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace orv;

// These declarations are needed before RequestField and RequestCheck::Kind can be used as QTest
// data columns.
Q_DECLARE_METATYPE(orv::RequestField)
Q_DECLARE_METATYPE(orv::RequestCheck::Kind)

namespace {

using orvtest::CF;

// Always builds an INGRESSO with the meal flag "Sì". Only the date, time, activity and note
// change.
AttendanceRecord op(const QString& data, const QString& ore = QStringLiteral("08:00:00"),
                    const QString& attivita = QStringLiteral("Magazzino"), const QString& note = {})
{
    return orvtest::operation(data, ore, QStringLiteral("INGRESSO"), QStringLiteral("Sì"), attivita, note);
}

// Closes the archive so that everything appended is on disk before the scan reads it.
void writeFile(const QString& folder, const QString& year, const std::vector<AttendanceRecord>& ops)
{
    AttendanceArchive a(folder, CF, year);
    QVERIFY(a.open());
    for (const auto& r : ops)
        QVERIFY(a.append(r));
    a.close();
}

} // namespace

class TestSummaryRules : public QObject {
    Q_OBJECT
private slots:
    void summaryRequest_data();
    void summaryRequest();
    void exportRequest();
    void monthAndDayItems();
    void summaryLineLayout();
    void dateKey_data();
    void dateKey();
    void intervalScan();
    void unreadableDatesAreSkippedAndCounted();
    void manyLinesAcrossBlocks();
    void emptyYearCreatesEmptyFile();
    void refusesUnsafeFiscalCode();
    void printLines();
    void gridAndExportRows();
    void exportedNameCellIsTrimmed_data();
    void exportedNameCellIsTrimmed();
};

void TestSummaryRules::summaryRequest_data()
{
    QTest::addColumn<QString>("anno");
    QTest::addColumn<QString>("cf");
    QTest::addColumn<QString>("gi");
    QTest::addColumn<QString>("mi");
    QTest::addColumn<QString>("gf");
    QTest::addColumn<QString>("mf");
    QTest::addColumn<RequestCheck::Kind>("kind");
    QTest::addColumn<RequestField>("focus");
    QTest::addColumn<QString>("text");

    using K = RequestCheck::Kind;
    using F = RequestField;
    // This suffix follows every "does not exist" message for a date.
    const QString valida =
        QStringLiteral("\n\nPer poter visualizzare il riepilogo è necessario indicare una data valida.");
    // clang-format off
    QTest::newRow("three-digit year") << "202" << CF << "01" << "Marzo" << "31" << "Marzo" << K::Warning << F::Anno
                                      << "Attenzione: indicare l'anno solare utilizzando quattro cifre.";
    QTest::newRow("short code") << "2024" << CF.left(15) << "01" << "Marzo" << "31" << "Marzo" << K::Warning
                                << F::Tipologia
                                << "Attenzione: indicare il codice fiscale del dipendente utilizzando sedici cifre.";
    // "../../ETC/PASSWD" is exactly sixteen characters, so the length check passes. The
    // letters-and-digits rule is what refuses it.
    QTest::newRow("code with path") << "2024" << "../../ETC/PASSWD" << "01" << "Marzo" << "31" << "Marzo"
                                    << K::Warning << F::Tipologia
                                    << QStringLiteral("Attenzione: il codice fiscale del dipendente può contenere soltanto lettere e cifre.");
    // A blank day counts as no day chosen.
    QTest::newRow("no start day") << "2024" << CF << " " << "Marzo" << "31" << "Marzo" << K::Warning
                                  << F::GiornoInizio
                                  << "Attenzione: indicare il giorno di inizio intervallo selezionandolo dall'elenco "
                                     "a cascata.";
    QTest::newRow("no start month") << "2024" << CF << "01" << "" << "31" << "Marzo" << K::Warning << F::MeseInizio
                                    << "Attenzione: indicare il mese di inizio intervallo selezionandolo dall'elenco "
                                       "a cascata.";
    QTest::newRow("no end day") << "2024" << CF << "01" << "Marzo" << "" << "Marzo" << K::Warning << F::GiornoFine
                                << "Attenzione: indicare il giorno di fine intervallo selezionandolo dall'elenco a "
                                   "cascata.";
    QTest::newRow("no end month") << "2024" << CF << "01" << "Marzo" << "31" << "" << K::Warning << F::MeseFine
                                  << "Attenzione: indicare il mese di fine intervallo selezionandolo dall'elenco a "
                                     "cascata.";
    // A date that does not exist gives a Message, not a Warning, with focus on the field of the
    // bad date.
    QTest::newRow("29 Feb not leap") << "2023" << CF << "29" << "Febbraio" << "31" << "Marzo" << K::Message
                                     << F::GiornoInizio
                                     << "Attenzione: la data 29/02/2023 di inizio intervallo non esiste." + valida;
    QTest::newRow("29 Feb leap") << "2024" << CF << "29" << "Febbraio" << "31" << "Marzo" << K::Ok << F::None << "";
    QTest::newRow("31 April end") << "2024" << CF << "01" << "Aprile" << "31" << "Aprile" << K::Message
                                  << F::GiornoFine
                                  << "Attenzione: la data 31/04/2024 di fine intervallo non esiste." + valida;
    // When the end comes before the start, no field gets focus.
    QTest::newRow("end before start")
        << "2024" << CF << "02" << "Marzo" << "01" << "Marzo" << K::Message << F::None
        << "Attenzione: la data di fine intervallo (01/03/2024) non può essere anteriore a quella di inizio "
           "intervallo (02/03/2024).\n\nPer poter visualizzare il riepilogo è necessario indicare un intervallo di "
           "tempo valido.";
    // "marzo " is accepted, so month names match ignoring case and surrounding blanks.
    QTest::newRow("one day") << "2024" << CF << "01" << "Marzo" << "01" << "marzo " << K::Ok << F::None << "";
    // 31 January to 1 February passes, which shows the ends are compared as dates and not as day
    // numbers.
    QTest::newRow("months compare by date") << "2024" << CF << "31" << "Gennaio" << "01" << "Febbraio" << K::Ok
                                            << F::None << "";
    // clang-format on
}

void TestSummaryRules::summaryRequest()
{
    QFETCH(QString, anno);
    QFETCH(QString, cf);
    QFETCH(QString, gi);
    QFETCH(QString, mi);
    QFETCH(QString, gf);
    QFETCH(QString, mf);
    QFETCH(RequestCheck::Kind, kind);
    QFETCH(RequestField, focus);
    QFETCH(QString, text);
    // The year is passed in the first field and again in the last two.
    const RequestCheck r = checkSummaryRequest({anno, cf, gi, mi, gf, mf, anno, anno});
    QCOMPARE(r.kind, kind);
    QCOMPARE(r.focus, focus);
    QCOMPARE(r.text, text);
    // Every accepted request must also carry valid start and end dates.
    if (r.ok()) {
        QVERIFY(IsDate(r.dataInizio));
        QVERIFY(IsDate(r.dataFine));
    }
}

void TestSummaryRules::exportRequest()
{
    QCOMPARE(checkExportRequest(QStringLiteral("202"), CF).focus, RequestField::Anno);
    QCOMPARE(checkExportRequest(QStringLiteral("2024"), CF.left(10)).focus, RequestField::Tipologia);
    // The lowercase code fails the letters-and-digits check, so only uppercase letters are
    // accepted.
    QCOMPARE(checkExportRequest(QStringLiteral("2024"), QStringLiteral("rssmra80a01h501u")).text,
             QStringLiteral("Attenzione: il codice fiscale del dipendente può contenere soltanto lettere e cifre."));
    QVERIFY(checkExportRequest(QStringLiteral("2024"), CF).ok());
}

void TestSummaryRules::monthAndDayItems()
{
    const QStringList days = summaryDayItems();
    QCOMPARE(days.size(), 31);
    QCOMPARE(days.first(), QStringLiteral("01"));
    QCOMPARE(days.last(), QStringLiteral("31"));
    // Months are numbered from zero in the list: index 8 is the ninth month.
    QCOMPARE(summaryMonthItems().at(8), QStringLiteral("Settembre"));
    QCOMPARE(summaryMonthNumber(u" DICEMBRE "), 12);
    // Only full month names match, ignoring case and blanks. An abbreviation gives 0.
    QCOMPARE(summaryMonthNumber(u"Dic"), 0);
    QVERIFY(isSummaryDayItem(u" 07 "));
    // A day item must be two digits from 01 to 31, though blanks around it are allowed.
    QVERIFY(!isSummaryDayItem(u"7"));
    QVERIFY(!isSummaryDayItem(u"32"));
    QVERIFY(!isSummaryDayItem(u"00"));
}

void TestSummaryRules::summaryLineLayout()
{
    const QString act50 = QString(50, u'A');
    AttendanceRecord r = op(QStringLiteral("01/03/2024"), QStringLiteral("08:05:09"), act50,
                            QStringLiteral("consegna <urgente> & varie"));
    // A 50-character activity fills its column exactly, and the note's "<", ">" and "&" stay as
    // they are.
    QCOMPARE(summaryLine(r.view()), QStringLiteral("DATA: 01/03/2024  ORE: 08:05:09  INGRESSO  Mensa: Sì  ") + act50 +
                                        QStringLiteral("  Note: consegna <urgente> & varie"));

    // Short values are padded so the columns line up; an empty note ends the line.
    r = op(QStringLiteral("02/03/2024"), QStringLiteral("17:30:00"), QStringLiteral("Pulizie"));
    r.set(Att::Operazione, u"USCITA");
    r.set(Att::Mensa, u"No");
    const QString line = summaryLine(r.view());
    // "Pulizie" is 7 characters, and 43 blanks pad it to the 50-character activity column.
    QCOMPARE(line, QStringLiteral("DATA: 02/03/2024  ORE: 17:30:00  USCITA    Mensa: No  Pulizie") + QString(43, u' ') +
                       QStringLiteral("  Note: "));
    // Traced: 6 + 10 + 2 + 5 + 8 + 2 for date and time, 10 for the padded operation, 11 for
    // "Mensa: No  " and 50 for the activity give 104, then "  Note: " ends at 112.
    QCOMPARE(line.indexOf(u"  Note: "), 112 - 8);
}

void TestSummaryRules::dateKey_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("key");
    // The key is the date as the number yyyymmdd. Any text that is not a real dd/mm/yyyy date
    // gives 0.
    QTest::newRow("plain") << QByteArray("01/03/2024") << 20240301;
    QTest::newRow("blanks") << QByteArray(" 31/12/2025 ") << 20251231;
    QTest::newRow("leap day") << QByteArray("29/02/2024") << 20240229;
    QTest::newRow("not leap") << QByteArray("29/02/2023") << 0;
    // 1900 is divisible by 100 but not by 400, so it is not a leap year; 2000 is divisible by 400,
    // so it is.
    QTest::newRow("1900 not leap") << QByteArray("29/02/1900") << 0;
    QTest::newRow("2000 leap") << QByteArray("29/02/2000") << 20000229;
    QTest::newRow("month 13") << QByteArray("01/13/2024") << 0;
    QTest::newRow("short") << QByteArray("1/3/2024") << 0;
    QTest::newRow("garbage") << QByteArray("xx/03/2024") << 0;
    QTest::newRow("empty") << QByteArray() << 0;
}

void TestSummaryRules::dateKey()
{
    QFETCH(QByteArray, text);
    QFETCH(int, key);
    QCOMPARE(summaryDateKey(text), key);
}

void TestSummaryRules::intervalScan()
{
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    writeFile(folder, QStringLiteral("2024"),
              {op(QStringLiteral("29/02/2024")), op(QStringLiteral("01/03/2024")), op(QStringLiteral("20/03/2024")),
               op(QStringLiteral("31/03/2024")), op(QStringLiteral("01/04/2024")),
               op(QStringLiteral("01/03/2024"), QStringLiteral("18:00:00"))});
    // Of the six operations, 01/03, 20/03, 31/03 and the 18:00 of 01/03 fall in March. 29/02 and
    // 01/04 fall just outside.
    SummaryResult r = buildSummary(folder, CF, u"2024", u"01/03/2024", u"31/03/2024");
    QVERIFY(r.status.ok());
    QCOMPARE(r.lines.size(), 4); // both ends are in, in file order
    QVERIFY(r.lines.at(0).startsWith(u"DATA: 01/03/2024  ORE: 08:00:00"));
    QVERIFY(r.lines.at(2).startsWith(u"DATA: 31/03/2024"));
    // Lines keep file order, so the late 01/03 operation, appended last, comes last.
    QVERIFY(r.lines.at(3).startsWith(u"DATA: 01/03/2024  ORE: 18:00:00"));
    QCOMPARE(r.employee, QStringLiteral("ROSSI MARIO (codice fiscale: RSSMRA80A01H501U)"));
    QCOMPARE(r.unreadable, 0);

    // A one-day interval keeps both operations of that day.
    r = buildSummary(folder, CF, u"2024", u"01/03/2024", u"01/03/2024");
    QCOMPARE(r.lines.size(), 2);

    r = buildSummary(folder, CF, u"2024", u"02/04/2024", u"31/12/2024");
    QCOMPARE(r.lines.size(), 0);
    // With no line found, the employee label reads "- - -".
    QCOMPARE(r.employee, QStringLiteral("- - -"));
}

void TestSummaryRules::unreadableDatesAreSkippedAndCounted()
{
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    writeFile(folder, QStringLiteral("2024"),
              {op(QStringLiteral("01/03/2024")), op(QStringLiteral("3 marzo")), op(QStringLiteral("30/02/2024")),
               op(QStringLiteral("05/03/2024"))});
    const SummaryResult r = buildSummary(folder, CF, u"2024", u"01/01/2024", u"31/12/2024");
    QVERIFY(r.status.ok());
    // "3 marzo" and "30/02/2024" cannot be read as dates. They are skipped and counted, and the
    // scan goes on.
    QCOMPARE(r.lines.size(), 2); // the operation after the bad ones is still listed
    QVERIFY(r.lines.at(1).startsWith(u"DATA: 05/03/2024"));
    QCOMPARE(r.unreadable, 2);
    QVERIFY(unreadableNotice(2).contains(u"2 operazioni"));
}

void TestSummaryRules::manyLinesAcrossBlocks()
{
    // Enough lines to fill several blocks: each must read back whole.
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    std::vector<AttendanceRecord> ops;
    // i % 366 runs through every day of leap 2024, so all 2000 operations fall within the year.
    // Every third one (i % 3 == 0) has a 40-character note, and the rest have none.
    for (int i = 0; i < 2000; ++i)
        ops.push_back(op(formatDate(QDate(2024, 1, 1).addDays(i % 366)), QStringLiteral("08:00:00"),
                         QStringLiteral("Attivita %1").arg(i), i % 3 ? QString() : QString(40, u'n')));
    writeFile(folder, QStringLiteral("2024"), ops);
    const SummaryResult r = buildSummary(folder, CF, u"2024", u"01/01/2024", u"31/12/2024");
    QCOMPARE(r.lines.size(), 2000);
    for (int i = 0; i < 2000; ++i)
        QCOMPARE(r.lines.at(i), summaryLine(ops[size_t(i)].view()));
    QCOMPARE(r.lines.toList().size(), 2000);
}

void TestSummaryRules::emptyYearCreatesEmptyFile()
{
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    // No 2019 file exists yet. The scan creates it empty and returns no lines.
    const SummaryResult r = buildSummary(folder, CF, u"2019", u"01/01/2019", u"31/12/2019");
    QVERIFY(r.status.ok());
    QVERIFY(r.lines.isEmpty());
    QFileInfo f(folder + CF + QStringLiteral("_2019.rpd"));
    QVERIFY(f.exists());
    QCOMPARE(f.size(), 0);
}

void TestSummaryRules::refusesUnsafeFiscalCode()
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/sub/");
    // A code with a path in it is refused as a bad name.
    const SummaryResult r = buildSummary(folder, u"../../RSSMRA80A0", u"2024", u"01/01/2024", u"31/12/2024");
    QCOMPARE(r.status.error, IoError::BadName);
    AttendanceGrid grid;
    QCOMPARE(loadAttendanceGrid(folder, u"../X", u"2024", grid).error, IoError::BadName);
    // Not even the "sub/" folder is created, and nothing is written beside the temporary folder.
    QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}

void TestSummaryRules::printLines()
{
    // The employee text is trimmed and placed after a fixed prefix.
    QCOMPARE(summaryPrintTitle(u" ROSSI MARIO (codice fiscale: X) "),
             QStringLiteral("Riepilogo presenze del dipendente ROSSI MARIO (codice fiscale: X)"));
    const QStringList lines =
        summaryPrintLines({QStringLiteral("L1")}, summaryInterval(u"01/03/2024", u"01/03/2024"), u"1");
    QCOMPARE(lines, QStringList({QStringLiteral("L1"), QStringLiteral("- - - - - - - - - - - - - - - -"),
                                 QStringLiteral("INTERVALLO SELEZIONATO:    Dal   01/03/2024   al   01/03/2024"),
                                 QStringLiteral("TOTALE OPERAZIONI:  1")}));
}

void TestSummaryRules::gridAndExportRows()
{
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    AttendanceGrid grid;
    // A year with no file still loads, padded to GridDesignRows empty rows.
    QVERIFY(loadAttendanceGrid(folder, CF, u"2020", grid));
    QCOMPARE(grid.rowCount(), GridDesignRows);
    QCOMPARE(grid.cell(0, 0), QString());

    // An empty year exports ten rows of eight empty cells.
    const QString xls = folder + QStringLiteral("Presenze.xls");
    QVERIFY(writeAttendanceExport(xls, grid));
    QFile f(xls);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray doc = f.readAll();
    // There is one <tr> more than the ten data rows.
    QCOMPARE(doc.count("<tr>"), 11);
    QCOMPARE(doc.count("<td style=\"text-align: left;\"></td>"), 80);
    f.close();

    writeFile(folder, QStringLiteral("2024"),
              {op(QStringLiteral("01/03/2024")), op(QStringLiteral("02/03/2024"), QStringLiteral("09:00:00"),
                                                    QStringLiteral("Ufficio"), QStringLiteral("a<b & c"))});
    // With data present, the grid holds just the two operations, with no padding rows.
    QVERIFY(loadAttendanceGrid(folder, CF, u"2024", grid));
    QCOMPARE(grid.rowCount(), 2);
    QStringList row;
    for (int c = 0; c < AttendanceGridColumnCount; ++c)
        row << grid.cell(1, c);
    QCOMPARE(row,
             QStringList({"2", "ROSSI MARIO", CF, "INGRESSO", "02/03/2024", "09:00:00", "Sì", "Ufficio", "a<b & c"}));
    QVERIFY(writeAttendanceExport(xls, grid));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray doc2 = f.readAll();
    // "Sì" is written as the single Latin-1 byte 0xEC, not as UTF-8.
    QVERIFY(doc2.contains("<td style=\"text-align: left;\">S\xEC</td>"));
    // The note is escaped as HTML and is the last cell before the table closes.
    QVERIFY(doc2.contains("<td style=\"text-align: left;\">a&lt;b &amp; c</td></tr></table>"));
    // The row number is not exported: every data row starts with the name.
    QCOMPARE(doc2.count("<tr><td style=\"text-align: left;\">ROSSI MARIO</td>"), 2);
}

void TestSummaryRules::exportedNameCellIsTrimmed_data()
{
    QTest::addColumn<QString>("surname");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("cell");
    // clang-format off
    QTest::newRow("both") << "ROSSI" << "MARIO" << QByteArray("ROSSI MARIO");
    QTest::newRow("no first name") << "Solo" << "" << QByteArray("Solo");
    QTest::newRow("no surname") << "" << "Solo" << QByteArray("Solo");
    // With neither part, the exported cell is empty.
    QTest::newRow("neither") << "" << "" << QByteArray();
    QTest::newRow("stored with blanks") << "  ROSSI " << " MARIO  " << QByteArray("ROSSI MARIO");
    // clang-format on
}

void TestSummaryRules::exportedNameCellIsTrimmed()
{
    QFETCH(QString, surname);
    QFETCH(QString, name);
    QFETCH(QByteArray, cell);
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    AttendanceRecord r = op(QStringLiteral("01/03/2024"));
    r.set(Att::Cognome, surname);
    r.set(Att::Nome, name);
    writeFile(folder, QStringLiteral("2024"), {r});
    AttendanceGrid grid;
    QVERIFY(loadAttendanceGrid(folder, CF, u"2024", grid));
    const QString xls = folder + QStringLiteral("Presenze.xls");
    QVERIFY(writeAttendanceExport(xls, grid));
    QFile f(xls);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The cell must open its row and be followed by another cell. On failure, the expected text is
    // printed.
    QVERIFY2(f.readAll().contains("<tr><td style=\"text-align: left;\">" + cell + "</td><td"), cell.constData());
}

// No widgets are used, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestSummaryRules)
#include "tst_summaryrules.moc"
