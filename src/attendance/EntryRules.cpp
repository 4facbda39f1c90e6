/*
 * Turns an employee's recorded operations and the current time into what the attendance entry
 * shows and proposes. lastOperation picks the latest operation not after now, and its result feeds
 * proposedOperation, doubleOperationQuestion and lastOperationText. Every time compared is a wall
 * time, so secsTo gives plain clock differences.
 */
#include "EntryRules.h"

#include "archives/Minutes.h"
#include "archives/Text.h"
#include "payroll/WorkedHours.h"

namespace orv {

std::optional<PastOperation> lastOperation(const std::vector<PastOperation>& ops, const QDateTime& now)
{
    std::optional<PastOperation> last;
    for (const PastOperation& op : ops) {
        if (op.at > now)
            continue;
        if (!last || op.at >= last->at) // equal times: the later in the file
            last = op;
    }
    return last;
}

QString proposedOperation(const std::optional<PastOperation>& last, const QDateTime& now)
{
    // For example, an entry at 08:00 seen at 17:30 is 34200 s old, within 57600, so USCITA is
    // proposed. An entry at 07:00 seen at 08:00 the next day is 90000 s old, so INGRESSO is
    // proposed again. A last exit, or none at all, gives INGRESSO.
    if (last && last->operazione == OpIngresso && last->at.secsTo(now) <= ProposalWindowSecs)
        return OpUscita;
    return OpIngresso;
}

QString doubleOperationQuestion(const std::optional<PastOperation>& last, const QString& chosen, const QDateTime& now)
{
    if (!last || last->operazione != chosen)
        return {};
    const qint64 ago = last->at.secsTo(now);
    // A last operation after now gives a negative gap and asks nothing. At exactly 120 s the
    // question is still asked.
    if (ago < 0 || ago > DoubleOperationSecs)
        return {};
    const QString at = last->at.time().toString(QStringLiteral("HH:mm"));
    if (chosen == OpUscita)
        return QStringLiteral("Hai già registrato un'USCITA alle %1. Registrarne un'altra?").arg(at);
    return QStringLiteral("Hai già registrato un %1 alle %2. Registrarne un altro?").arg(chosen, at);
}

QString greeting(const QString& nome, const QString& cognome, const QTime& now)
{
    const QString hello = now.hour() >= 13 ? QStringLiteral("Buonasera") : QStringLiteral("Buongiorno");
    // The outer trim drops the joining blank when either part is empty. When both are empty, only
    // the salutation is left.
    const QString name = trimmed(asciiUpper(trimmed(nome) + u' ' + trimmed(cognome)));
    return name.isEmpty() ? hello : hello + QStringLiteral(", ") + name;
}

QString lastOperationText(const std::optional<PastOperation>& last, const QDate& today)
{
    if (!last)
        return QStringLiteral("Nessuna operazione registrata");
    const QString at = last->at.time().toString(QStringLiteral("HH:mm"));
    // Only the date is compared, so an operation at 23:59 yesterday shows its date, not "oggi".
    if (last->at.date() == today)
        return QStringLiteral("Ultima operazione: %1 oggi alle %2").arg(last->operazione, at);
    return QStringLiteral("Ultima operazione: %1 il %2 alle %3").arg(last->operazione, formatDate(last->at.date()), at);
}

QString workedTodayText(int minutes) { return QStringLiteral("Tempo lavorato oggi: ") + durationText(minutes); }

} // namespace orv
