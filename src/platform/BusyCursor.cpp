#include "BusyCursor.h"

#include "archives/RecordFile.h"

#include <QCursor>
#include <QGuiApplication>

#include <memory>

namespace orv {

BusyCursor::BusyCursor() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }

BusyCursor::~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }

void showBusyCursorWhileWaitingForLocks()
{
    RecordFile::setLockWaitHook([busy = std::shared_ptr<BusyCursor>()](bool waiting) mutable {
        if (waiting)
            busy = std::make_shared<BusyCursor>();
        else
            busy.reset();
    });
}

} // namespace orv
