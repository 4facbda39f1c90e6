#pragma once
// Wrong passwords at one terminal: five within a minute lock its login for
// 30 seconds, each further lock twice as long up to 15 minutes; a right
// password starts afresh. The count lives in a small file per terminal and
// login beside the data, so closing the program does not reset it, and every
// lock is added to the terminal log the administrator reads.
#include "Status.h"

#include <QString>
#include <vector>

namespace orv {

struct GuardState {
    std::vector<qint64> failures; // the wrong passwords of the last minute, seconds since the epoch
    int locks = 0;                // since the last right password
    qint64 lockedUntil = 0;       // seconds since the epoch; 0: not locked

    static constexpr int MaxFailures = 5;
    static constexpr qint64 FailureWindowSecs = 60;
    static constexpr qint64 FirstLockSecs = 30;
    static constexpr qint64 LongestLockSecs = 15 * 60;

    // Seconds the login stays locked at `now`; 0 when it takes passwords.
    qint64 remaining(qint64 now) const { return lockedUntil > now ? lockedUntil - now : 0; }
    // A wrong password at `now`; returns the length of the lock it starts, 0 for none.
    qint64 wrong(qint64 now);
    void right() { *this = GuardState(); }

    QByteArray serialize() const;
    // Anything unreadable is an empty state: a damaged file must not lock anybody out for good.
    static GuardState parse(QByteArrayView bytes);
};

// "Registro_terminale.txt": one line per lock, newest last, tab-separated:
// "dd/mm/yyyy hh:mm:ss", terminal, login, wrong attempts, length of the lock.
inline constexpr const char* TerminalLogName = "Registro_terminale.txt";

class TerminalGuard {
public:
    // `login` names the login guarded ("Accesso", "Amministratore"); the
    // terminal is this computer's name unless given.
    TerminalGuard(QString folder, QString login, QString terminal = terminalName());

    static QString terminalName();
    // The state file's name: letters, digits and '-' only, so no name of a
    // host can lead it out of the folder.
    QString statePath() const;

    // The state as kept; an absent or unreadable file is a fresh one.
    GuardState load() const;
    Status save(const GuardState& state) const;
    // Adds one line to the log; `stamp` is "dd/mm/yyyy hh:mm:ss".
    Status log(const QString& stamp, int attempts, qint64 lockSecs) const;

    QString logPath() const;
    // The log's lines, oldest first; empty when there is none.
    static Status readLog(const QString& folder, QStringList& lines);

private:
    QString folder_;
    QString login_;
    QString terminal_;
};

} // namespace orv
