/*
 * Turns text into hex and back with a running 16-bit key. Each Windows-1252 byte is XORed with the
 * key's high byte. The key then advances from the resulting byte, so decoding can rebuild the same
 * key sequence from the hex alone.
 */
#include "PasswordStore.h"
#include "Text.h"

namespace orv {

namespace {
// The cipher's three constants: the key's start value, multiplier and addend.
constexpr quint16 kStart = 0x3A7D;
constexpr quint16 kMultiplier = 0x6B35;
constexpr quint16 kAddend = 0x2E41;

// The cast keeps the low 16 bits, so the arithmetic wraps modulo 65536.
inline quint16 nextKey(quint8 c, quint16 key) { return static_cast<quint16>((c + key) * kMultiplier + kAddend); }

int hexValue(QChar ch)
{
    const char16_t c = ch.unicode();
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    return -1;
}
} // namespace

QString TCrypt::Encripta(QStringView plain)
{
    static const char digits[] = "0123456789ABCDEF";
    // Each character as its Windows-1252 byte: "€" is 0x80, not the low bits of its code.
    const QByteArray bytes = toCp1252(plain);
    QString out;
    out.reserve(bytes.size() * 2);
    quint16 key = kStart;
    for (char ch : bytes) {
        const quint8 b = static_cast<quint8>(ch);
        const quint8 c = static_cast<quint8>(b ^ (key >> 8));
        out += QLatin1Char(digits[c >> 4]);
        out += QLatin1Char(digits[c & 0xF]);
        // The key advances from the encoded byte c, not the plain one, which is what Desencripta
        // reads back from the hex.
        key = nextKey(c, key);
    }
    return out;
}

std::optional<QString> TCrypt::Desencripta(QStringView hex)
{
    // Each pair of hex digits gives one byte.
    const qsizetype n = hex.size() / 2;
    QByteArray out(n, Qt::Uninitialized);
    quint16 key = kStart;
    for (qsizetype i = 0; i < n; ++i) {
        const int hi = hexValue(hex[2 * i]), lo = hexValue(hex[2 * i + 1]);
        // Any character that is not a hex digit, in either case, makes the whole string
        // undecodable.
        if (hi < 0 || lo < 0)
            return std::nullopt;
        const quint8 c = static_cast<quint8>(hi * 16 + lo);
        // Undoes the XOR with the same key byte that encoding used at this position.
        out[i] = static_cast<char>(c ^ (key >> 8));
        key = nextKey(c, key);
    }
    return fromCp1252(out);
}

} // namespace orv
