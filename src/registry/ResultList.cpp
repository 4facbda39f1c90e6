#include "ResultList.h"

#include "EmployeeSearch.h"
#include "FindInList.h"
#include "LineList.h"
#include "archives/ProgramFolder.h"
#include "platform/Dialogs.h"

namespace orv {

void findInResultList(QWidget* parent, LineList* list, FindInList& finder, const QString& typed)
{
    if (list->count() == 0) {
        message(parent, QStringLiteral("Ricerca non applicabile: la lista non contiene nessuna voce."));
        return;
    }
    int selected = list->selectedRow();
    if (selected < 0) {
        selected = 0;
        list->selectRow(0);
    }
    const int found = finder.find(list->lines(), selected, typed);
    if (found >= 0)
        list->selectRow(found);
}

bool chosenCard(const LineList* list, qint64& pos, EmployeeRecord& card)
{
    const int row = list->selectedRow();
    if (row < 0)
        return false;
    return findCardByLine(ProgramFolder::path(), list->lines()[row], pos, card).ok() && pos >= 0;
}

} // namespace orv
