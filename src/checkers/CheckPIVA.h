#pragma once
// Italian VAT number (partita IVA): check digit and issuing office.
// Plain functions, no widgets.
#include <QString>
#include <QStringView>
#include <span>

namespace orv {

// `count` characters of `text` from the 1-based position `from`
// (fewer when the text ends first; empty when `from` is out of range).
QString MidStr(QStringView text, qsizetype from, qsizetype count);

// True for exactly 11 digits whose last one is the Luhn check digit
// of the first ten.
bool CheckPIVA(QStringView text);

struct UfficioIvaEntry {
    const char* code; // three digits
    const char16_t* name;
};

// The office table, in code order (104 entries).
std::span<const UfficioIvaEntry> ufficiIva();

// Name of the VAT office for a three-character office code (digits 8-10
// of the number, compared exactly); empty when the code has no entry.
QString UfficioIva(QStringView code);

} // namespace orv
