// The count of wrong passwords per terminal: when it locks, for how long,
// across a restart, per terminal, and its log, also when a write fails.
#include "TestFolder.h"

#include "archives/TerminalGuard.h"

#include <QFile>
#include <QTest>

#include <sys/stat.h>

using namespace orv;

// Drives GuardState through scripted wrong and right passwords on a clock the test advances, and
// checks when it locks and for how long. A TerminalGuard bound to a folder, a name and a host
// saves and loads that state in its own file and appends one log line per lock. Each test makes a
// fresh program folder, so no file carries over between rows. The last test blocks the file paths
// and checks that failed writes leave a link's target untouched.
class TestTerminalGuard : public QObject {
    Q_OBJECT
private slots:
    void locks_data();
    void locks();
    void twoTerminalsCountApart();
    void damagedStateLocksNobody();
    void failedWritesKeepTheOldFiles_data();
    void failedWritesKeepTheOldFiles();
};

void TestTerminalGuard::locks_data()
{
    // Events a second apart unless "+N" moves the clock on: "w" wrong, "r" right,
    // "R" a restart (the state goes through its file).
    QTest::addColumn<QString>("events");
    QTest::addColumn<qint64>("lockedFor"); // at the end
    QTest::addColumn<int>("logLines");
    QTest::newRow("4 wrong") << u"w w w w"_qs << qint64(0) << 0;
    QTest::newRow("5 wrong") << u"w w w w w"_qs << qint64(30) << 1;
    // The first wrong is at start+1 and the fifth at start+65, so these five never lock.
    QTest::newRow("5 wrong over more than a minute") << u"w w w +60 w w"_qs << qint64(0) << 0;
    // The lock from start+5 ends at start+35, so the wrong at start+36 starts a new count and only
    // the first lock is logged.
    QTest::newRow("6 wrong: the 6th after the lock counts afresh") << u"w w w w w +30 w"_qs << qint64(0) << 1;
    QTest::newRow("second lock doubles") << u"w w w w w +30 w w w w w"_qs << qint64(60) << 2;
    QTest::newRow("a right one resets") << u"w w w w r w"_qs << qint64(0) << 0;
    QTest::newRow("a right one resets the doubling") << u"w w w w w +30 r w w w w w"_qs << qint64(30) << 2;
    QTest::newRow("a restart in the middle") << u"w w R w w w"_qs << qint64(30) << 1;
    // The fifth wrong at start+5 locks until start+35; R lands on start+6 and +10 on start+16, so
    // 19 seconds are left after reloading.
    QTest::newRow("a restart during a lock") << u"w w w w w R +10"_qs << qint64(19) << 1;
    QString seven;
    for (int i = 0; i < 7; ++i)
        seven += u"w w w w w +900 "_qs;
    // Locks run 30, 60, 120, 240 and 480, then 900 twice where doubling would give 960 and 1920;
    // the final -900 steps back to the moment of the seventh lock, so its full 900 remain.
    QTest::newRow("doubling stops at 15 minutes") << seven + u"-900"_qs << qint64(900) << 7;
}

void TestTerminalGuard::locks()
{
    QFETCH(QString, events);
    orvtest::ProgramFolderFixture folder;
    const TerminalGuard guard(folder.path(), u"Accesso"_qs, u"cassa-1"_qs);
    GuardState state;
    qint64 now = 1'700'000'000;
    int logged = 0;
    for (const QString& e : events.split(u' ', Qt::SkipEmptyParts)) {
        if (e.startsWith(u'+') || e.startsWith(u'-')) {
            now += e.toLongLong();
            continue;
        }
        ++now;
        if (e == u"w") {
            // wrong returns the new lock's length in seconds, or zero when this failure does not
            // lock, so the log is written once per lock.
            if (const qint64 lock = state.wrong(now)) {
                QVERIFY(guard.log(u"07/03/2025 08:05:09"_qs, GuardState::MaxFailures, lock));
                ++logged;
            }
        } else if (e == u"r") {
            state.right();
        } else if (e == u"R") {
            QVERIFY(guard.save(state));
            // A fresh guard over the same folder sees only what save wrote, so the count and any
            // running lock must survive the file.
            state = TerminalGuard(folder.path(), u"Accesso"_qs, u"cassa-1"_qs).load();
        }
    }
    QTEST(state.remaining(now), "lockedFor");
    QStringList lines;
    QVERIFY(TerminalGuard::readLog(folder.path(), lines));
    QTEST(int(lines.size()), "logLines");
    // Only the first line is compared, and in every row the first lock lasts 30 seconds.
    if (!lines.isEmpty())
        QCOMPARE(lines.first(), u"07/03/2025 08:05:09\tcassa-1\tAccesso\t5 password errate\tbloccato per 30 s"_qs);
}

void TestTerminalGuard::twoTerminalsCountApart()
{
    orvtest::ProgramFolderFixture folder;
    const TerminalGuard one(folder.path(), u"Accesso"_qs, u"cassa-1"_qs);
    const TerminalGuard two(folder.path(), u"Accesso"_qs, u"cassa-2"_qs);
    const TerminalGuard admin(folder.path(), u"Amministratore"_qs, u"cassa-1"_qs);
    GuardState s;
    for (int i = 0; i < 5; ++i)
        s.wrong(100 + i);
    QVERIFY(one.save(s));
    // Five wrongs at 100 to 104 lock until 134, so 29 seconds remain at 105; the other host and
    // the other name read their own files and find no lock.
    QCOMPARE(one.load().remaining(105), qint64(29));
    QCOMPARE(two.load().remaining(105), qint64(0));
    QCOMPARE(admin.load().remaining(105), qint64(0));
    // A host name cannot lead the file out of the folder.
    QCOMPARE(TerminalGuard(folder.path(), u"Accesso"_qs, u"../../x"_qs).statePath(),
             folder.path() + u"Tentativi_Accesso_x.txt"_qs);
}

void TestTerminalGuard::damagedStateLocksNobody()
{
    // With one malformed failures line, the far-off until value must not lock anyone.
    QCOMPARE(GuardState::parse("locks 2\nuntil 99999999999999\nfailures 1 2 x\n").remaining(0), qint64(0));
    QCOMPARE(GuardState::parse("\xff\xfe garbage").locks, 0);
}

void TestTerminalGuard::failedWritesKeepTheOldFiles_data()
{
    QTest::addColumn<bool>("log"); // else the state file
    QTest::addColumn<QString>("inTheWay");
    QTest::newRow("state: a folder") << false << u"folder"_qs;
    QTest::newRow("state: a link") << false << u"link"_qs;
    QTest::newRow("log: a folder") << true << u"folder"_qs;
    QTest::newRow("log: a link") << true << u"link"_qs;
    QTest::newRow("log: a FIFO") << true << u"fifo"_qs;
}

void TestTerminalGuard::failedWritesKeepTheOldFiles()
{
    QFETCH(bool, log);
    QFETCH(QString, inTheWay);
    orvtest::ProgramFolderFixture folder;
    const TerminalGuard guard(folder.path(), u"Accesso"_qs, u"cassa-1"_qs);
    const QString path = log ? guard.logPath() : guard.statePath();
    const QString target = folder.file(u"target"_qs);
    {
        QFile t(target);
        QVERIFY(t.open(QIODevice::WriteOnly));
        t.write("untouched");
    }
    if (inTheWay == u"folder")
        QVERIFY(QDir().mkdir(path));
    else if (inTheWay == u"link")
        QVERIFY(QFile::link(target, path));
    else
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    GuardState s;
    s.wrong(1);
    const Status st = log ? guard.log(u"07/03/2025 08:05:09"_qs, 5, 30) : guard.save(s);
    QVERIFY(!st);
    QFile t(target);
    QVERIFY(t.open(QIODevice::ReadOnly));
    QCOMPARE(t.readAll(), QByteArray("untouched"));
}

QTEST_APPLESS_MAIN(TestTerminalGuard)
#include "tst_terminalguard.moc"
