// Several workstations on one program folder: no record lost, torn or mixed,
// a killed writer leaves a clean archive, a held lock gives an error, not a hang.
#include "archives/AttendanceArchive.h"
#include "archives/EmployeeArchive.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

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
