#pragma once
// Text rules shared by every file and screen: the Windows-1252 code page,
// trimming, ASCII-only casing and the "dd/mm/yyyy" date form.
#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QString>

namespace orv {

// One byte per character; a character the code page cannot hold becomes '?'.
// The five bytes the code page leaves undefined (81 8D 8F 90 9D) read as the
// control characters of the same number and write back unchanged.
QByteArray toCp1252(QStringView text);
// Appends to `out` without reallocating per character (hot path of exports).
void appendCp1252(QByteArray& out, QStringView text);
QString fromCp1252(QByteArrayView bytes);
// The same into `out`, reusing its storage (hot path of exports: no allocation per cell).
void assignCp1252(QString& out, QByteArrayView bytes);
// The position of the first character the code page cannot hold, or -1.
qsizetype firstOutsideCp1252(QStringView text);

// Removes characters with code 32 or less at both ends.
QString trimmed(QStringView text);
Q_ALWAYS_INLINE QByteArrayView trimmedBytes(QByteArrayView bytes)
{
    qsizetype b = 0, e = bytes.size();
    while (b < e && static_cast<unsigned char>(bytes[b]) <= 32)
        ++b;
    while (e > b && static_cast<unsigned char>(bytes[e - 1]) <= 32)
        --e;
    return bytes.sliced(b, e - b);
}

// Change only a-z / A-Z; accented letters stay as they are.
QString asciiUpper(QStringView text);
QString asciiLower(QStringView text);

// yyyymmdd when `text` is a real calendar date written exactly "dd/mm/yyyy"
// (in the files' bytes), 0 otherwise: the one date rule, which IsDate and
// parseDate apply too.
int dateKey(QByteArrayView text);
// Seconds of the day of a time written exactly "hh:mm:ss" (in the files'
// bytes), -1 otherwise. Inline: the timecards read it for every operation of a year.
inline int timeSeconds(QByteArrayView t)
{
    const auto two = [&t](qsizetype i) {
        const unsigned a = quint8(t[i]) - unsigned('0'), b = quint8(t[i + 1]) - unsigned('0');
        return a > 9 || b > 9 ? -1 : int(a * 10 + b);
    };
    if (t.size() != 8 || t[2] != ':' || t[5] != ':')
        return -1;
    const int h = two(0), m = two(3), s = two(6);
    if (h < 0 || m < 0 || s < 0 || h > 23 || m > 59 || s > 59)
        return -1;
    return h * 3600 + m * 60 + s;
}
// True when `text` is a real calendar date written exactly "dd/mm/yyyy".
bool IsDate(QStringView text);
// Parses a "dd/mm/yyyy" text; an invalid QDate when IsDate is false.
QDate parseDate(QStringView text);
QString formatDate(const QDate& date); // "dd/mm/yyyy"
QString formatTime(const QTime& time); // "hh:mm:ss"

// True when every character is a digit 0-9 (and the text is not empty).
bool IsStrANumber(QStringView text);

} // namespace orv
