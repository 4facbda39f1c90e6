#pragma once
// Minutes written and read one way for the whole program: the files, the
// tables, the windows and the printouts all go through here.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace orv {

// A length of time as "h:mm", the hours as many as they come: 5 -> "0:05",
// 450 -> "7:30", 6000 -> "100:00". Below zero reads "0:00": no figure of the
// program is negative, and a sign would not survive a spreadsheet.
QString durationText(qint64 minutes);
// A time of day as "hh:mm": 485 -> "08:05"; 1440 is "24:00", a whole day's absence.
QString clockText(int minutes);
QByteArray clockBytes(int minutes);
// "h:mm" or "hh:mm" (more hour digits when `max` allows them), ASCII digits,
// minutes 00-59, at most `max` minutes: the minutes, or -1. No sign, no blanks,
// no decimals: "1,5" is refused, hours with decimals are decimalHours'.
int parseMinutes(QStringView text, int max);
int parseMinutes(QByteArrayView text, int max);
// Hours with up to two decimals after a comma: 2400 -> "40", 2310 -> "38,5".
QString decimalHoursText(int minutes);
// "40", "37,5", "37,50" (a point read as the comma) -> minutes rounded; -1 otherwise.
// Up to two whole-hour digits: it reads weekly hours.
int parseDecimalHours(QStringView text);

} // namespace orv
