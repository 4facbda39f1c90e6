#pragma once
// Payment card numbers: the Luhn test and the brand.
// Plain functions, no widgets.
#include <QString>
#include <QStringView>

namespace orv {

// The first `count` characters of `text` (fewer when shorter).
QString LeftStr(QStringView text, qsizetype count);

// Luhn test on the digits among the first 20 characters. 0 when it fails
// (or there is no digit); otherwise the first digit minus 2, the brand class.
int Vc(QStringView text);

// Brand text for a class returned by Vc and the trimmed number; empty when
// the class and prefix name no brand.
QString CardBrand(int brandClass, QStringView trimmedNumber);

struct CardVerdict {
    enum Kind {
        Wrong,   // failed the test or a class with no brand
        NoBrand, // class 1 with a prefix outside the table: nothing to say
        Valid,
    };
    Kind kind = Wrong;
    QString brand;
};

// What the checker reports for a field text (trimmed here).
CardVerdict CheckCarta(QStringView text);

} // namespace orv
