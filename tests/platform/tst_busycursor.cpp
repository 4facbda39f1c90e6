// The busy cursor while an archive waits for another workstation's lock.
#include "TestFolder.h"
#include "archives/EmployeeArchive.h"
#include "platform/BusyCursor.h"

#include <QGuiApplication>
#include <QTest>

using namespace orv;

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
        QVERIFY(reader.append(EmployeeRecord()).ok());
        Status inside;
        // clang-format off
        QVERIFY(reader.scan([&](const EmployeeView&, qint64) {
                          inside = writer.append(EmployeeRecord());
                          return true;
                      }).ok());
        // clang-format on
        RecordFile::setLockTimeoutMs(5000);
        RecordFile::setLockWaitHook({});
        QCOMPARE(inside.error, IoError::Locked);
        QVERIFY(!QGuiApplication::overrideCursor());
    }
};

QTEST_MAIN(TestBusyCursor)
#include "tst_busycursor.moc"
