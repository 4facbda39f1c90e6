#pragma once
// Italian public holidays, for the payroll breakdown: the national ones, Easter
// and Easter Monday computed for the year, and the local patron saint's day
// when the business has one.
#include <QDate>
#include <QString>
#include <optional>

namespace orv {

// A day and month of every year (the patron saint's day).
struct MonthDay {
    int month = 0;
    int day = 0;
    bool operator==(const MonthDay&) const = default;
};

// Easter Sunday of `year` (Gregorian calendar).
QDate easterSunday(int year);

// The holiday's name ("Natale", "Lunedì dell'Angelo", "Santo patrono"), or an
// empty text for a day that is not a public holiday.
QString publicHoliday(const QDate& date, std::optional<MonthDay> patron = std::nullopt);

inline bool isPublicHoliday(const QDate& date, std::optional<MonthDay> patron = std::nullopt)
{
    return !publicHoliday(date, patron).isEmpty();
}

} // namespace orv
