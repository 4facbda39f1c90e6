#pragma once
// The business's payroll settings, kept in the data folder in a small text
// file of ours ("Impostazioni.txt", Windows-1252, one "Chiave=valore" a line),
// replaced whole on every save. A missing file means the defaults; a file that
// cannot be read or holds a bad value gives the defaults too, and says which.
#include "Status.h"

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

    bool operator==(const PayrollSettings&) const = default;

    // Reads `path`; absent: the defaults and ok. On a bad file the defaults, and
    // a BadFormat status whose detail is the Italian sentence to show.
    static Status load(const QString& path, PayrollSettings& out);
    [[nodiscard]] static Status save(const QString& path, const PayrollSettings& settings);

    // The values as the settings window shows and reads them. Each parser
    // returns an empty text when the value is good, else what to tell the user.
    static QString hoursText(int minutes);         // 2400 -> "40", 2310 -> "38,5"
    static QString timeText(int minutes);          // 1320 -> "22:00"
    static QString patronText(int month, int day); // "04/10", or empty
    static QString parseWeeklyHours(QStringView text, int& minutes);
    static QString parseTime(QStringView text, int& minutes);
    static QString parsePatron(QStringView text, int& month, int& day);
};

} // namespace orv
