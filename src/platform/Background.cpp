#include "Background.h"

#include "ModalRunner.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>

#include <vector>

namespace orv {

namespace {

int g_progressDelayMs = 1000;

// Every task still running, so that quitting the program stops and waits for them.
struct Task {
    QThread* thread;
    CancelFlag flag;
};
std::vector<Task>& running()
{
    static std::vector<Task> tasks;
    return tasks;
}

// While a task runs, its window takes no input: a second click must not start
// the same work twice. The progress box itself stays usable.
class InputBlock : public QObject {
public:
    InputBlock(QWidget* window, QProgressDialog* box) : window_(window), box_(box) { qApp->installEventFilter(this); }
    ~InputBlock() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
            break;
        default:
            return false;
        }
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w || !window_)
            return false;
        if (box_ && (w == box_ || box_->isAncestorOf(w)))
            return false;
        return w->window() == window_;
    }

private:
    QPointer<QWidget> window_;
    QPointer<QProgressDialog> box_;
};

} // namespace

int backgroundTasksRunning() { return int(running().size()); }

void setProgressDelayMs(int ms) { g_progressDelayMs = ms; }

void detail::startBackground(QWidget* owner, const QString& progress, std::function<void(const CancelFlag&)> work,
                             std::function<void(bool cancelled)> finish)
{
    CancelFlag flag;
    QPointer<QWidget> alive(owner);
    QApplication::setOverrideCursor(Qt::WaitCursor);

    // The box comes only if the work lasts: most scans are over before anyone notices.
    auto* box = new QProgressDialog(progress, QStringLiteral("Annulla"), 0, 0, owner ? owner->window() : nullptr);
    box->setObjectName(QStringLiteral("dlgAttendere"));
    box->setWindowTitle(QStringLiteral(" Attendere"));
    box->setWindowModality(Qt::WindowModal);
    box->setMinimumDuration(0);
    box->setAutoClose(false);
    box->setAutoReset(false);
    box->hide();
    auto* block = new InputBlock(owner ? owner->window() : nullptr, box);
    auto* timer = new QTimer(box);
    timer->setSingleShot(true);
    // The box takes the keyboard when it shows: it goes back to the window when the box goes.
    auto back = std::make_shared<std::unique_ptr<KeyboardReturn>>();
    QObject::connect(timer, &QTimer::timeout, box, [box, back, alive] {
        *back = std::make_unique<KeyboardReturn>(alive.data());
        box->show();
    });
    timer->start(g_progressDelayMs);
    QObject::connect(box, &QProgressDialog::canceled, box, [flag]() mutable { flag.cancel(); });
    // A window closed meanwhile needs no result.
    if (owner)
        QObject::connect(owner, &QObject::destroyed, box, [flag]() mutable { flag.cancel(); });

    QThread* thread = QThread::create([work = std::move(work), flag] { work(flag); });
    running().push_back({thread, flag});
    // The box goes with its window if that closes first.
    QObject::connect(
        thread, &QThread::finished, qApp,
        [thread, box = QPointer<QProgressDialog>(box), block, flag, alive, back, finish = std::move(finish)] {
            std::erase_if(running(), [thread](const Task& t) { return t.thread == thread; });
            thread->deleteLater();
            delete block;
            delete box.data();
            back->reset();
            QApplication::restoreOverrideCursor();
            finish(flag.cancelled() || !alive);
        });
    static const bool joinOnQuit = [] {
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] {
            for (Task& t : running())
                t.flag.cancel();
            for (Task& t : running())
                t.thread->wait();
        });
        return true;
    }();
    (void)joinOnQuit;
    thread->start();
}

} // namespace orv
