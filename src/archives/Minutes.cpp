/*
 * Converts minutes to and from the program's text forms. Formatting is plain digit arithmetic;
 * parsing goes through one digit reader templated over the character type, so UTF-16 text and raw
 * file bytes are read by the same code and accept the same inputs.
 */
#include "Minutes.h"

#include <algorithm>

namespace orv {

namespace {

template <typename Char>
int digitsValue(const Char* p, qsizetype n)
{
    int v = 0;
    for (qsizetype i = 0; i < n; ++i) {
        // Unsigned subtraction wraps any character below '0' to a large value, so one comparison
        // rejects everything but 0-9.
        const unsigned d = unsigned(p[i]) - unsigned('0');
        if (d > 9)
            return -1;
        v = v * 10 + int(d);
    }
    return v;
}

template <typename Char>
int minutesOf(const Char* p, qsizetype n, int max)
{
    // At most six hour digits: no overflow, and more than any caller allows.
    qsizetype colon = 0;
    while (colon < n && p[colon] != Char(':'))
        ++colon;
    // Requires one to six hour digits and exactly two minute digits after the colon: "7:30" has
    // colon 1 and n 4.
    if (colon == 0 || colon > 6 || n - colon != 3)
        return -1;
    const int h = digitsValue(p, colon), m = digitsValue(p + colon + 1, 2);
    // More than two hour digits need a value of at least 100, so "007:30" is refused while
    // "100:00" passes when max is 6000 or more.
    if (h < 0 || m < 0 || m > 59 || (colon > 2 && h < 100) || qint64(h) * 60 + m > max)
        return -1;
    return h * 60 + m;
}

} // namespace

QString durationText(qint64 minutes)
{
    minutes = std::max<qint64>(minutes, 0);
    return QString::number(minutes / 60) + u':' + QChar(u'0' + int(minutes % 60 / 10)) +
           QChar(u'0' + int(minutes % 10));
}

QByteArray clockBytes(int minutes)
{
    // Clamped to 0..1440, so the first digit is at most 2 and the text is always five characters.
    minutes = std::clamp(minutes, 0, 24 * 60);
    const char t[5] = {char('0' + minutes / 600), char('0' + minutes / 60 % 10), ':', char('0' + minutes % 60 / 10),
                       char('0' + minutes % 10)};
    return QByteArray(t, 5);
}

QString clockText(int minutes) { return QString::fromLatin1(clockBytes(minutes)); }

int parseMinutes(QStringView text, int max) { return minutesOf(text.utf16(), text.size(), max); }

int parseMinutes(QByteArrayView text, int max)
{
    return minutesOf(reinterpret_cast<const unsigned char*>(text.data()), text.size(), max);
}

QString decimalHoursText(int minutes)
{
    // Two decimals, then trailing zeros and a bare point are dropped: 2310 gives "38.50", then
    // "38.5", then "38,5".
    QString t = QString::number(minutes / 60.0, 'f', 2);
    while (t.endsWith(u'0'))
        t.chop(1);
    if (t.endsWith(u'.'))
        t.chop(1);
    return t.replace(u'.', u',');
}

int parseDecimalHours(QStringView t)
{
    qsizetype sep = t.indexOf(u',');
    if (sep < 0)
        sep = t.indexOf(u'.');
    const QStringView whole = sep < 0 ? t : t.left(sep);
    const QStringView decimals = sep < 0 ? QStringView() : t.mid(sep + 1);
    if (whole.isEmpty() || whole.size() > 2 || (sep >= 0 && (decimals.isEmpty() || decimals.size() > 2)))
        return -1;
    const int hours = digitsValue(whole.utf16(), whole.size());
    const int hundredths = sep < 0 ? 0 : digitsValue(decimals.utf16(), decimals.size());
    if (hours < 0 || hundredths < 0)
        return -1;
    // One decimal digit means tenths; hundredths of an hour become minutes rounded half up: "37,5"
    // gives 50, (50*60+50)/100 = 30, so 37*60+30 = 2250.
    return hours * 60 + ((decimals.size() == 1 ? hundredths * 10 : hundredths) * 60 + 50) / 100;
}

} // namespace orv
