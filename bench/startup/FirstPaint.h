#pragma once
// Quits the event loop once the top-level window named `name` has been painted
// for the first time. Watches the whole application from before the window
// exists, so a paint during start-up itself is not missed.
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>

class QuitAfterFirstPaint : public QObject {
public:
    explicit QuitAfterFirstPaint(QString name) : name_(std::move(name)) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->objectName() == name_ && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow()) {
            qApp->removeEventFilter(this);
            // exit() only raises a flag: this paint is still delivered and
            // flushed, and nothing queued after it runs.
            QCoreApplication::exit(0);
        }
        return false;
    }

private:
    QString name_;
};
