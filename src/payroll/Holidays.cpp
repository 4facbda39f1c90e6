/*
 * Names Italian public holidays: first the fixed dates of a table, then Easter and Easter Monday
 * from the computus, then the patron saint's day, so a national holiday on the same day wins over
 * the later checks.
 */
#include "Holidays.h"

namespace orv {

QDate easterSunday(int year)
{
    // The anonymous Gregorian computus (Meeus/Jones/Butcher).
    const int a = year % 19, b = year / 100, c = year % 100, d = b / 4, e = b % 4;
    const int f = (b + 8) / 25, g = (b - f + 1) / 3, h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4, k = c % 4, l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    // For year 2024: a = 10, b = 20, h = 4, l = 5 and m = 0, so 4 + 5 + 114 = 123 gives month 123
    // / 31 = 3 and day 123 % 31 + 1 = 31.
    const int month = (h + l - 7 * m + 114) / 31, day = (h + l - 7 * m + 114) % 31 + 1;
    return QDate(year, month, day);
}

namespace {
// Easter's Julian day for the year last asked: a timecard asks for every day
// of the same few years.
qint64 easterDay(int year)
{
    // Kept per thread, so no locking is needed; a caller alternating between two years recomputes
    // every time.
    thread_local int cachedYear = 0;
    thread_local qint64 cached = 0;
    if (year != cachedYear) {
        cached = easterSunday(year).toJulianDay();
        cachedYear = year;
    }
    return cached;
}
} // namespace

QString publicHoliday(const QDate& date, std::optional<MonthDay> patron)
{
    if (!date.isValid())
        return {};
    struct Fixed {
        int month, day;
        const char16_t* name;
        int since; // the first year it is kept
    };
    static constexpr Fixed fixed[] = {
        {1, 1, u"Capodanno", 0},
        {1, 6, u"Epifania", 0},
        {4, 25, u"Festa della Liberazione", 0},
        {5, 1, u"Festa del Lavoro", 0},
        {6, 2, u"Festa della Repubblica", 0},
        {8, 15, u"Ferragosto", 0},
        {10, 4, u"San Francesco d'Assisi", 2026}, // a national holiday again from 2026
        {11, 1, u"Ognissanti", 0},
        {12, 8, u"Immacolata Concezione", 0},
        {12, 25, u"Natale", 0},
        {12, 26, u"Santo Stefano", 0},
    };
    int year = 0, month = 0, day = 0;
    date.getDate(&year, &month, &day);
    for (const Fixed& f : fixed)
        if (month == f.month && day == f.day && year >= f.since)
            return QString::fromUtf16(f.name);
    const qint64 easter = easterDay(year), jd = date.toJulianDay();
    if (jd == easter)
        return QStringLiteral("Pasqua");
    // Easter Monday is the Julian day after Easter, so it may fall in the next month.
    if (jd == easter + 1)
        return QStringLiteral("Lunedì dell'Angelo");
    if (patron && month == patron->month && day == patron->day)
        return QStringLiteral("Santo patrono");
    return {};
}

} // namespace orv
