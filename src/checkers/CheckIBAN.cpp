/*
 * Computes the MOD 97-10 remainder of an IBAN. CalculateDigits drops the first "IBAN" label, moves
 * the first four characters to the end, turns letters into numbers with ChangeAlpha, and reduces
 * the digit string modulo 97 in pieces no longer than the nine digits toNumber accepts. CheckIBAN
 * removes blanks and accepts a remainder of 1.
 */
#include "checkers/CheckIBAN.h"

#include "archives/Text.h"

#include <cstdint>

namespace orv {

QString ChangeAlpha(QStringView text)
{
    QString out;
    out.reserve(text.size() * 2);
    for (QChar c : text) {
        if (c >= u'A' && c <= u'Z')
            out += QString::number(c.unicode() - 55);
        else
            out += c;
    }
    return out;
}

namespace {

// Digits only, at most nine of them (fits a 32-bit integer).
bool toNumber(QStringView piece, std::int32_t& value)
{
    if (piece.isEmpty() || piece.size() > 9)
        return false;
    std::int32_t v = 0;
    for (QChar c : piece) {
        if (c < u'0' || c > u'9')
            return false;
        v = v * 10 + (c.unicode() - u'0');
    }
    value = v;
    return true;
}

} // namespace

int CalculateDigits(QStringView text)
{
    QString s = asciiUpper(text);
    const qsizetype at = s.indexOf(QLatin1String("IBAN"));
    if (at >= 0)
        s.remove(at, 4);
    // The text has been upper-cased first, so lower-case letters are also turned into numbers.
    s = s.mid(4) + s.left(4);
    s = ChangeAlpha(s);

    qsizetype v = 0;
    qsizetype l = 9;
    std::int32_t rest = 0;
    QString carry;
    while (v < s.size()) {
        if (l > s.size())
            l = s.size();
        carry += QStringView(s).mid(v, l);
        std::int32_t value = 0;
        if (!toNumber(carry, value))
            return 0;
        rest = value % 97;
        v += l;
        carry = QString::number(rest);
        // Each later piece tops up the carried remainder (one or two digits) to nine digits; a
        // remainder of 45, for example, takes 7 new ones. Any character left that is not a digit
        // makes toNumber fail, and the result is 0. An empty input never enters the loop and also
        // gives 0.
        l = 9 - carry.size();
    }
    return rest;
}

bool CheckIBAN(QStringView text)
{
    QString compact = text.toString();
    compact.remove(u' ');
    return CalculateDigits(compact) == 1;
}

} // namespace orv
