// The busy cursor while an archive waits for another workstation's lock.
#include "TestFolder.h"
#include "archives/EmployeeArchive.h"
#include "platform/BusyCursor.h"

#include <QGuiApplication>
#include <QScopeGuard>
#include <QTest>
#include <QThread>

#include <atomic>
#include <thread>

using namespace orv;

namespace {
// A card as saved: an empty one (no surname) reads as never confirmed.
EmployeeRecord aCard()
{
    EmployeeRecord r;
    r.set(Emp::Cognome, u"ROSSI");
    return r;
}
} // namespace

class TestBusyCursor : public QObject {
    Q_OBJECT
private slots:
    void shownWhileItLives()
    {
        QVERIFY(!QGuiApplication::overrideCursor());
        {
            BusyCursor busy;
            QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        }
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    // A wait that ends in a timeout gives the cursor back all the same.
    void lockWaitLeavesNoCursorBehind()
    {
        orvtest::ProgramFolderFixture pf;
        showBusyCursorWhileWaitingForLocks();
        RecordFile::setLockTimeoutMs(50);
        EmployeeArchive reader, writer;
        QVERIFY(reader.open().ok() && writer.open().ok());
        QVERIFY(reader.append(aCard()).ok());
        Status inside;
        // clang-format off
        QVERIFY(reader.scan([&](const EmployeeView&, qint64) {
                          inside = writer.append(aCard());
                          return true;
                      }).ok());
        // clang-format on
        RecordFile::setLockTimeoutMs(5000);
        RecordFile::setLockWaitHook({});
        QCOMPARE(inside.error, IoError::Locked);
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    // A scan off the window's thread waits under its task's own cursor: the
    // cursor is never touched from that thread.
    void lockWaitOffTheWindowsThreadLeavesTheCursorAlone()
    {
        orvtest::ProgramFolderFixture pf;
        showBusyCursorWhileWaitingForLocks();
        RecordFile::setLockTimeoutMs(200);
        const auto restore = qScopeGuard([] {
            RecordFile::setLockTimeoutMs(5000);
            RecordFile::setLockWaitHook({});
        });
        EmployeeArchive reader, writer;
        QVERIFY(reader.open().ok() && writer.open().ok());
        QVERIFY(reader.append(aCard()).ok());
        Status inside;
        bool cursorSeen = false;
        // clang-format off
        QVERIFY(reader.scan([&](const EmployeeView&, qint64) {
                          std::atomic<bool> over{false};
                          std::thread worker([&] {
                              inside = writer.append(aCard());
                              over = true;
                          });
                          while (!over) {
                              cursorSeen = cursorSeen || QGuiApplication::overrideCursor();
                              QThread::msleep(1);
                          }
                          worker.join();
                          return true;
                      }).ok());
        // clang-format on
        QCOMPARE(inside.error, IoError::Locked);
        QVERIFY(!cursorSeen);
        QVERIFY(!QGuiApplication::overrideCursor());
    }
};

QTEST_MAIN(TestBusyCursor)
#include "tst_busycursor.moc"
