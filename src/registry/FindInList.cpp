/*
 * Searches a list case-insensitively, remembering the last word between calls so that a repeated
 * word continues past the selection.
 */
#include "FindInList.h"

#include "CardLine.h"
#include "archives/Text.h"

namespace orv {

int FindInList::find(const QStringList& entries, int selected, QStringView typed)
{
    const QString word = asciiLower(typed);
    const int n = static_cast<int>(entries.size());
    int found = -1;
    if (n > 0 && !word.isEmpty()) {
        const bool next = (word == last_) && selected >= 0 && selected < n;
        const int start = next ? selected : 0;
        // A new word tests the start entry first; find-next tests it last.
        for (int k = 0; k < n; ++k) {
            // With 5 entries, entry 3 selected and the same word, find-next tests entries 4, 0, 1,
            // 2 and then 3.
            const int i = next ? (start + 1 + k) % n : k;
            if (containsAsciiFolded(QStringView(entries[i]), QStringView(word))) {
                found = i;
                break;
            }
        }
    }
    // The word is stored even when nothing matched, so typing it again still counts as find-next.
    last_ = word;
    return found;
}

} // namespace orv
