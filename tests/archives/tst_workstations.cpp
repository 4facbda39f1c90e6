// Several workstations on one program folder: no record lost, torn or mixed,
// a killed writer leaves a clean archive, a held lock gives an error, not a hang.
#include "archives/ActivityList.h"
#include "archives/AtomicFile.h"
#include "archives/AttendanceArchive.h"
#include "archives/EmployeeArchive.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <sys/stat.h>
#include <sys/time.h>

using namespace orv;

namespace {
bool wholeCard(const EmployeeView& v)
{
    const QString note = v.Note();
    return note.size() == 250 && note.count(note.at(0)) == 250;
}
} // namespace

class TestWorkstations : public QObject {
    Q_OBJECT
private slots:
    void twoWritersAtOnce()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + u'/';
        QProcess a, b;
        const QString go = QString::number(QDateTime::currentMSecsSinceEpoch() + 500);
        a.start(ORVALIS_WORKER, {"append", folder, "A", "2000", go});
        b.start(ORVALIS_WORKER, {"append", folder, "B", "2000", go});
        QVERIFY(a.waitForFinished(120000) && b.waitForFinished(120000));
        QCOMPARE(a.exitCode(), 0);
        QCOMPARE(b.exitCode(), 0);

        AttendanceArchive att(folder, u"RSSMRA80A01H501U", u"2026");
        QVERIFY(att.open().ok());
        QCOMPARE(QFileInfo(att.path()).size(), 4000 * 316);
        QSet<QString> seen;
        // clang-format off
        QVERIFY(att.scan([&](const AttendanceView& v, qint64) {
                       const QString note = v.Note();
                       if (note.size() == 40 && note.count(note.at(0)) == 40)
                           seen.insert(v.Cognome() + v.Nome());
                       return true;
                   }).ok());
        // clang-format on
        QCOMPARE(seen.size(), 4000);

        EmployeeArchive emp(folder);
        QVERIFY(emp.open().ok());
        QCOMPARE(QFileInfo(emp.path()).size(), 400 * 3794);
        QSet<QString> cards;
        // clang-format off
        QVERIFY(emp.scan([&](const EmployeeView& v, qint64) {
                       if (wholeCard(v))
                           cards.insert(v.Cognome() + v.Nome());
                       return true;
                   }).ok());
        // clang-format on
        QCOMPARE(cards.size(), 400);
    }

    void killedWhileWriting()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + u'/';
        QProcess w;
        w.start(ORVALIS_WORKER, {"loop", folder});
        QVERIFY(w.waitForStarted());
        QElapsedTimer t;
        t.start();
        for (;;) { // let it get well into its loop
            EmployeeArchive probe(folder);
            if ((probe.open().ok() && probe.count() >= 300) || t.elapsed() > 20000)
                break;
            QTest::qWait(5);
        }
        QTest::qWait(50);
        ::kill(pid_t(w.processId()), SIGKILL);
        QVERIFY(w.waitForFinished(10000));
        // Every append that reported success before the kill is whole.
        qint64 lastDone = -1;
        for (const QByteArray& line : w.readAllStandardOutput().split('\n'))
            if (line.startsWith("done "))
                lastDone = line.mid(5).toLongLong();
        QVERIFY(lastDone > 0);

        EmployeeArchive emp(folder);
        QVERIFY(emp.open().ok());
        QVERIFY(emp.count() >= lastDone + 1);
        int bad = 0;
        // clang-format off
        QVERIFY(emp.scan([&](const EmployeeView& v, qint64 pos) {
                       if (pos <= lastDone && !wholeCard(v))
                           ++bad;
                       return true;
                   }).ok());
        // clang-format on
        QCOMPARE(bad, 0);
        qint64 pos = -1;
        EmployeeRecord r;
        r.set(Emp::Cognome, u"dopo");
        QVERIFY(emp.append(r, &pos).ok());
        QCOMPARE(QFileInfo(emp.path()).size() % 3794, 0);
        QVERIFY(emp.read(pos, r).ok());
        QCOMPARE(r.Cognome(), u"dopo"_qs);
    }

    // Three workstations append, rewrite and save the activity list while they
    // are killed at random, over a hundred times: every write they confirmed is
    // there once, nothing is torn or doubled, and no old temporary is left.
    void killedAtRandom()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + u'/';
        // A temporary left by a crash long ago goes; one of today stays.
        for (const char* n : {".Causali.lst.old1.tmp", ".Causali.lst.new1.tmp"}) {
            QFile f(folder + n);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        const timeval old[2] = {{::time(nullptr) - 7200, 0}, {::time(nullptr) - 7200, 0}};
        QCOMPARE(::utimes(QFile::encodeName(folder + ".Causali.lst.old1.tmp").constData(), old), 0);

        QRandomGenerator rnd(20261214);
        std::vector<std::unique_ptr<QProcess>> workers(3);
        int started = 0;
        QByteArray said;
        const auto start = [&](size_t w) {
            workers[w] = std::make_unique<QProcess>();
            workers[w]->start(ORVALIS_WORKER, {"ops", folder, QStringLiteral("w%1").arg(started++)});
            QVERIFY(workers[w]->waitForStarted());
        };
        const auto stop = [&](size_t w) {
            ::kill(pid_t(workers[w]->processId()), SIGKILL);
            QVERIFY(workers[w]->waitForFinished(10000));
            QCOMPARE(workers[w]->exitStatus(), QProcess::CrashExit); // killed, not failed
            said += workers[w]->readAllStandardOutput();
        };
        for (size_t w = 0; w < workers.size(); ++w)
            start(w);
        for (int kill = 0; kill < 120; ++kill) {
            QTest::qWait(int(rnd.bounded(5, 40)));
            const size_t w = rnd.bounded(int(workers.size()));
            stop(w);
            start(w);
        }
        QTest::qWait(100);
        for (size_t w = 0; w < workers.size(); ++w)
            stop(w);

        // What each workstation was told was saved; only whole lines count.
        QSet<QString> att, cards;
        QStringList lists;
        int rewrites = 0;
        for (const QByteArray& line : said.split('\n')) {
            const QList<QByteArray> f = line.split(' ');
            if (f.size() != 2)
                continue;
            if (f[0] == "att")
                att.insert(QString::fromLatin1(f[1]));
            else if (f[0] == "card")
                cards.insert(QString::fromLatin1(f[1]));
            else if (f[0] == "lst")
                lists << QString::fromLatin1(f[1]);
            else if (f[0] == "rew")
                ++rewrites;
        }
        QVERIFY(att.size() > 100 && !cards.isEmpty() && rewrites > 0 && !lists.isEmpty());

        QMap<QString, int> seen;
        AttendanceArchive a(folder, u"RSSMRA80A01H501U", u"2026");
        QVERIFY(a.open().ok());
        QCOMPARE(QFileInfo(a.path()).size() % 316, 0);
        // clang-format off
        QVERIFY(a.scan([&](const AttendanceView& v, qint64) {
                     const QString note = v.Note();
                     seen[note.size() == 40 && note.count(note.at(0)) == 40 ? v.Cognome() : QStringLiteral("torn")]++;
                     return true;
                 }).ok());
        // clang-format on
        QVERIFY(!seen.contains("torn"));
        for (auto it = seen.cbegin(); it != seen.cend(); ++it)
            QVERIFY2(it.value() == 1, qPrintable(it.key() + " twice"));
        for (const QString& t : att)
            QVERIFY2(seen.contains(t), qPrintable(t + " lost"));

        QMap<QString, int> cardSeen;
        EmployeeArchive e(folder);
        QVERIFY(e.open().ok());
        QCOMPARE(QFileInfo(e.path()).size() % 3794, 0);
        // clang-format off
        QVERIFY(e.scan([&](const EmployeeView& v, qint64) {
                     cardSeen[wholeCard(v) ? v.Cognome() : QStringLiteral("torn")]++;
                     return true;
                 }).ok());
        // clang-format on
        QVERIFY(!cardSeen.contains("torn"));
        // A confirmed card may since have been rewritten by another, so count them:
        // each kill leaves at most one card appended but never confirmed.
        QVERIFY(e.count() >= cards.size() && e.count() <= cards.size() + started);
        for (auto it = cardSeen.cbegin(); it != cardSeen.cend(); ++it)
            QVERIFY2(it.key().endsWith("-r") || it.value() == 1, qPrintable(it.key() + " twice"));

        // The activity list is one whole save: 50 lines of the same writer.
        QStringList lines;
        QVERIFY(ActivityList::load(folder + "Causali.lst", lines).ok());
        QCOMPARE(lines.size(), 50);
        QCOMPARE(lines.count(lines.first()), 50);
        QVERIFY(!QFile::exists(folder + ".Causali.lst.old1.tmp"));
        const QDateTime limit = QDateTime::currentDateTime().addSecs(-AtomicReplace::StaleTemporarySeconds);
        for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden))
            if (AtomicReplace::isTemporaryName(f.fileName()))
                QVERIFY2(f.lastModified() > limit, qPrintable(f.fileName()));
    }

    void heldLockGivesAnError()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + u'/';
        QProcess holder;
        holder.start(ORVALIS_WORKER, {"hold", folder, "10"});
        QVERIFY(holder.waitForReadyRead(10000));
        RecordFile::setLockTimeoutMs(300);
        const auto restore = qScopeGuard([] { RecordFile::setLockTimeoutMs(5000); }); // even if a check fails
        EmployeeArchive emp(folder);
        QVERIFY(emp.open().ok());
        QElapsedTimer t;
        t.start();
        QCOMPARE(emp.append(EmployeeRecord()).error, IoError::Locked);
        QVERIFY(t.elapsed() < 5000);
        RecordFile::setLockTimeoutMs(5000);
        holder.kill();
        holder.waitForFinished();
        QVERIFY(emp.append(EmployeeRecord()).ok()); // the lock dies with its holder
    }
};

QTEST_GUILESS_MAIN(TestWorkstations)
#include "tst_workstations.moc"
