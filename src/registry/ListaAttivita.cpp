/*
 * Edits the activity list file. When shown, the dialog loads the file's lines into the list view
 * and lets the user add and delete entries there. It writes the list back only on "Salva e
 * chiudi"; closing any other way drops the edits. The list view holds the working copy, so both
 * printing and saving read its current lines. done empties it, so the next show starts again from
 * the file.
 */
#include "ListaAttivita.h"

#include "LineList.h"
#include "archives/ActivityList.h"
#include "archives/ProgramFolder.h"
#include "archives/Text.h"
#include "platform/Dialogs.h"
#include "platform/Fonts.h"
#include "platform/WidgetKit.h"
#include "platform/report/ListPrintout.h"

#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

namespace orv {

namespace {

// The list's file name joined to the program folder, rebuilt on each load and save.
QString activityFile() { return ProgramFolder::file(QLatin1String(ActivityList::FileName)); }

} // namespace

TfrmListaAttivita::TfrmListaAttivita(QWidget* parent)
    : ToolDialog(parent, QStringLiteral("Gestione elenco attività dei dipendenti"), QSize(862, 560))
{
    setObjectName(QStringLiteral("frmListaAttivita"));
    GradientBackground::apply(this, QColor(0xB0, 0xC4, 0xDE), Qt::white); // light steel blue

    const QFont text = appFont(QStringLiteral("Verdana"), 10);
    makeLabel(this, QStringLiteral("lblIstruzioni1"),
              QStringLiteral("E' possibile creare un elenco personalizzato di attività svolte dai dipendenti da "
                             "richiamare all'atto della registrazione delle presenze."),
              QRect(20, 14, 822, 36), text)
        ->setWordWrap(true);
    makeLabel(this, QStringLiteral("lblIstruzioni2"),
              QStringLiteral("Indicare la nuova attività nel campo di testo sottostante e fare clic sul pulsante "
                             "Aggiungi all'elenco."),
              QRect(20, 52, 822, 20), text);

    txtTrova = makeEdit(this, QStringLiteral("txtTrova"), QRect(20, 84, 570, 30),
                        appFont(QStringLiteral("Verdana"), 12, true));
    // Caps typed entries at MaxLength characters; lines loaded from the file are only trimmed, not
    // cut.
    txtTrova->setMaxLength(MaxLength);
    txtTrova->setAccessibleName(QStringLiteral("Nuova attività"));

    btnTrova = makeButton(this, "btnTrova", QStringLiteral("Aggiungi all'elenco"), QRect(602, 82, 240, 34));

    // The item width of 1400 is wider than the 822-wide list, so long lines scroll sideways.
    lstRecords = new LineList(QStringLiteral("lstRecords"), appFont(QStringLiteral("Courier New"), 12), 1400, this);
    lstRecords->setGeometry(20, 128, 822, 330);
    lstRecords->setAccessibleName(QStringLiteral("Elenco attività"));

    makeLabel(this, QStringLiteral("lblAvviso"),
              QStringLiteral("Per rimuovere un'attività dall'elenco, selezionarla con un clic e premere il pulsante "
                             "Elimina voce selezionata."),
              QRect(20, 464, 822, 20), text, QColor(0xDC, 0x14, 0x3C)); // crimson

    btnElimina = makeButton(this, "btnElimina", QStringLiteral("Elimina voce selezionata"), QRect(20, 504, 230, 36));
    btnStampa = makeButton(this, "btnStampa", QStringLiteral("Stampa elenco"), QRect(262, 504, 170, 36));
    btnAnnulla = makeButton(this, "btnAnnulla", QStringLiteral("Chiudi senza salvare"), QRect(444, 504, 210, 36));
    btnChiudi = makeButton(this, "btnChiudi", QStringLiteral("Salva e chiudi"), QRect(666, 504, 176, 36));

    EnterChain::link(txtTrova, btnTrova);
    connect(btnTrova, &QPushButton::clicked, this, &TfrmListaAttivita::btnTrovaClick);
    connect(btnElimina, &QPushButton::clicked, this, &TfrmListaAttivita::btnEliminaClick);
    connect(btnStampa, &QPushButton::clicked, this, &TfrmListaAttivita::btnStampaClick);
    connect(btnChiudi, &QPushButton::clicked, this, &TfrmListaAttivita::btnChiudiClick);
    connect(btnAnnulla, &QPushButton::clicked, this, &TfrmListaAttivita::btnAnnullaClick);
}

void TfrmListaAttivita::showEvent(QShowEvent* event)
{
    ToolDialog::showEvent(event);
    // Only shows asked for by the program reload the file; a spontaneous show from the window
    // system, such as a restore, keeps the unsaved edits.
    if (!event->spontaneous())
        FormShow();
}

void TfrmListaAttivita::FormShow()
{
    QStringList lines;
    if (!ActivityList::load(activityFile(), lines))
        return; // no file yet: an empty list, no message
    txtTrova->clear();
    // Loaded lines are trimmed like entries added with the button, so both kinds look alike in the
    // list.
    for (QString& l : lines)
        l = trimmed(l);
    lstRecords->setLines(std::move(lines));
    txtTrova->setFocus();
}

void TfrmListaAttivita::btnTrovaClick()
{
    const QString entry = trimmed(txtTrova->text());
    // Blank or spaces-only input is refused; duplicates are not checked and are appended as typed.
    if (entry.isEmpty()) {
        warning(this, QStringLiteral("Attenzione: non è stata indicata alcuna voce da aggiungere all'elenco."));
        txtTrova->setFocus();
        return;
    }
    lstRecords->append(entry);
    txtTrova->clear();
    txtTrova->setFocus();
}

void TfrmListaAttivita::btnEliminaClick()
{
    const int row = lstRecords->selectedRow();
    if (row < 0) {
        warning(this, QStringLiteral("Attenzione: selezionare dall'elenco la voce che si vuole eliminare prima di "
                                     "premere il pulsante di cancellazione."));
        return;
    }
    lstRecords->removeAt(row);
    // Clearing the selection means no neighbouring entry stays selected, so a second Elimina click
    // warns instead of removing another entry.
    lstRecords->selectRow(-1);
}

void TfrmListaAttivita::btnStampaClick()
{
    ListPrintout::print(this, QStringLiteral("Riepilogo attività dei dipendenti"), lstRecords->lines(),
                        QStringLiteral("Elenco attività"));
}

void TfrmListaAttivita::btnChiudiClick()
{
    // On failure the dialog stays open with the edits still in the list, so the user can close the
    // file elsewhere and try again.
    if (const Status st = ActivityList::save(activityFile(), lstRecords->lines()); !st) {
        logFailure(st, "saving the activity list");
        message(this, QStringLiteral("Attenzione: il sistema non permette di esportare i dati.\n\r\n\r"
                                     "Accertarsi che il documento non sia già aperto."));
        return;
    }
    // accept goes through done below, which empties the list.
    accept();
}

void TfrmListaAttivita::btnAnnullaClick() { reject(); }

// Every close passes here, whether by accept, by reject or by the window's close button. The list
// is emptied, and the next show reloads it from the file.
void TfrmListaAttivita::done(int result)
{
    lstRecords->clear();
    ToolDialog::done(result);
}

} // namespace orv
