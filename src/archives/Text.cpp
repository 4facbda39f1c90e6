#include "Text.h"

#include <array>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace orv {

namespace {

// Windows-1252 bytes 0x80-0x9F; zero marks the five bytes the code page leaves undefined.
constexpr std::array<char16_t, 32> kHigh = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                            0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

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

namespace {
void decodeCp1252(QChar* dst, QByteArrayView bytes)
{
    const auto one = [](unsigned char b) {
        return QChar(b >= 0x80 && b < 0xA0 && kHigh[b - 0x80] ? kHigh[b - 0x80] : char16_t(b));
    };
    qsizetype i = 0;
#ifdef __SSE2__
    // Sixteen bytes at a time, widened as they are when all are ASCII: the common case of an export.
    for (; i + 16 <= bytes.size(); i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.data() + i));
        if (_mm_movemask_epi8(v)) {
            for (qsizetype k = i; k < i + 16; ++k)
                dst[k] = one(static_cast<unsigned char>(bytes[k]));
            continue;
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_unpacklo_epi8(v, _mm_setzero_si128()));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i + 8), _mm_unpackhi_epi8(v, _mm_setzero_si128()));
    }
#endif
    for (; i < bytes.size(); ++i)
        dst[i] = one(static_cast<unsigned char>(bytes[i]));
}
} // namespace

QString fromCp1252(QByteArrayView bytes)
{
    QString out(bytes.size(), Qt::Uninitialized);
    decodeCp1252(out.data(), bytes);
    return out;
}

void assignCp1252(QString& out, QByteArrayView bytes)
{
    if (bytes.isEmpty() && out.isEmpty())
        return; // nothing to do, and resizing a null string would reach for storage each time
    out.resize(bytes.size());
    decodeCp1252(out.data(), bytes);
}

qsizetype firstOutsideCp1252(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QStringView one = text.mid(i, 1);
        if (text[i].isSurrogate() || fromCp1252(toCp1252(one)) != one)
            return i;
    }
    return -1;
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

int dateKey(QByteArrayView text)
{
    if (text.size() != 10 || text[2] != '/' || text[5] != '/')
        return 0;
    auto* b = reinterpret_cast<const unsigned char*>(text.data());
    static constexpr int pos[8] = {0, 1, 3, 4, 6, 7, 8, 9};
    unsigned dig[8];
    unsigned bad = 0;
    for (int k = 0; k < 8; ++k) {
        dig[k] = unsigned(b[pos[k]]) - '0';
        bad |= dig[k] > 9 ? 1u : 0u;
    }
    if (bad)
        return 0;
    const int d = int(dig[0] * 10 + dig[1]), m = int(dig[2] * 10 + dig[3]);
    const int y = int(dig[4] * 1000 + dig[5] * 100 + dig[6] * 10 + dig[7]);
    if (y < 1 || m < 1 || m > 12 || d < 1)
        return 0;
    static constexpr int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (d > days[m - 1] && !(m == 2 && d == 29 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0)))
        return 0;
    return y * 10000 + m * 100 + d;
}

QDate parseDate(QStringView t)
{
    if (t.size() != 10)
        return {};
    char bytes[10];
    for (int i = 0; i < 10; ++i)
        bytes[i] = t[i].unicode() < 0x80 ? char(t[i].unicode()) : '\0'; // nothing outside ASCII is a digit or '/'
    const int key = dateKey(QByteArrayView(bytes, 10));
    return key ? QDate(key / 10000, key / 100 % 100, key % 100) : QDate();
}

bool IsDate(QStringView text) { return parseDate(text).isValid(); }

// By hand for years 1-9999, as formatTime below; QDate::toString for the rest.
QString formatDate(const QDate& date)
{
    int y = 0, m = 0, d = 0;
    date.getDate(&y, &m, &d);
    if (y < 1 || y > 9999)
        return date.toString(QStringLiteral("dd/MM/yyyy"));
    const char text[10] = {char('0' + d / 10),   char('0' + d % 10),       '/',
                           char('0' + m / 10),   char('0' + m % 10),       '/',
                           char('0' + y / 1000), char('0' + y / 100 % 10), char('0' + y / 10 % 10),
                           char('0' + y % 10)};
    return QString::fromLatin1(text, 10);
}
// Written out by hand: QTime::toString costs about a microsecond, and a
// timecard may list a cancelled operation's time for every day of a year.
QString formatTime(const QTime& time)
{
    if (!time.isValid())
        return {};
    const int s = time.msecsSinceStartOfDay() / 1000;
    const char text[8] = {char('0' + s / 36000),   char('0' + s / 3600 % 10), ':',
                          char('0' + s / 600 % 6), char('0' + s / 60 % 10),   ':',
                          char('0' + s % 60 / 10), char('0' + s % 10)};
    return QString::fromLatin1(text, 8);
}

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
