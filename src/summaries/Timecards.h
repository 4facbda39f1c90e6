#pragma once
// Worked hours read from the files: one employee's timecard, every card of
// the archive for a month, and who is at work now. Nothing here creates a
// file: an employee without attendance simply has none.
#include "WorkedHours.h"
#include "archives/Status.h"
#include "archives/TableFile.h"

#include <QDateTime>
#include <QString>
#include <vector>

namespace orv {

struct TimecardResult {
    Status status; // the first file that could not be read
    Timecard card;
    QString employee;      // "Cognome Nome" from the latest operation read; empty when none
    qint64 unreadable = 0; // operations of the interval's years whose date or time cannot be read
};

// The timecard of `codFisc` from `start` to `end`: reads the year files that
// hold those days and the day before and after (the neighbouring year's file
// at a year's edge, when it exists) and pairs them.
TimecardResult readTimecard(const QString& folder, QStringView codFisc, const QDate& start, const QDate& end,
                            const QDateTime& now);

struct MonthlyRow {
    QString cognome, nome, codFisc;
    TimecardTotals totals; // zeros when the employee has no file
};

struct MonthlyResult {
    Status status;                // archive or attendance file that could not be read
    std::vector<MonthlyRow> rows; // every card, by surname and name
    int skipped = 0;              // cards whose fiscal code cannot name a file
    qint64 unreadable = 0;
};

MonthlyResult buildMonthlySummary(const QString& folder, int year, int month, const QDateTime& now);

struct PresentRow {
    QString cognome, nome, codFisc;
    QDateTime since; // the entry that has not been followed by an exit
};

struct PresentResult {
    Status status;
    std::vector<PresentRow> rows; // by surname and name
    int skipped = 0;
};

// Employees whose last valid operation of today is an entry; with nothing yet
// today, an entry of yesterday less than 16 hours ago (a night shift) counts too.
PresentResult presentNow(const QString& folder, const QDateTime& now);

// ---- exports ------------------------------------------------------------------

// One row per day (employee, fiscal code, date, weekday, spans, worked time
// as [h]:mm and as decimal hours, meals, anomalies), then the totals.
Table timecardTable(const TimecardResult& r, const QString& employee, const QString& codFisc);
// One row per card: surname, name, fiscal code and the month's totals.
Table monthlyTable(const MonthlyResult& r, int year, int month);
// "Cartellino_<codice fiscale>_<anno>-<mese>.xlsx", "Riepilogo_<anno>-<mese>.csv".
QString timecardFileName(const QString& codFisc, const QDate& start, const QString& extension);
QString monthlyFileName(int year, int month, const QString& extension);
// Whole minutes as decimal hours, two decimals: 8:30 -> 8.5.
double decimalHours(qint64 seconds);

// "Attenzione: n schede ... non sono state incluse ..." for cards skipped.
QString skippedCardsNotice(int count);

} // namespace orv
