#include "checkers/CheckCF.h"

#include <array>

namespace orv {

namespace {

// Values of the characters '0'..'Z' (codes 48-90, 43 entries); the seven
// signs between '9' and 'A' count 0.
// clang-format off
constexpr std::array<int, 43> kEven{
    0, 1, 2, 3, 4, 5, 6, 7, 8, 9,
    0, 0, 0, 0, 0, 0, 0,
    0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12,
    13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25,
};

constexpr std::array<int, 43> kOdd{
    1, 0, 5, 7, 9, 13, 15, 17, 19, 21,
    0, 0, 0, 0, 0, 0, 0,
    1, 0, 5, 7, 9, 13, 15, 17, 19, 21, 2, 4, 18,
    20, 11, 3, 6, 8, 12, 14, 16, 10, 22, 25, 24, 23,
};
// clang-format on

} // namespace

bool CheckCF(QStringView text)
{
    if (text.size() != 16)
        return false;
    int sum = 0;
    for (int i = 1; i <= 15; ++i) {
        const char16_t c = text[i - 1].unicode();
        if (c < u'0' || c > u'Z')
            return false;
        sum += (i % 2 == 1 ? kOdd : kEven)[c - u'0'];
    }
    return text[15].unicode() == char16_t(u'A' + sum % 26);
}

} // namespace orv
