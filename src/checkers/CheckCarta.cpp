/*
 * Tests a payment card number and names its brand. Vc runs the check-digit test and turns the
 * first digit into a class. CardBrand maps that class and the number's first two characters
 * through kBrands. CheckCarta combines the two into a verdict.
 */
#include "checkers/CheckCarta.h"

#include "archives/Text.h"

#include <array>

namespace orv {

namespace {

struct BrandEntry {
    int brandClass;
    std::array<const char*, 3> prefixes; // empty for a class without prefixes
    const char16_t* brand;
};

constexpr std::array<BrandEntry, 6> kBrands{{
    {1, {"30", "36", "38"}, u"Diner's Club / Carte Blanche"},
    {1, {"34", "37", nullptr}, u"American Express"},
    {1, {"31", "33", "35"}, u"JCB"},
    {2, {nullptr, nullptr, nullptr}, u"Visa"},
    {3, {nullptr, nullptr, nullptr}, u"MasterCard"},
    {4, {nullptr, nullptr, nullptr}, u"Discover"},
}};

} // namespace

// For example, LeftStr("3782", 2) gives "37", and a count of 0 or less gives an empty string.
QString LeftStr(QStringView text, qsizetype count) { return count <= 0 ? QString() : text.left(count).toString(); }

int Vc(QStringView text)
{
    // One byte per character, like the files; only the first 20 take part.
    const QByteArray bytes = toCp1252(text.left(21));
    char digits[20];
    int n = 0;
    for (qsizetype i = 0; i < bytes.size() && i < 20; ++i) {
        if (bytes[i] >= '0' && bytes[i] <= '9')
            digits[n++] = bytes[i];
    }
    if (n == 0)
        return 0;
    int sum = 0;
    // Position x, counted from 1 at the left, is doubled when its parity differs from n's, which
    // is every second digit leftward from the check digit. For 4111111111111111 (n = 16) the odd
    // positions are doubled: 8 + 7×2 + 7×1 = 29, so the expected digit is 1, it matches, and the
    // result is 4 − 2 = 2.
    for (int x = n - 1; x >= 1; --x) {
        int d = digits[x - 1] - '0';
        if ((x % 2) != (n % 2)) {
            d *= 2;
            if (d >= 10)
                d -= 9;
        }
        sum += d;
    }
    const int expected = sum % 10 == 0 ? 0 : 10 - sum % 10;
    if (digits[n - 1] - '0' != expected)
        return 0;
    // First digits 3 to 6 give classes 1 to 4. A first digit of 2 gives 0, the same value as a
    // failure.
    return (digits[0] - '0') - 2;
}

QString CardBrand(int brandClass, QStringView trimmedNumber)
{
    const QString prefix = LeftStr(trimmedNumber, 2);
    for (const BrandEntry& e : kBrands) {
        if (e.brandClass != brandClass)
            continue;
        // A class listed without prefixes matches any number. Class 1 needs one of its listed
        // prefixes, e.g. "37" gives American Express, and a prefix in none of the three class-1
        // entries gives an empty string.
        if (e.prefixes[0] == nullptr)
            return QString::fromUtf16(e.brand);
        for (const char* p : e.prefixes) {
            if (p && prefix == QLatin1String(p))
                return QString::fromUtf16(e.brand);
        }
    }
    return {};
}

CardVerdict CheckCarta(QStringView text)
{
    const QString number = trimmed(text);
    const int cls = Vc(text);
    if (cls < 1 || cls > 4)
        return {CardVerdict::Wrong, {}};
    const QString brand = CardBrand(cls, number);
    if (brand.isEmpty())
        return {CardVerdict::NoBrand, {}};
    return {CardVerdict::Valid, brand};
}

} // namespace orv
