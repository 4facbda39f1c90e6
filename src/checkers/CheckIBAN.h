#pragma once
// IBAN check digits, MOD 97-10 (ISO 13616 / ISO 7064).
// Plain functions, no widgets.
#include <QString>
#include <QStringView>

namespace orv {

// Every capital letter A..Z replaced by its number, A = 10 ... Z = 35.
QString ChangeAlpha(QStringView text);

// Remainder modulo 97 of the rearranged IBAN (country code and check digits
// moved to the end, letters turned into numbers), worked in pieces of at
// most nine digits. 0 when a piece is not a decimal number.
int CalculateDigits(QStringView text);

// Blanks removed, then true exactly when the remainder is 1.
bool CheckIBAN(QStringView text);

} // namespace orv
