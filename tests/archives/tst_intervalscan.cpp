// The one pass over an attendance file that the summary and the timecards share.
#include "TestFolder.h"
#include "archives/AttendanceArchive.h"
#include "archives/IntervalScan.h"
#include "archives/RecordFile.h"
#include "archives/Text.h"

#include <QFile>
#include <QTest>

#include <sys/wait.h>
#include <unistd.h>

using namespace orv;

namespace {

// The code passed to every archive and scan here; it also names the file, e.g. CF_2024.rpd.
const QString CF = QStringLiteral("RSSMRA80A01H501U");

// One operation per item, "dd/mm/yyyy SURNAME", appended in order to the 2024 file.
void writeFile(const QString& folder, const QStringList& items)
{
    // section(u' ', 1) keeps everything after the first space, so the item " C" gives an empty
    // date and the surname "C".
    AttendanceArchive a(folder, CF, u"2024");
    QVERIFY(a.open());
    for (const QString& item : items) {
        AttendanceRecord r;
        r.set(Att::Data, item.section(u' ', 0, 0));
        r.set(Att::Cognome, item.section(u' ', 1));
        QVERIFY(a.append(r));
    }
}

// March 2024 as yyyymmdd keys, both ends included: the data rows take 01/03 and 31/03.
IntervalScan march(const QString& folder, IntervalScan::Absent whenAbsent = IntervalScan::Absent::Create)
{
    return {folder, CF, QStringLiteral("2024"), {20240301, 20240331}, whenAbsent};
}

} // namespace

// Registering the enum lets addColumn and QFETCH carry it.
Q_DECLARE_METATYPE(orv::IntervalScan::Absent)

class TestIntervalScan : public QObject {
    Q_OBJECT
private slots:
    void keepsTheInterval_data();
    void keepsTheInterval();
    void lastTakenAcrossChunks_data();
    void lastTakenAcrossChunks();
    void absentFile_data();
    void absentFile();
    void refusesUnsafeFiscalCode();
    void fileCutShortMidScan_data();
    void fileCutShortMidScan();
};

void TestIntervalScan::keepsTheInterval_data()
{
    QTest::addColumn<QStringList>("file");  // "dd/mm/yyyy SURNAME"; a surname ending in '!' is refused by `take`
    QTest::addColumn<QStringList>("taken"); // "SURNAME dd/mm/yyyy" from the day handed to `take`
    QTest::addColumn<qint64>("unreadable");
    QTest::addColumn<QString>("last"); // surname of the last operation taken
    // clang-format off
    QTest::newRow("both ends in, in file order")
        << QStringList{"29/02/2024 A", "01/03/2024 B", "31/03/2024 C", "01/04/2024 D", "01/03/2024 E"}
        << QStringList{"B 01/03/2024", "C 31/03/2024", "E 01/03/2024"} << qint64(0) << "E";
    QTest::newRow("the last taken is not the file's last")
        << QStringList{"02/03/2024 A", "02/04/2024 B"} << QStringList{"A 02/03/2024"} << qint64(0) << "A";
    QTest::newRow("unreadable dates are counted, what follows is read")
        << QStringList{"04/03/2024 A", "31/02/2024 B", " C", "3 marzo D", "05/03/2024 E"}
        << QStringList{"A 04/03/2024", "E 05/03/2024"} << qint64(3) << "E";
    QTest::newRow("an unreadable date like the one before it")
        << QStringList{"31/02/2024 A", "31/02/2024 B", "10/03/2024 C"} << QStringList{"C 10/03/2024"} << qint64(2) << "C";
    QTest::newRow("refused operations are counted and not kept as last")
        << QStringList{"01/03/2024 A", "01/03/2024 B!", "01/04/2024 C!"} << QStringList{"A 01/03/2024"} << qint64(1)
        << "A";
    QTest::newRow("nothing in the interval")
        << QStringList{"29/02/2024 A", "01/04/2024 B"} << QStringList{} << qint64(0) << "";
    // clang-format on
}

void TestIntervalScan::keepsTheInterval()
{
    QFETCH(QStringList, file);
    QFETCH(QStringList, taken);
    QFETCH(qint64, unreadable);
    QFETCH(QString, last);
    orvtest::ProgramFolderFixture dir;
    writeFile(dir.path(), file);
    QStringList seen;
    const IntervalResult r = scanInterval(march(dir.path()), [&](const AttendanceView& op, qint64 day) {
        if (op.Cognome().endsWith(u'!'))
            return false;
        // `day` is a Julian day number; it is turned back into a date for the comparison.
        seen << op.Cognome() + u' ' + formatDate(QDate::fromJulianDay(day));
        return true;
    });
    QVERIFY(r.status);
    QCOMPARE(seen, taken);
    QCOMPARE(r.unreadable, unreadable);
    QCOMPARE(r.last ? r.last->Cognome() : QString(), last);
}

// The file is read in chunks through one buffer: the last operation taken
// must survive the chunks read after it.
void TestIntervalScan::lastTakenAcrossChunks_data()
{
    QTest::addColumn<int>("lastDay"); // the interval's, from 01/01/2024: one operation a day
    // How many whole records one scan chunk holds.
    const int perChunk = int(RecordFile::ScanChunkBytes / AttendanceRecord::Size);
    QTest::newRow("a chunk's last") << perChunk - 1;
    QTest::newRow("the next chunk's first") << perChunk;
    QTest::newRow("inside a later chunk") << perChunk + 400;
    QTest::newRow("the file's last") << 1999;
}

void TestIntervalScan::lastTakenAcrossChunks()
{
    QFETCH(int, lastDay);
    orvtest::ProgramFolderFixture dir;
    QStringList items;
    // 2000 records, one a day from 1 January 2024, span several chunks.
    for (int i = 0; i < 2000; ++i)
        items << formatDate(QDate(2024, 1, 1).addDays(i)) + QStringLiteral(" OP%1").arg(i);
    writeFile(dir.path(), items);
    IntervalScan scan = march(dir.path());
    // The interval ends on day lastDay, so lastDay + 1 operations are taken and the last is
    // OP<lastDay>, even though later chunks are read into the same buffer.
    scan.days = {20240101, DayInterval::key(QDate(2024, 1, 1).addDays(lastDay))};
    int taken = 0;
    const IntervalResult r = scanInterval(scan, [&](const AttendanceView&, qint64) { return ++taken > 0; });
    QVERIFY(r.status);
    QCOMPARE(taken, lastDay + 1);
    QVERIFY(r.last);
    QCOMPARE(r.last->Cognome(), QStringLiteral("OP%1").arg(lastDay));
}

void TestIntervalScan::absentFile_data()
{
    QTest::addColumn<IntervalScan::Absent>("whenAbsent");
    QTest::addColumn<bool>("created");
    QTest::newRow("created empty") << IntervalScan::Absent::Create << true;
    QTest::newRow("left absent") << IntervalScan::Absent::Skip << false;
}

void TestIntervalScan::absentFile()
{
    QFETCH(IntervalScan::Absent, whenAbsent);
    QFETCH(bool, created);
    orvtest::ProgramFolderFixture dir;
    const IntervalResult r =
        scanInterval(march(dir.path(), whenAbsent), [](const AttendanceView&, qint64) { return true; });
    QVERIFY(r.status);
    QVERIFY(!r.last);
    QCOMPARE(QFile::exists(dir.file(CF + QStringLiteral("_2024.rpd"))), created);
}

void TestIntervalScan::refusesUnsafeFiscalCode()
{
    orvtest::ProgramFolderFixture dir;
    IntervalScan scan = march(dir.path());
    scan.codFisc = QStringLiteral("../../RSSMRA80A0");
    // A code holding path parts is refused with BadName before anything is made: the folder stays
    // empty.
    QCOMPARE(scanInterval(scan, [](const AttendanceView&, qint64) { return true; }).status.error, IoError::BadName);
    QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}

// Another program (a copy, a restore, a sync tool: our lock is advisory) cuts
// the file while it is scanned. The scan must report it, not crash: through a
// mapping the next record read would be a SIGBUS.
void TestIntervalScan::fileCutShortMidScan_data()
{
    QTest::addColumn<qint64>("cutAt"); // bytes left by the other program
    const qint64 perChunk = RecordFile::ScanChunkBytes / AttendanceRecord::Size;
    QTest::newRow("emptied") << qint64(0);
    QTest::newRow("inside the next chunk, mid-record") << (perChunk + 10) * AttendanceRecord::Size + 100;
    QTest::newRow("at the end of the chunk being visited") << perChunk * AttendanceRecord::Size;
}

void TestIntervalScan::fileCutShortMidScan()
{
    QFETCH(qint64, cutAt);
    orvtest::ProgramFolderFixture dir;
    const QByteArray path = QFile::encodeName(dir.file(CF + QStringLiteral("_2024.rpd")));
    QFile out(QString::fromLocal8Bit(path));
    QVERIFY(out.open(QIODevice::WriteOnly));
    for (int i = 0; i < 2000; ++i) {
        AttendanceRecord r;
        // i / 4: four records a day, so the whole of 2024 takes every record still there.
        r.set(Att::Data, formatDate(QDate(2024, 1, 1).addDays(i / 4)));
        r.set(Att::Cognome, QStringLiteral("OP%1").arg(i));
        QCOMPARE(out.write(r.data(), AttendanceRecord::Size), qint64(AttendanceRecord::Size));
    }
    out.close();
    const qint64 perChunk = RecordFile::ScanChunkBytes / AttendanceRecord::Size;
    IntervalScan scan = march(dir.path());
    scan.days = {20240101, 20241231};
    qint64 taken = 0;
    const IntervalResult r = scanInterval(scan, [&](const AttendanceView&, qint64) {
        if (++taken == 1) {
            // The first chunk is in our buffer: another process cuts the file now.
            const pid_t child = ::fork();
            if (child == 0)
                ::_exit(::truncate(path.constData(), off_t(cutAt)) == 0 ? 0 : 1);
            int status = -1;
            ::waitpid(child, &status, 0);
            // Without the cut there would be nothing to test; qFatal stops the run.
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
                qFatal("the other process could not truncate the file");
        }
        return true;
    });
    // Whatever cutAt is, the scan stops with CannotRead and says the file shrank.
    QCOMPARE(r.status.error, IoError::CannotRead);
    QVERIFY2(r.status.detail.contains(QStringLiteral("got shorter while it was read")), qPrintable(r.status.detail));
    // Everything in the first chunk, already buffered, is delivered; nothing after the cut is,
    // even when it is empty.
    QCOMPARE(taken, perChunk); // what was read before the cut, nothing after it
    QCOMPARE(r.last->Cognome(), QStringLiteral("OP%1").arg(perChunk - 1));
}

QTEST_GUILESS_MAIN(TestIntervalScan)
#include "tst_intervalscan.moc"
