/*
 * Connects a login's wrong-password count, read and written through TerminalGuard in the program
 * folder, to a window's widgets. locked() and wrong() set until_ and call tick(), which shows the
 * countdown, disables the inputs and keeps a timer running until that time passes. A count that
 * could not be saved stays in a process-wide map keyed by the state file path, and right() clears
 * it.
 */
#include "LoginLock.h"

#include "Clock.h"
#include "Dialogs.h"
#include "archives/PasswordStore.h"
#include "archives/ProgramFolder.h"
#include "archives/TerminalGuard.h"
#include "archives/Text.h"

#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <map>

namespace orv {

namespace {

const QString MsgUnsaved = QStringLiteral(
    "Attenzione: il conteggio delle password errate di questo terminale non può essere registrato.\n\r\n\r"
    "Si prega di avvertire l'amministratore del sistema.");

qint64 nowSecs() { return Clock::now().toSecsSinceEpoch(); }

// The count of a login whose file could not be written, by that file's name:
// kept here for as long as the program runs, so that a folder that refuses the
// file does not also switch the lock off.
std::map<QString, GuardState>& unsaved()
{
    static std::map<QString, GuardState> counts;
    return counts;
}

// The in-memory count wins over the file: after a failed save the file still holds an older count,
// and reading it would lose failures already counted.
GuardState current(const TerminalGuard& guard)
{
    const auto it = unsaved().find(guard.statePath());
    return it != unsaved().end() ? it->second : guard.load();
}

} // namespace

// Parented to the countdown label, so the lock is deleted with it. The label starts hidden until a
// lock shows it.
LoginLock::LoginLock(const QString& login, QLabel* countdown, QList<QWidget*> inputs, QWidget* field)
    : QObject(countdown), login_(login), countdown_(countdown), field_(field)
{
    for (QWidget* w : inputs)
        inputs_ << w;
    // At 250 ms the seconds shown change within a quarter second of the real time.
    timer_.setInterval(250);
    connect(&timer_, &QTimer::timeout, this, &LoginLock::tick);
    if (countdown_)
        countdown_->hide();
}

QString LoginLock::countdownText(qint64 secs)
{
    // 75 seconds read "1:15" and 9 seconds read "0:09": only the seconds are padded to two digits.
    return QStringLiteral("Troppe password errate: accesso bloccato, riprovare tra %1:%2")
        .arg(secs / 60)
        .arg(secs % 60, 2, 10, QLatin1Char('0'));
}

bool LoginLock::locked()
{
    const GuardState state = current(TerminalGuard(ProgramFolder::path(), login_));
    // A zero remaining time means no lock is in force. Otherwise the stored end time is taken
    // over, even when an earlier run set it, so tick() counts down to it.
    if (state.remaining(nowSecs()) == 0)
        return false;
    until_ = state.lockedUntil;
    tick();
    return true;
}

void LoginLock::tick()
{
    const qint64 left = until_ > 0 ? until_ - nowSecs() : 0;
    const bool on = left > 0;
    if (countdown_) {
        countdown_->setVisible(on);
        if (on)
            countdown_->setText(countdownText(left));
    }
    // Read before the loop re-enables the inputs. A disabled first input means a lock was on, so
    // the focus moves only when a lock ends, not on every unlocked tick.
    const bool wasLocked = !inputs_.isEmpty() && inputs_.first() && !inputs_.first()->isEnabled();
    for (const QPointer<QWidget>& w : inputs_)
        if (w)
            w->setEnabled(!on);
    if (on) {
        if (!timer_.isActive())
            timer_.start();
        return;
    }
    timer_.stop();
    until_ = 0;
    if (wasLocked && field_)
        field_->setFocus(Qt::OtherFocusReason);
}

void LoginLock::wrong(QWidget* dialogParent)
{
    const TerminalGuard guard(ProgramFolder::path(), login_);
    GuardState state = current(guard);
    const qint64 now = nowSecs();
    const qint64 lock = state.wrong(now);
    bool kept = true;
    // After a failed save the new count stays in memory, so the next wrong password builds on it.
    // A good save drops the memory copy because the file now matches.
    if (const Status st = guard.save(state); !st) {
        logFailure(st, "saving the count of wrong passwords");
        kept = false;
        unsaved()[guard.statePath()] = state;
    } else {
        unsaved().erase(guard.statePath());
    }
    if (lock > 0) {
        const QDateTime at = Clock::now();
        const QString stamp = formatDate(at.date()) + u' ' + formatTime(at.time());
        if (const Status st = guard.log(stamp, GuardState::MaxFailures, lock); !st) {
            logFailure(st, "adding to the terminal log");
            kept = false;
        }
        until_ = state.lockedUntil;
    }
    if (!kept)
        tellUnsaved(dialogParent);
    // tick() runs only after any warning has returned, and then disables the inputs and starts the
    // countdown.
    if (lock > 0)
        tick();
}

void LoginLock::right(QWidget* dialogParent)
{
    const TerminalGuard guard(ProgramFolder::path(), login_);
    const GuardState state = current(guard);
    unsaved().erase(guard.statePath());
    if (state.failures.empty() && state.locks == 0 && state.lockedUntil == 0)
        return; // nothing to forget: no write at every clock-in
    if (const Status st = guard.save(GuardState()); !st) {
        logFailure(st, "resetting the count of wrong passwords");
        unsaved()[guard.statePath()] = GuardState(); // the old count in the file no longer holds
        tellUnsaved(dialogParent);
    }
}

void LoginLock::tellUnsaved(QWidget* parent) { warning(parent, MsgUnsaved); }

bool administratorPasswordRight(QWidget* parent, LoginLock& lock, QLineEdit* field)
{
    if (lock.locked())
        return false;
    QString stored;
    if (const Status st =
            PasswordStore::readPassword(ProgramFolder::file(QString::fromLatin1(PasswordStore::FileName)), stored);
        !st) {
        logFailure(st, "reading the password store");
        message(parent, QStringLiteral("Attenzione: si è verificato un errore durante la procedura di lettura della "
                                       "password. Si consiglia di reinstallare il software."));
        return false;
    }
    // The typed text is upper-cased and trimmed, so "secret " matches a stored "SECRET". An empty
    // stored password never matches.
    if (!stored.isEmpty() && trimmed(asciiUpper(field->text())) == stored) {
        lock.right(parent);
        return true;
    }
    warning(parent, QStringLiteral("Attenzione: password errata."));
    field->clear();
    field->setFocus();
    lock.wrong(parent);
    return false;
}

} // namespace orv
