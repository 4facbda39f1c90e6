#pragma once
// The business's payroll settings, kept in the data folder in a small text
// file of ours ("Impostazioni.txt", Windows-1252, one "Chiave=valore" a line),
// replaced whole on every save. A missing file means the defaults; a file that
// cannot be read, or is larger than ours can be, gives the defaults and says
// so; a bad value gives the default for that value alone, and the line is named.
#include "Status.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace orv {

struct PayrollSettings {
    static constexpr const char* FileName = "Impostazioni.txt";

    QString employer;            // "Ragione sociale": heads the timecard
    int weeklyMinutes = 40 * 60; // ordinary hours a week
    int nightFrom = 22 * 60;     // the night window, minutes of the day; it may wrap past midnight
    int nightTo = 6 * 60;
    int patronMonth = 0; // the local patron saint's day; 0: none
    int patronDay = 0;
    // Not in the file: the zone whose wall clock the records hold. The
    // pairing reads their times in it (clock changes, real elapsed time).
    static constexpr const char* DefaultZone = "Europe/Rome";
    QByteArray zone = DefaultZone;

    bool operator==(const PayrollSettings&) const = default;

    // The file in a data folder (its path ending in "/"), and in the program's own:
    // every window and the command line read the same one.
    static QString pathIn(const QString& folder) { return folder + QLatin1String(FileName); }
    static QString path();

    // Reads `path`; absent: the defaults and ok. Each line's value is read on
    // its own: a bad one keeps its default and the others are used, with a
    // BadFormat status whose detail (the Italian text to show) quotes every bad
    // line. A file that cannot be read or is over 64 KB: all the defaults.
    static Status load(const QString& path, PayrollSettings& out);
    [[nodiscard]] static Status save(const QString& path, const PayrollSettings& settings);

    // The values as the settings window shows and reads them. Each parser
    // returns an empty text when the value is good, else what to tell the user,
    // and leaves its output alone then. Hours are "40" or "38,5" (one or two
    // decimals; "38.5" is read as well); times "hh:mm" from 00:00 to 23:59;
    // the patron's day "gg/mm". No sign, blank inside, exponent or "nan".
    static QString hoursText(int minutes);         // 2400 -> "40", 2310 -> "38,5"
    static QString timeText(int minutes);          // 1320 -> "22:00"
    static QString patronText(int month, int day); // "04/10", or empty
    static QString parseWeeklyHours(QStringView text, int& minutes);
    static QString parseTime(QStringView text, int& minutes);
    static QString parsePatron(QStringView text, int& month, int& day);
    // A night window that ends when it starts has no length: refused.
    static QString checkNightWindow(int from, int to);
};

} // namespace orv
