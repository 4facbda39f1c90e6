#pragma once
// A login's defence against guessing: the terminal's count of wrong passwords
// (archives/TerminalGuard.h) wired to a window. While the login is locked its
// inputs are disabled, so no password is checked, and a label counts down the
// seconds left; when the lock ends the field takes the keyboard again.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

class QLabel;
class QLineEdit;
class QWidget;

namespace orv {

class LoginLock : public QObject {
    Q_OBJECT
public:
    // `login` names the login in the state file and the log; `inputs` are
    // disabled while locked; `field` gets the focus back when the lock ends.
    LoginLock(const QString& login, QLabel* countdown, QList<QWidget*> inputs, QWidget* field);

    // True while the login is locked (also by a lock an earlier run of the
    // program started); shows the countdown.
    bool locked();
    // A wrong password: counts it; the fifth within a minute locks the login
    // and is logged. The user is told when the count or the log cannot be kept.
    void wrong(QWidget* dialogParent);
    // A right password starts the count afresh.
    void right(QWidget* dialogParent);

    static QString countdownText(qint64 secs);

private:
    void tick();
    void tellUnsaved(QWidget* parent);

    QString login_;
    QPointer<QLabel> countdown_;
    QList<QPointer<QWidget>> inputs_;
    QPointer<QWidget> field_;
    QTimer timer_;
    qint64 until_ = 0;
};

// The administrator's password typed in `field`, checked under `lock` (not at
// all while it is locked): true when right, and the count starts afresh. A
// wrong one is said, counted, and the field emptied for the next try; a
// password store that cannot be read is said too.
bool administratorPasswordRight(QWidget* parent, LoginLock& lock, QLineEdit* field);

} // namespace orv
