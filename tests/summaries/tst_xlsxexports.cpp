// The employee and attendance exports as XLSX, beside their .xls: texts stay
// texts (leading zeros, "=1+1"), real dates and times are dates and times,
// and what is not a real date stays the text it was.
#include "archives/EmployeeRecord.h"
#include "registry/ExportGrid.h"
#include "summaries/SummaryRules.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace orv;

namespace {

// Runs unzip -p, which writes the named member of the XLSX package to standard output, and returns
// those bytes. If unzip fails or the member is absent, the result is empty and every contains
// check on it fails.
QByteArray unzipped(const QString& xlsx, const QString& member)
{
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), xlsx, member});
    // This blocks for at most Qt's default timeout of thirty seconds, and only then is the output
    // read.
    p.waitForFinished();
    return p.readAllStandardOutput();
}

} // namespace

class TestXlsxExports : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // init runs before each test function, so both tests are skipped, rather than failed on
        // empty output, wherever unzip is not on the PATH.
        if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty())
            QSKIP("unzip is not installed");
    }

    void employees()
    {
        EmployeeRecord card;
        // A surname that looks like a formula must reach the sheet as an inline string in a t
        // element; the check on f below proves that no cell became a formula.
        card.set(Emp::Cognome, u"=1+1");
        card.set(Emp::Nome, u"Niccolò");
        card.set(Emp::CodFisc, u"00123");
        card.set(Emp::DataNasc, u"01/02/1980");
        card.set(Emp::Assunzione, u"31/02/2020"); // not a date: kept as typed
        ExportGridModel grid;
        // The grid holds the single packed card, so the sheet has one data row under its header.
        grid.setCards({ExportGridModel::packCard(card.view())});
        QTemporaryDir dir;
        const QString path = dir.filePath(QString::fromLatin1(EmployeeXlsxFile));
        QVERIFY(writeEmployeeExportXlsx(path, grid).ok());
        const QByteArray sheet = unzipped(path, QStringLiteral("xl/worksheets/sheet1.xml"));
        QVERIFY(unzipped(path, QStringLiteral("xl/workbook.xml")).contains("name=\"Riepilogo Dipendenti\""));
        QVERIFY(sheet.contains("<t>Cognome e nome dipendente</t>"));
        // The name column joins surname and first name with one space; the bytes C3 B2 are ò in
        // UTF-8.
        QVERIFY(sheet.contains("<t>=1+1 Niccol\xC3\xB2</t>"));
        QVERIFY(sheet.contains("<t>00123</t>"));
        // Day numbers count from the 1900 epoch: 1 January 1980 is 29221, and 31 days later 1
        // February is 29252.
        QVERIFY(sheet.contains("<v>29252</v>")); // 1 February 1980 as a day number
        QVERIFY(sheet.contains("<t>31/02/2020</t>"));
        QVERIFY(!sheet.contains("<f>"));
    }

    void attendance()
    {
        AttendanceGrid grid;
        AttendanceRecord op;
        op.set(Att::Cognome, u"ROSSI");
        op.set(Att::CodFisc, u"RSSMRA80A01H501U");
        op.set(Att::Operazione, u"INGRESSO");
        op.set(Att::Data, u"06/03/2025");
        op.set(Att::Ore, u"08:30:00");
        op.set(Att::Note, u"+39 chiamare");
        grid.records.push_back(op);
        // The second record reuses op and changes only the date and time. 6/3/2025 has no leading
        // zeros and 25:00:00 is not a valid time, so both must come out as text.
        op.set(Att::Data, u"6/3/2025");
        op.set(Att::Ore, u"25:00:00");
        grid.records.push_back(op);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Presenze.xlsx"));
        QVERIFY(writeAttendanceExportXlsx(path, grid).ok());
        const QByteArray sheet = unzipped(path, QStringLiteral("xl/worksheets/sheet1.xml"));
        const QByteArray styles = unzipped(path, QStringLiteral("xl/styles.xml"));
        QVERIFY(styles.contains("formatCode=\"hh:mm:ss\""));
        // 1 January 2025 is 45658; adding 31 and 28 days gives 1 March as 45717, so 6 March is
        // 45722.
        QVERIFY(sheet.contains("<v>45722</v>"));   // 6 March 2025
        // 8.5 hours divided by 24 is 0.3541666…; only the leading digits are matched, since the
        // number of written decimals is not fixed.
        QVERIFY(sheet.contains("<v>0.354166666")); // 08:30:00
        QVERIFY(sheet.contains("<t>6/3/2025</t>"));
        QVERIFY(sheet.contains("<t>25:00:00</t>"));
        QVERIFY(sheet.contains("<t>+39 chiamare</t>"));
        QVERIFY(!sheet.contains("<f>"));
    }
};

QTEST_MAIN(TestXlsxExports)
#include "tst_xlsxexports.moc"
