#pragma once
// Controls are private to their windows: tests reach them by object name, as
// the accessibility tools do. A missing control, or one of another kind, stops
// the test with its name instead of a null pointer further on.
#include <QObject>
#include <QString>
#include <QtGlobal>

#include <memory>

template <class T = QObject>
T* child(const QObject* window, const char* name)
{
    T* found = window ? window->findChild<T*>(QString::fromLatin1(name)) : nullptr;
    if (!found)
        qFatal("no control \"%s\" of the expected kind in %s", name,
               window ? qPrintable(window->objectName()) : "a null window");
    return found;
}

template <class T = QObject, class W>
T* child(const std::unique_ptr<W>& window, const char* name)
{
    return child<T>(window.get(), name);
}

#include <QLabel>
#include <QTest>
#include <QWidget>

// Points at `control` with the mouse, as a user looking for its hint, and
// returns what the status line `status` then reads.
inline QString hover(QWidget* control, const QLabel* status)
{
    // Through the control's own window: with stacked windows the pointer lands
    // on the topmost one, as on a real screen.
    QWidget* window = control->window();
    QTest::mouseMove(window->windowHandle(), control->mapTo(window, control->rect().center()));
    return status->text();
}

// Shows `window` unmaximised at `size`, larger than the test screen if need
// be, so that every control on its design panel can be pointed at.
inline bool showWhole(QWidget* window, QSize size)
{
    window->setWindowState(Qt::WindowNoState);
    window->resize(size);
    window->show();
    return QTest::qWaitForWindowExposed(window);
}

// Double-clicks `control` at `pos` (its own coordinates) as a user does: the
// system sees press, release, press, release, and makes the second press a
// double click. A lone double-click event would skip what the first click does.
inline void doubleClick(QWidget* control, QPoint pos)
{
    QWidget* window = control->window();
    QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, {}, control->mapTo(window, pos));
}

#include "platform/Background.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>

// Turns the event loop until the work that a press started off the window's
// thread is over and its result has been handled (a message said, a window
// run); false if it still runs after `timeoutMs`. It wakes as soon as the
// result comes back, so a test that presses a thousand times stays quick.
[[nodiscard]] inline bool backgroundSettled(int timeoutMs = 5000)
{
    QTimer tick; // wakes the wait now and then to look at the deadline
    tick.start(20);
    const QDeadlineTimer deadline(timeoutMs);
    while (orv::backgroundTasksRunning() > 0 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return orv::backgroundTasksRunning() == 0;
}
