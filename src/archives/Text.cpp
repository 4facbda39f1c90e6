#include "Text.h"

#include <array>

namespace orv {

namespace {

// Windows-1252 bytes 0x80-0x9F; zero marks the five bytes the code page leaves undefined.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

inline char encodeOne(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    // The five undefined bytes read as the control characters of the same
    // number; they write back as those bytes, so a file round-trips unchanged.
    if (c < 0xA0 && kHigh[c - 0x80] == 0)
        return static_cast<char>(c);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == c && c != 0)
            return static_cast<char>(0x80 + i);
    return '?';
}

} // namespace

void appendCp1252(QByteArray& out, QStringView text)
{
    const qsizetype start = out.size();
    out.resize(start + text.size());
    char* dst = out.data() + start;
    qsizetype n = 0;
    const QChar* s = text.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        char16_t c = s[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(s[i + 1].unicode()))
            ++i; // one character outside the code page, one '?'
        dst[n++] = (c < 0x80) ? static_cast<char>(c) : encodeOne(c);
    }
    out.resize(start + n);
}

QByteArray toCp1252(QStringView text)
{
    QByteArray out;
    appendCp1252(out, text);
    return out;
}

QString fromCp1252(QByteArrayView bytes)
{
    QString out(bytes.size(), Qt::Uninitialized);
    QChar* dst = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        char16_t c = b;
        if (b >= 0x80 && b < 0xA0)
            c = kHigh[b - 0x80] ? kHigh[b - 0x80] : char16_t(b);
        dst[i] = QChar(c);
    }
    return out;
}

QString trimmed(QStringView text)
{
    qsizetype b = 0, e = text.size();
    while (b < e && text[b].unicode() <= 32)
        ++b;
    while (e > b && text[e - 1].unicode() <= 32)
        --e;
    return text.mid(b, e - b).toString();
}

QByteArrayView trimmedBytes(QByteArrayView bytes)
{
    qsizetype b = 0, e = bytes.size();
    while (b < e && static_cast<unsigned char>(bytes[b]) <= 32)
        ++b;
    while (e > b && static_cast<unsigned char>(bytes[e - 1]) <= 32)
        --e;
    return bytes.sliced(b, e - b);
}

QString asciiUpper(QStringView text)
{
    QString out = text.toString();
    for (QChar& c : out)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
    return out;
}

QString asciiLower(QStringView text)
{
    QString out = text.toString();
    for (QChar& c : out)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
    return out;
}

QDate parseDate(QStringView t)
{
    if (t.size() != 10 || t[2] != u'/' || t[5] != u'/')
        return {};
    auto num = [&](int from, int len) {
        int v = 0;
        for (int i = from; i < from + len; ++i) {
            if (t[i] < u'0' || t[i] > u'9')
                return -1;
            v = v * 10 + (t[i].unicode() - u'0');
        }
        return v;
    };
    const int d = num(0, 2), m = num(3, 2), y = num(6, 4);
    if (d < 1 || m < 1 || m > 12 || y < 1)
        return {};
    QDate date(y, m, d);
    return date.isValid() ? date : QDate();
}

bool IsDate(QStringView text) { return parseDate(text).isValid(); }

QString formatDate(const QDate& date) { return date.toString(QStringLiteral("dd/MM/yyyy")); }
QString formatTime(const QTime& time) { return time.toString(QStringLiteral("HH:mm:ss")); }

bool IsStrANumber(QStringView text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

} // namespace orv
