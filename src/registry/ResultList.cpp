/*
 * Builds the search-results block that two screens share, along with the two actions behind it:
 * stepping through the list with a FindInList, and turning the selected line back into its archive
 * card. The returned controls are already parented to the panel, and the caller wires their
 * signals itself.
 */
#include "ResultList.h"

#include "EmployeeSearch.h"
#include "FindInList.h"
#include "LineList.h"
#include "archives/ProgramFolder.h"
#include "platform/Dialogs.h"
#include "platform/Fonts.h"
#include "platform/WidgetKit.h"

#include <QLineEdit>
#include <QPushButton>

namespace orv {

ResultControls makeResultControls(QWidget* panel, int top, int listHeight)
{
    const QFont text = appFont(QStringLiteral("Verdana"), 10);
    makeLabel(panel, QStringLiteral("lblIstruzioni1"),
              QStringLiteral("Immettere una o più parole consecutive presenti nella scheda in elenco da cercare e "
                             "premere il pulsante Trova."),
              QRect(16, top, 810, 20), text);
    makeLabel(panel, QStringLiteral("lblIstruzioni2"),
              QStringLiteral("Per spostarsi sulla voce successiva contenente la stessa chiave di ricerca, fare di "
                             "nuovo clic su Trova."),
              QRect(16, top + 20, 810, 20), text);
    auto* lens = new ClickableImage(QStringLiteral(":/registry/tools/lente.svg"), QStringLiteral("imgTrova"), panel);
    lens->setClickable(false);
    lens->setGeometry(16, top + 48, 32, 32);

    ResultControls c;
    c.txtTrova = makeEdit(panel, QStringLiteral("txtTrova"), QRect(58, top + 50, 600, 30),
                          appFont(QStringLiteral("Verdana"), 12, true));
    c.txtTrova->setAccessibleName(QStringLiteral("Trova nella lista"));
    c.btnTrova = makeButton(panel, QStringLiteral("btnTrova"), QStringLiteral("Trova"), QRect(676, top + 48, 150, 34));
    c.lstRecords = new LineList(QStringLiteral("lstRecords"), appFont(QStringLiteral("Courier New"), 11), 1400, panel);
    // The list starts 92 units below top, under the instructions, lens and field; a top of 54 puts
    // it at 146.
    const int listTop = top + 92;
    c.lstRecords->setGeometry(16, listTop, 810, listHeight);
    c.lstRecords->setAccessibleName(QStringLiteral("Elenco schede"));
    makeLabel(panel, QStringLiteral("lblDoppioClic"),
              QStringLiteral("Per richiamare i dati di una scheda, selezionarla con un doppio clic."),
              QRect(16, listTop + listHeight + 6, 810, 20), appFont(QStringLiteral("Verdana"), 10, true),
              QColor(0xDC, 0x14, 0x3C)); // crimson
    // Chiudi and Stampa stay at 488 whatever top and listHeight are, so the list and its hint must
    // end above them. With top 54 and height 304, the hint ends at 476.
    c.btnChiudi = makeButton(panel, QStringLiteral("btnChiudi"), QStringLiteral("Chiudi"), QRect(16, 488, 150, 36));
    c.btnStampa = makeButton(panel, QStringLiteral("btnStampa"), QStringLiteral("Stampa"), QRect(676, 488, 150, 36));
    return c;
}

void findInResultList(QWidget* parent, LineList* list, FindInList& finder, const QString& typed)
{
    if (list->count() == 0) {
        message(parent, QStringLiteral("Ricerca non applicabile: la lista non contiene nessuna voce."));
        return;
    }
    int selected = list->selectedRow();
    // With no selection the search starts from entry 0 and selects it, so a miss still leaves
    // entry 0 selected.
    if (selected < 0) {
        selected = 0;
        list->selectRow(0);
    }
    // The finder keeps the word across calls, so clicking again with the same word steps on from
    // the current selection.
    const int found = finder.find(list->lines(), selected, typed);
    if (found >= 0)
        list->selectRow(found);
}

bool chosenCard(const LineList* list, qint64& pos, EmployeeRecord& card)
{
    const int row = list->selectedRow();
    if (row < 0)
        return false;
    // A failed read and a negative position both count as no card.
    return findCardByLine(ProgramFolder::path(), list->lines()[row], pos, card).ok() && pos >= 0;
}

} // namespace orv
