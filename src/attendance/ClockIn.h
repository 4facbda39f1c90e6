#pragma once
// The clock-in rules without widgets: finding a card by its access password
// and appending one operation to the employee's attendance file of the year.
#include "EntryRules.h"
#include "archives/AttendanceRecord.h"
#include "archives/Status.h"

#include <QDateTime>
#include <QString>

namespace orv {

class CancelFlag;

// The card's identity as the clock-in passes it to the entry screen, trimmed.
struct Identity {
    QString cognome, nome, codFisc, recapito, assunzione, scadenza;
};

enum class LookupOutcome {
    WrongLength, // not exactly 14 characters: the archive is not touched
    Found,
    NoMatch, // no card, or the matching card has a blank surname
    Failed,  // the archive could not be opened, created or read
};

struct LookupResult {
    LookupOutcome outcome = LookupOutcome::NoMatch;
    Identity who; // the last matching card; empty unless Found
    Status status;
};

constexpr int PasswordLength = 14;

// Scans the whole "Dipendenti.pro" in `folder` (created empty when absent);
// when several cards carry the password the last one wins. A cancelled
// `cancel` stops the scan early and the outcome is Failed: a part of the
// archive can neither find nor rule out a card.
LookupResult lookupPassword(const QString& folder, const QString& typed, const CancelFlag* cancel = nullptr);

// Date, time and year of an operation, all from one reading of the clock.
struct Stamp {
    QString data; // dd/mm/yyyy
    QString ore;  // hh:mm:ss, 24-hour
    QString anno; // yyyy
};
Stamp stampOf(const QDateTime& when);

struct Operation {
    Identity who;
    QString operazione, mensa, attivita, note;
    Stamp when;
};

// The twelve fields in file order, each trimmed and cut to its width.
AttendanceRecord makeRecord(const Operation& op);

enum class SaveOutcome {
    Saved,
    NoActivity,    // blank activity: nothing is opened
    BadFiscalCode, // the fiscal code cannot name a file: nothing is created
    Failed,        // the file could not be opened, created or written
};

// The employee's entries and exits of `year` (wall times), and those of the
// year before when `year` holds none up to `now`: an entry on New Year's Eve is
// still the last operation on New Year's Day. Absent files are not created.
std::vector<PastOperation> readPastOperations(const QString& folder, const QString& codFisc, int year,
                                              const QDateTime& now);

// What the entry screen tells the employee on opening.
struct EntryContext {
    std::optional<PastOperation> last;
    QString proposed;    // "INGRESSO" or "USCITA"
    int workedToday = 0; // minutes, the span still open included
};
// `now` is the clock's instant (Clock::now()).
EntryContext entryContext(const QString& folder, const QString& codFisc, const QDateTime& now);

// Appends `op` to the file named by its fiscal code and year in `folder`.
SaveOutcome saveOperation(const QString& folder, const Operation& op, Status* status = nullptr);

} // namespace orv
