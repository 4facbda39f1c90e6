#pragma once
// What the search and the expired-contract screens share about their result
// list: "Trova" in the list and the card behind a double-clicked entry.
#include "archives/EmployeeRecord.h"

class QWidget;

namespace orv {

class FindInList;
class LineList;

// Finds `typed` in the list as "Trova" does (a message when the list is empty).
void findInResultList(QWidget* parent, LineList* list, FindInList& finder, const QString& typed);

// The card whose line equals the selected entry (the last such card in the
// archive). False when nothing is selected, no card matches or the archive
// cannot be read; the screens then just close.
bool chosenCard(const LineList* list, qint64& pos, EmployeeRecord& card);

} // namespace orv
