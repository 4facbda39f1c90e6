#pragma once
// "Trova" in a result list: a new word starts from the top, the same word
// again moves past the selected entry, wrapping round once.
#include <QStringList>

namespace orv {

class FindInList {
public:
    // Forget the last word (every time the screen is shown).
    void reset() { last_.clear(); }
    // `selected` is the selected entry (the caller selects entry 0 first when
    // nothing is selected). Returns the entry to select, or -1 to leave the
    // selection as it is. An empty word never matches.
    int find(const QStringList& entries, int selected, QStringView typed);
    const QString& lastWord() const { return last_; }

private:
    QString last_;
};

} // namespace orv
