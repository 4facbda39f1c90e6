#pragma once
// The employee search without widgets: the ten criteria, the match count of a
// card, the scan that lists the matching cards, and the scan that finds the
// card behind a chosen line.
#include "archives/EmployeeRecord.h"
#include "archives/Status.h"
#include "platform/Background.h"

#include <QStringList>
#include <array>

namespace orv {

struct SearchField {
    const char* control; // the criteria field on the search screen
    const char16_t* label;
    Emp::Field field; // the card field it looks into
};
inline constexpr int SearchFieldCount = 10;
extern const std::array<SearchField, SearchFieldCount> SearchFields;

// Criteria as typed, in SearchFields order. A criterion counts when it is not
// blank after trimming; it matches when its text, blanks kept, occurs in the
// card field with ASCII letters folded (accented letters compare as they are).
// A criterion of blanks only never matches.
// A card is listed when its matches are at least the number of criteria.
class EmployeeSearch {
public:
    explicit EmployeeSearch(const QStringList& typed);
    int criteriaCount() const { return count_; }
    int matchCount(const EmployeeView& card) const;
    bool accepts(const EmployeeView& card) const { return count_ == 0 || matchCount(card) >= count_; }

private:
    std::array<QByteArray, SearchFieldCount> needles_; // Windows-1252; empty never matches
    int count_ = 0;
};

// Scans the archive in `folder` (created empty when missing) and returns the
// card lines of the accepted cards in list order. On failure `lines` is empty.
// A cancelled `cancel` stops the scan early (the list is then incomplete).
Status searchArchive(const QString& folder, const EmployeeSearch& search, QStringList& lines,
                     const CancelFlag* cancel = nullptr);

// The card behind a list entry: the last card in file order whose card line
// equals `entry`, both trimmed, compared exactly. `pos` is -1 when none does.
Status findCardByLine(const QString& folder, QStringView entry, qint64& pos, EmployeeRecord& card);

// Encodes `text` to Windows-1252 only when every character survives the trip;
// false for text that no stored field can contain.
bool encodeExact(QStringView text, QByteArray& out);

} // namespace orv
