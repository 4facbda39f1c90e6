#pragma once
// The card line: the fixed-width, one-line text that stands for a card in the
// search results and in the expired-contract list. The same text ties a list
// entry back to its card, so it must be built identically everywhere.
#include "archives/EmployeeRecord.h"

#include <QStringList>
#include <vector>

namespace orv {

// Widths of the padded pieces; the labels between them are fixed texts.
namespace CardLineLayout {
inline constexpr int Name = 30; // surname, blank, first name
inline constexpr int CodFisc = 16;
inline constexpr int ComuneRes = 28;
inline constexpr int ProvRes = 2;
inline constexpr int Recapito = 20;
inline constexpr int Assunzione = 10;
} // namespace CardLineLayout

// The line in Windows-1252 bytes (one byte per character, so widths hold).
QByteArray cardLineBytes(const EmployeeView& card);
void appendCardLine(QByteArray& out, const EmployeeView& card);
QString cardLine(const EmployeeView& card);

// List order: ASCII letters compare without regard to case (as lower case),
// every other character by its code. Lines equal but for case fall back to
// the plain code order so the result does not depend on the input order.
int compareCardLines(QStringView a, QStringView b);
inline bool cardLineLess(QStringView a, QStringView b) { return compareCardLines(a, b) < 0; }
void sortCardLines(QStringList& lines);
// The lines of a scan, gathered in Windows-1252 in one buffer and decoded
// once sorted: the fast path of the scans, which may list the whole archive.
class CardLineSet {
public:
    void add(const EmployeeView& card);
    void addLine(QByteArrayView line); // an already built line
    qsizetype size() const { return qsizetype(ends_.size()); }
    // The lines in list order (the same order as compareCardLines).
    QStringList sorted() const;

private:
    QByteArray text_;
    std::vector<qsizetype> ends_;
};

// True when `needle` occurs in `hay` with ASCII letters folded; other
// characters (accented capitals too) must be equal. An empty needle never matches.
bool containsAsciiFolded(QStringView hay, QStringView needle);
bool containsAsciiFolded(QByteArrayView hay, QByteArrayView needle);

} // namespace orv
