#pragma once
// The monthly summary as text: the rows of the window's list and the lines of
// its printout, from the month's figures. The window only picks the month.
#include "Timecards.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace orv {

// Where the month's absence codes go among a row's figures: after "Festive".
inline constexpr int MonthlyAbsencesAt = 6;

// A row's figures: days, worked, ordinary, overtime, night, festive hours, the
// minutes of each absence code that `month` has (in code order), meals, anomalies.
QStringList monthlyFigures(const TimecardTotals& totals, const PayMinutes& month);
// One row per employee (surname, name, fiscal code, figures), then "TOTALE" when there is any.
QList<QStringList> monthlyRows(const MonthlyResult& r);

// "Riepilogo mensile delle ore lavorate - Marzo 2026"
QString monthlyPrintTitle(int year, int month);
// Fixed columns for a monospaced sheet; an employee's absences on a line of
// their own below, as eight more columns would not fit it.
QStringList monthlyPrintLines(const MonthlyResult& r);

} // namespace orv
