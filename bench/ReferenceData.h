#pragma once
// The reference data set every speed goal and the stall probe use: program
// folders as a business of our users' size fills them, made once with a fixed
// seed and cached between runs (see bench/README.md).
#include <QDate>
#include <QDateTime>
#include <QString>

namespace bench::ref {

constexpr int TenYearsEmployees = 250;
constexpr int FirstYear = 2016, LastYear = 2025;
constexpr int OneYearEmployees = 1000;
constexpr int Cards = 200000, CardsWithAttendance = 2000; // one card in a hundred
constexpr int CardsEvery = Cards / CardsWithAttendance;

// The program folders (ending in '/'), made on first use.
QString tenYears(); // 250 employees, 2016-2025, a correction or absence a week each
QString oneYear();  // 1,000 employees, 2025, a correction or absence a week each
QString cards();    // 200,000 cards of former and current employees, 2,000 with a year (2025)

// The fiscal code of employee i of a set.
QString code(int i);
// A day-shift employee of `tenYears()`, the one the timecard goals read.
constexpr int TimecardEmployee = 3;

// The clock the summaries are computed at: after every year of the set.
inline QDateTime now() { return QDateTime(QDate(2026, 1, 15), QTime(9, 0)); }

} // namespace bench::ref
