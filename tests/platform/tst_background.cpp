// Long work off the window's thread: the result comes back on the window's
// thread, the window takes no input meanwhile and shows the busy cursor, the
// progress box offers "Annulla", and nothing comes back after a cancel or to
// a window that is gone.
#include "platform/Background.h"

#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QSemaphore>
#include <QTest>
#include <QThread>

using namespace orv;

class TestBackground : public QObject {
    Q_OBJECT
private slots:
    // init runs before every test. A 1000 ms delay keeps the progress box away in the short tests,
    // and annullaStopsTheWork lowers it to 20 ms.
    void init() { setProgressDelayMs(1000); }

    void resultComesBackOnTheWindowsThread()
    {
        QWidget window;
        auto* button = new QPushButton(QStringLiteral("Esegui"), &window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        int clicks = 0;
        connect(button, &QPushButton::clicked, [&] { ++clicks; });

        // The work blocks on the semaphore, so the test can inspect the window while the task is
        // still running.
        QSemaphore go;
        QThread* workThread = nullptr;
        QThread* doneThread = nullptr;
        int result = 0;
        runInBackground<int>(
            &window, QStringLiteral("Lettura..."),
            [&](const CancelFlag&) {
                workThread = QThread::currentThread();
                go.acquire();
                return 42;
            },
            [&](int r) {
                doneThread = QThread::currentThread();
                result = r;
            });
        QCOMPARE(backgroundTasksRunning(), 1);
        QVERIFY(QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor);
        // Clicks and keys sent while the task runs must not reach the button, which is why clicks
        // stays 0.
        QTest::mouseClick(button, Qt::LeftButton); // swallowed: the work is not started twice
        QTest::keyClick(button, Qt::Key_Space);
        QCOMPARE(clicks, 0);
        go.release();
        // QTRY keeps the event loop turning, and that is what lets the result reach the window's
        // thread.
        QTRY_COMPARE(backgroundTasksRunning(), 0);
        QCOMPARE(result, 42);
        QVERIFY(workThread != qApp->thread());
        QCOMPARE(doneThread, qApp->thread());
        QVERIFY(!QApplication::overrideCursor());
        // Once the task ends, input goes through again.
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(clicks, 1);
    }

    void annullaStopsTheWork()
    {
        setProgressDelayMs(20);
        QWidget window;
        window.show();
        bool done = false, sawCancel = false;
        runInBackground<int>(
            &window, QStringLiteral("Lettura dell'archivio..."),
            [&](const CancelFlag& cancel) {
                // The work ends only through the cancel flag, which it checks every 2 ms.
                while (!cancel.cancelled())
                    QThread::msleep(2);
                sawCancel = true;
                return 0;
            },
            [&](int) { done = true; });
        QProgressDialog* box = nullptr;
        // The box appears only after the 20 ms delay. It is found as a child of the window by its
        // object name.
        QTRY_VERIFY((box = window.findChild<QProgressDialog*>(QStringLiteral("dlgAttendere"))) && box->isVisible());
        QCOMPARE(box->labelText(), QStringLiteral("Lettura dell'archivio..."));
        auto* annulla = box->findChild<QPushButton*>();
        QVERIFY(annulla);
        QCOMPARE(annulla->text(), QStringLiteral("Annulla"));
        QTest::mouseClick(annulla, Qt::LeftButton);
        QTRY_COMPARE(backgroundTasksRunning(), 0);
        QVERIFY(sawCancel);
        // After a cancel, the done callback is skipped, the box is removed and the cursor is
        // restored.
        QVERIFY(!done);
        QVERIFY(!window.findChild<QProgressDialog*>());
        QVERIFY(!QApplication::overrideCursor());
    }

    void aWindowClosedMeanwhileGetsNothing()
    {
        auto* window = new QWidget;
        window->show();
        QSemaphore go;
        bool done = false;
        runInBackground<int>(
            window, QStringLiteral("Lettura..."),
            [&](const CancelFlag&) {
                go.acquire();
                return 1;
            },
            [&](int) { done = true; });
        // The window goes away while the work is still blocked, so the finished result has no
        // window to return to.
        delete window;
        go.release();
        QTRY_COMPARE(backgroundTasksRunning(), 0);
        QVERIFY(!done);
        QVERIFY(!QApplication::overrideCursor());
    }
};

QTEST_MAIN(TestBackground)
#include "tst_background.moc"
