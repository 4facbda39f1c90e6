#pragma once
// What the search and the expired-contract screens share about their result
// list: its controls, "Trova" in the list and the card behind a double-clicked
// entry.
#include "archives/EmployeeRecord.h"

class QLineEdit;
class QPushButton;
class QWidget;

namespace orv {

class FindInList;
class LineList;

struct ResultControls {
    QLineEdit* txtTrova = nullptr;
    QPushButton* btnTrova = nullptr;
    LineList* lstRecords = nullptr;
    QPushButton* btnChiudi = nullptr;
    QPushButton* btnStampa = nullptr;
};

// The result controls in `panel` from `top` down: the two lines on "Trova", the
// lens, the field and its button, the list (`listHeight` tall), the
// double-click hint under it, and Chiudi / Stampa at the panel's foot.
ResultControls makeResultControls(QWidget* panel, int top, int listHeight);

// Finds `typed` in the list as "Trova" does (a message when the list is empty).
void findInResultList(QWidget* parent, LineList* list, FindInList& finder, const QString& typed);

// The card whose line equals the selected entry (the last such card in the
// archive). False when nothing is selected, no card matches or the archive
// cannot be read; the screens then just close.
bool chosenCard(const LineList* list, qint64& pos, EmployeeRecord& card);

} // namespace orv
