#include "BusyCursor.h"

#include "archives/RecordFile.h"

#include <QCursor>
#include <QGuiApplication>
#include <QThread>

#include <memory>

namespace orv {

BusyCursor::BusyCursor() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }

BusyCursor::~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }

void showBusyCursorWhileWaitingForLocks()
{
    RecordFile::setLockWaitHook([busy = std::shared_ptr<BusyCursor>()](bool waiting) mutable {
        // A scan off the window's thread already shows the busy cursor of its
        // task, and the cursor must not be touched from another thread.
        const QCoreApplication* app = QCoreApplication::instance();
        if (!app || QThread::currentThread() != app->thread())
            return;
        if (waiting)
            busy = std::make_shared<BusyCursor>();
        else
            busy.reset();
    });
}

} // namespace orv
