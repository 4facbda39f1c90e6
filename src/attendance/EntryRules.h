#pragma once
// What the attendance entry tells and proposes to the employee, without
// widgets: the greeting, the last operation, the operation to propose and the
// question before a double one.
#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

namespace orv {

inline const QString OpIngresso = QStringLiteral("INGRESSO");
inline const QString OpUscita = QStringLiteral("USCITA");

// A recorded entry or exit, its date and time as Rome's wall clock read them.
struct PastOperation {
    QString operazione; // "INGRESSO" or "USCITA"
    QDateTime at;       // wall time, held as UTC so that differences ignore the zone
};

// A proposal looks back this far: an exit after a longer span is not the end
// of that entry's work.
inline constexpr qint64 ProposalWindowSecs = 16 * 3600;
// An identical operation this close to the previous one is asked about.
inline constexpr qint64 DoubleOperationSecs = 2 * 60;

// The latest of `ops` (any order) recorded no later than `now`; a terminal
// whose clock ran ahead may have left operations in the future, which are not
// the employee's last.
std::optional<PastOperation> lastOperation(const std::vector<PastOperation>& ops, const QDateTime& now);

// "USCITA" after an entry of the last 16 hours, "INGRESSO" otherwise.
QString proposedOperation(const std::optional<PastOperation>& last, const QDateTime& now);

// The question before recording `chosen` when the last operation is the same
// and at most two minutes old; empty when there is nothing to ask.
QString doubleOperationQuestion(const std::optional<PastOperation>& last, const QString& chosen, const QDateTime& now);

// "Buongiorno, MARIO ROSSI"; "Buonasera" from 13:00.
QString greeting(const QString& nome, const QString& cognome, const QTime& now);

// "Ultima operazione: INGRESSO oggi alle 08:02", "... il 14/03/2025 alle 17:01",
// "Nessuna operazione registrata".
QString lastOperationText(const std::optional<PastOperation>& last, const QDate& today);

// "Tempo lavorato oggi: 3:58".
QString workedTodayText(int minutes);

} // namespace orv
