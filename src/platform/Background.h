#pragma once
// Long work off the window's thread: while a scan of a big archive runs, the
// window keeps painting instead of freezing. The busy cursor shows at once and
// the window takes no clicks or keys meanwhile; after a second a small box over
// it says what is going on and offers "Annulla". The result comes back on the
// window's thread, and not at all after "Annulla" or once the window is gone.
//
//   runInBackground<Rows>(this, QStringLiteral("Lettura dell'archivio..."),
//       [folder](const CancelFlag& cancel) { return readRows(folder, cancel); },
//       [this](Rows rows) { showRows(std::move(rows)); });
//
// The work must not touch widgets; it should look at the flag now and then.
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace orv {

class CancelFlag {
public:
    bool cancelled() const { return flag_->load(std::memory_order_relaxed); }
    void cancel() { flag_->store(true, std::memory_order_relaxed); }

private:
    std::shared_ptr<std::atomic<bool>> flag_ = std::make_shared<std::atomic<bool>>(false);
};

namespace detail {
// Runs `work` on a thread of its own; `finish(cancelled)` runs afterwards on the GUI thread.
void startBackground(QWidget* owner, const QString& progress, std::function<void(const CancelFlag&)> work,
                     std::function<void(bool cancelled)> finish);
} // namespace detail

template <class Result, class Work, class Done>
void runInBackground(QWidget* owner, const QString& progress, Work work, Done done)
{
    auto result = std::make_shared<std::optional<Result>>();
    detail::startBackground(
        owner, progress, [work = std::move(work), result](const CancelFlag& c) { result->emplace(work(c)); },
        [done = std::move(done), result](bool cancelled) {
            if (!cancelled && result->has_value())
                done(std::move(**result));
        });
}

// The same, with `cancelled()` run on the window's thread instead of `done`
// when the task ends without a result: "Annulla" was pressed, or the window
// is gone (guard it with a QPointer). For work whose partial state must not
// stay on screen, e.g. a list that would pass for complete.
template <class Result, class Work, class Done, class Cancelled>
void runInBackground(QWidget* owner, const QString& progress, Work work, Done done, Cancelled cancelled)
{
    auto result = std::make_shared<std::optional<Result>>();
    detail::startBackground(
        owner, progress, [work = std::move(work), result](const CancelFlag& c) { result->emplace(work(c)); },
        [done = std::move(done), cancelled = std::move(cancelled), result](bool wasCancelled) {
            if (!wasCancelled && result->has_value())
                done(std::move(**result));
            else
                cancelled();
        });
}

// How many tasks are running now (tests wait for it to reach 0).
int backgroundTasksRunning();
// How long a task runs before its progress box shows (tests make it short).
void setProgressDelayMs(int ms);

} // namespace orv
