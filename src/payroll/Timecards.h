#pragma once
// Worked hours read from the files: one employee's timecard, the monthly
// summary of the archive, and who is at work now. Nothing here creates an
// attendance file: an employee without attendance simply has none.
#include "Corrections.h"
#include "WorkedHours.h"
#include "archives/PayrollSettings.h"
#include "archives/Status.h"
#include "archives/TableFile.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <vector>

namespace orv {

struct TimecardResult {
    Status status; // the first file that could not be read
    Timecard card;
    std::vector<CorrectionLine> corrections; // by listedOn, in the order they were made
    bool correctionsAltered = false;         // a corrections file changed outside the program: none applied
    int unmatchedCancels = 0;                // cancellations whose operation is no longer in its place: not applied
    QString employee;      // "Cognome Nome" from the card; failing that, from the latest operation read
    qint64 unreadable = 0; // operations of the interval's years whose date or time cannot be read
};

// The timecard of `codFisc` from `start` to `end`: reads the year files that
// hold those days, the days of `start`'s week before it and the day before
// and after (the neighbouring year's file at a year's edge, when it exists),
// and pairs them. `now` is the clock's local time.
// The administrator's corrections in force are applied, and `proposed` as
// well when given (the correction window's "before and after"). Every day
// shown that a correction changes is marked, wherever the correction is dated.
TimecardResult readTimecard(const QString& folder, QStringView codFisc, const QDate& start, const QDate& end,
                            const QDateTime& now, const PayrollSettings& pay = {},
                            const Correction* proposed = nullptr);

// What the files hold for the timecard of `start`..`end`, read once: each year
// file's operations and corrections for the days the pairing walks, and the
// employee's name. With `hashInterval`, the operations of the interval carry
// their checksum, so that a proposed cancellation of one of them applies.
struct TimecardSource {
    QDate start, end;
    Status status; // the first file that could not be read
    std::vector<RecordedYear> years;
    qint64 unreadable = 0;
    QString employee;
};
TimecardSource readTimecardSource(const QString& folder, QStringView codFisc, const QDate& start, const QDate& end,
                                  bool hashInterval = false);

// The timecard of what `source` holds, with `proposed` applied too when given:
// readTimecard without the files, for a window that asks again as it is edited.
TimecardResult timecardFrom(const TimecardSource& source, const QDateTime& now, const PayrollSettings& pay = {},
                            const Correction* proposed = nullptr);

// One recorded operation of a day, as the correction window lists it.
struct DayOperation {
    qint64 position = 0; // in the year's attendance file, from 0
    QByteArray hash;     // CorrectionFile::operationHash of its bytes
    QString operazione;  // "INGRESSO", "USCITA", as recorded
    QString ore;         // "08:31:00"
    QString mensa, attivita, note;
    bool cancelled = false; // by a cancellation in force
};

struct DayCorrections {
    Status status;
    std::vector<DayOperation> operations; // in file order
    std::vector<Correction> corrections;  // of the day, in the order made
    std::vector<bool> inForce;            // of each of `corrections`
    bool altered = false;                 // the corrections file was changed outside the program
};

// What the correction window shows of `day`: its recorded operations and its corrections.
DayCorrections readDayCorrections(const QString& folder, QStringView codFisc, const QDate& day);

// "Il file delle correzioni di ROSSI MARIO risulta modificato al di fuori del programma. ..."
QString alteredCorrectionsNotice(const QString& employee);

// "Attenzione: il file delle correzioni dei seguenti dipendenti ..." naming each one.
QString alteredCorrectionsListNotice(const QStringList& employees);
// Cancellations left out because their operation is no longer in its place.
QString unmatchedCancelsNotice(int count);

// A fiscal code written on more than one card: its hours are counted once.
struct SharedCode {
    QString codFisc;
    QStringList cards; // "ROSSI MARIO (scheda n. 4)", in archive order
};

struct MonthlyRow {
    QString cognome, nome, codFisc; // from the first card with the code
    TimecardTotals totals;
};

struct MonthlyResult {
    Status status;                  // archive or attendance file that could not be read
    std::vector<MonthlyRow> rows;   // by surname and name, in Italian order
    TimecardTotals total;           // the sum of the rows
    std::vector<SharedCode> shared; // codes on several cards, of the rows shown
    int skipped = 0;                // cards in force whose fiscal code cannot name a file
    qint64 unreadable = 0;
    bool cancelled = false;
    QStringList altered; // "Cognome Nome" of each employee whose corrections file was changed outside the program
};

// How far the summary has gone: the cards read, then the employees' hours.
struct MonthlyProgress {
    enum class Phase { Cards, Hours } phase;
    qint64 done, total;
};
// Returns false to stop: the summary then comes back cancelled.
using MonthlyProgressFn = std::function<bool(const MonthlyProgress&)>;

// One row per fiscal code with attendance in the month or on a card whose
// contract is in force in it (hired by its last day, expiring on its first day
// or later or never). Reads the card archive once and, of the attendance
// files, only those one listing of the folder shows for the month's walk.
MonthlyResult buildMonthlySummary(const QString& folder, int year, int month, const QDateTime& now,
                                  const PayrollSettings& pay = {}, const MonthlyProgressFn& progress = {});

struct PresentRow {
    QString cognome, nome, codFisc;
    QDateTime since; // the entry, as recorded, that has not been followed by an exit
};

struct PresentResult {
    Status status;
    std::vector<PresentRow> rows; // by surname and name, in Italian order
    std::vector<SharedCode> shared;
    int skipped = 0;
};

// Everyone whose timecard of today ends "In servizio": the same pairing and
// the same test of the open entry against `now`. Operations recorded after
// `now` (beyond a terminal's clock running a little fast) are left out, so a
// moment past is answered as it stood then.
PresentResult presentNow(const QString& folder, const QDateTime& now);

// Surname, name, then fiscal code, as an Italian reader sorts them ("Àlvarez" before "Zanetti").
bool italianNameOrder(const QString& cognomeA, const QString& nomeA, const QString& codFiscA, const QString& cognomeB,
                      const QString& nomeB, const QString& codFiscB);

// ---- exports ------------------------------------------------------------------

// One row per day (employee, fiscal code, date, day, spans, worked, ordinary,
// overtime, night and Sunday or holiday time, the hours of each absence code,
// meal, anomalies, "*" on a corrected day), then the totals.
Table timecardTable(const TimecardResult& r, const QString& employee, const QString& codFisc);
// One row per employee with the month's totals (the absences by code among
// them), then the grand total.
Table monthlyTable(const MonthlyResult& r, int year, int month);
// "Cartellino_<codice fiscale>_<anno>-<mese>.xlsx"; over several months
// "Cartellino_<codice fiscale>_<anno>-<mese>_<anno>-<mese>.xlsx".
QString timecardFileName(const QString& codFisc, const QDate& start, const QDate& end, const QString& extension);
// "Riepilogo_<anno>-<mese>.csv"
QString monthlyFileName(int year, int month, const QString& extension);

// "Attenzione: n schede ... non sono state incluse ..." for cards skipped.
QString skippedCardsNotice(int count);
// Names every card of each code found on several cards.
QString sharedCodesNotice(const std::vector<SharedCode>& shared);

} // namespace orv
