// The XLSX and CSV tables: their bytes as a spreadsheet reads them, and the
// old file kept whole when a write fails.
#include "FileBytes.h"
#include "TestFolder.h"
#include "archives/TableFile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace orv;

namespace {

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
    row(QStringLiteral("=1+1"), QStringLiteral("00123"), 2, 8 * 3600 + 30 * 60 + 40, 8.5);
    row(QStringLiteral("D'Angelo; \"Gino\"\nsecondo"), QStringLiteral("-5"), 0, 0, 0);
    row(QStringLiteral("@Sala"), QStringLiteral("+39"), 22, 170 * 3600 + 5 * 60, 170.08);
    row(QStringLiteral("Niccolò Forlì"), QString(), 1, 59, 0);
    return t;
}

// Runs `write` in a child process whose files may not grow past `limit`
// bytes (SIGXFSZ ignored, so writes fail as on a full disk); its exit code is
// 0 when `write` reported success.
int inFullDisk(const std::function<bool()>& write, rlim_t limit)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit rl{limit, limit};
        ::setrlimit(RLIMIT_FSIZE, &rl);
        ::_exit(write() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

using orvtest::unzipped;

} // namespace

class TestTableFile : public QObject {
    Q_OBJECT
private slots:
    void csvBytes();
    void xlsxReadBack();
    void xlsxStreamed();
    void failedWritesKeepTheOldFile_data();
    void failedWritesKeepTheOldFile();
};

void TestTableFile::csvBytes()
{
    const QByteArray expected = "\xEF\xBB\xBF"
                                "Dipendente;Codice fiscale;Giorni;Ore lavorate;Ore decimali\r\n"
                                "'=1+1;00123;2;8:30;8,50\r\n"
                                "\"D'Angelo; \"\"Gino\"\"\nsecondo\";'-5;0;0:00;0,00\r\n"
                                "'@Sala;'+39;22;170:05;170,08\r\n"
                                "Niccol\xC3\xB2 Forl\xC3\xAC;;1;0:00;0,00\r\n";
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
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("an older export");
    old.close();
    QVERIFY(writeTableXlsx(path, sample()));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("Cartellino.xlsx")});

    const QByteArray sheet = unzipped(path, QStringLiteral("xl/worksheets/sheet1.xml"));
    const QByteArray strings = unzipped(path, QStringLiteral("xl/sharedStrings.xml"));
    const QByteArray styles = unzipped(path, QStringLiteral("xl/styles.xml"));
    const QByteArray book = unzipped(path, QStringLiteral("xl/workbook.xml"));
    QVERIFY(book.contains("name=\"Cartellino\""));
    // Texts are shared strings, never formulas: "=1+1" and "00123" stay as written.
    QVERIFY(!sheet.contains("<f>"));
    QVERIFY(strings.contains("<t>=1+1</t>"));
    QVERIFY(strings.contains("<t>00123</t>"));
    QVERIFY(strings.contains("<t>-5</t>"));
    QVERIFY(strings.contains("Niccol\xC3\xB2 Forl\xC3\xAC"));
    QVERIFY(sheet.contains("<c r=\"B2\" s=\"2\" t=\"s\">"));
    // Worked time as a fraction of a day in [h]:mm, seconds dropped: 8:30 and 170:05.
    QVERIFY(styles.contains("formatCode=\"[h]:mm\""));
    QVERIFY(sheet.contains("<c r=\"D2\" s=\"3\"><v>0.354166666666666"));
    QVERIFY(sheet.contains("<c r=\"D4\" s=\"3\"><v>7.08680555555555"));
    QVERIFY(sheet.contains("<c r=\"C4\"><v>22</v></c>"));
    // A bold, frozen header and column widths.
    QVERIFY(sheet.contains("<pane ySplit=\"1\" topLeftCell=\"A2\" activePane=\"bottomLeft\" state=\"frozen\"/>"));
    QVERIFY(sheet.contains("<c r=\"A1\" s=\"1\" t=\"s\">"));
    QVERIFY(styles.contains("<b/>"));
    QVERIFY(sheet.contains("<col min=\"1\" max=\"1\" width=\"30.7109375\""));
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
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Dipendenti.xlsx"});
    const QByteArray sheet = unzipped(path, QStringLiteral("xl/worksheets/sheet1.xml"));
    const QByteArray styles = unzipped(path, QStringLiteral("xl/styles.xml"));
    QVERIFY(!sheet.contains("<f>"));
    QVERIFY(sheet.contains("<t>=1+1</t>"));
    QVERIFY(sheet.contains("<t>00123</t>"));
    QVERIFY(sheet.contains("<t>Niccol\xC3\xB2 &amp; &lt;Forl\xC3\xAC&gt;</t>"));
    QVERIFY(sheet.contains("<t>31/02/2020</t>")); // not a date: kept as written
    QVERIFY(styles.contains("formatCode=\"dd/mm/yyyy\""));
    QVERIFY2(sheet.contains("<v>43862</v>"), sheet.constData()); // 1 February 2020
    QVERIFY(sheet.contains("<v>61</v>"));                        // 1 March 1900
}

void TestTableFile::failedWritesKeepTheOldFile_data()
{
    QTest::addColumn<bool>("xlsx");
    QTest::newRow("xlsx") << true;
    QTest::newRow("csv") << false;
}

void TestTableFile::failedWritesKeepTheOldFile()
{
    QFETCH(bool, xlsx);
    const auto write = [xlsx](const QString& path, const Table& t) {
        return xlsx ? writeTableXlsx(path, t) : writeTableCsv(path, t);
    };
    QTemporaryDir dir;
    Table big = sample();
    for (int i = 0; i < 4000; ++i)
        big.rows.push_back(big.rows[size_t(i % 4)]);

    // The disk fills up halfway: the old file stays whole and the failure is told.
    const QString path = dir.filePath(QStringLiteral("Riepilogo_2024-03.out"));
    const QByteArray old(20000, 'o');
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(old);
    f.close();
    QCOMPARE(inFullDisk([&] { return bool(write(path, big)); }, 4096), 1);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), old);
    f.close();
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(path).fileName()});

    // A folder where the file goes, and a folder where nothing can be created.
    const QString folder = dir.filePath(QStringLiteral("cartella"));
    QVERIFY(QDir().mkpath(folder + QStringLiteral("/dentro")));
    QVERIFY(!write(folder, sample()));
    QVERIFY(QFileInfo(folder + QStringLiteral("/dentro")).isDir());
    QTemporaryDir scratch;
    QVERIFY(!write(orvtest::unwritableFolder(scratch) + QStringLiteral("x.out"), sample()));
}

QTEST_GUILESS_MAIN(TestTableFile)
#include "tst_tablefile.moc"
