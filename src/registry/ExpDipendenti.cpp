/*
 * Shows every card of the archive as a grid row and writes the rows on request to a spreadsheet
 * file in the program folder. The first show the program itself asks for runs FormShow, which
 * reads the archive on a background thread into packed rows and hands them to the grid model. Each
 * export command confirms first and then passes the grid's rows, the target path and a writer
 * function to a background job. That job reads the rows through a model of its own and reports the
 * outcome back on the window. Cancelling the read closes the window; cancelling a write leaves the
 * old file.
 */
#include "ExpDipendenti.h"

#include "ExportGrid.h"
#include "archives/EmployeeArchive.h"
#include "archives/ProgramFolder.h"
#include "archives/SpreadsheetExport.h"
#include "platform/Background.h"
#include "platform/Dialogs.h"
#include "platform/Fonts.h"
#include "platform/Help.h"
#include "platform/Misc.h"
#include "platform/WidgetKit.h"

#include <QHeaderView>
#include <QPointer>
#include <QShowEvent>
#include <QTableView>

namespace orv {

// The dialog is 862 by 560 and panContainer covers all of it, so every other panel and the grid
// sit inside the grey container.
TfrmExpDipendenti::TfrmExpDipendenti(QWidget* parent)
    : ToolDialog(parent, QStringLiteral(" Esporta archivio dipendenti in Microsoft Excel"), QSize(862, 560))
{
    setObjectName(QStringLiteral("frmExpDipendenti"));
    panContainer = makePanel(this, "panContainer", QRect(0, 0, 862, 560), QColor(0xD3, 0xD3, 0xD3));

    panTop = makePanel(panContainer, "panTop", QRect(0, 0, 862, 72), Qt::white);
    auto* banner = makeImage(panTop, ":/registry/logo.svg", "imgBanner", QRect(12, 11, 64, 49));
    banner->setClickable(false);
    makeLabel(panTop, QStringLiteral("lblBanner"), QStringLiteral("Esporta archivio dipendenti"),
              QRect(90, 14, 420, 26), appFont(QStringLiteral("Verdana"), 15, true), QColor(0x2F, 0x5D, 0x8A));
    makeLabel(panTop, QStringLiteral("lblSottotitolo"), QStringLiteral("in un foglio di Microsoft Excel"),
              QRect(90, 40, 420, 20), appFont(QStringLiteral("Verdana"), 10), QColor(0x40, 0x40, 0x40));
    auto* hand = makeImage(panTop, ":/registry/tools/mano.svg", "imgMano", QRect(672, 24, 32, 24));
    hand->setClickable(false);
    // An image with text drawn on it. The text keeps 28 pixels from the left edge and 4 from the
    // right.
    cmdEsportaXlsx = makeImage(panTop, ":/registry/esporta_xlsx.svg", "cmdEsportaXlsx", QRect(466, 20, 196, 32));
    cmdEsportaXlsx->setText(QStringLiteral("Esporta in Excel (XLSX)"));
    cmdEsportaXlsx->setFont(appFont(QStringLiteral("Verdana"), 9, true));
    cmdEsportaXlsx->setAlignment(Qt::AlignCenter);
    cmdEsportaXlsx->setContentsMargins(28, 0, 4, 0);
    QPalette ink = cmdEsportaXlsx->palette();
    ink.setColor(QPalette::WindowText, QColor(0x1E, 0x3F, 0x63));
    cmdEsportaXlsx->setPalette(ink);
    cmdEsporta = makeImage(panTop, ":/registry/esporta.svg", "cmdEsporta", QRect(714, 16, 37, 39));
    cmdGuida = makeImage(panTop, ":/registry/guida.svg", "cmdGuida", QRect(760, 16, 37, 39));
    cmdEsci = makeImage(panTop, ":/registry/esci.svg", "cmdEsci", QRect(806, 16, 37, 39));

    grid = new ExportGridModel(this);
    grdRecords = new QTableView(panContainer);
    grdRecords->setObjectName(QStringLiteral("grdRecords"));
    grdRecords->setAccessibleName(QStringLiteral("Schede in archivio"));
    grdRecords->setGeometry(10, 82, 842, 430);
    grdRecords->setModel(grid);
    grdRecords->setAlternatingRowColors(true);
    grdRecords->setEditTriggers(QAbstractItemView::NoEditTriggers); // the file is written from the archive's texts
    grdRecords->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdRecords->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    grdRecords->setTabKeyNavigation(false); // arrows move in the grid, Tab leaves it for the commands
    grdRecords->verticalHeader()->hide();
    // Rows keep a fixed height of 21 pixels.
    grdRecords->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grdRecords->verticalHeader()->setDefaultSectionSize(21);
    grdRecords->horizontalHeader()->setHighlightSections(false);
    // Column widths come from the same EmployeeExport table that gives the header titles, so the
    // grid and headerData stay in step.
    for (int c = 0; c < EmployeeGridColumnCount; ++c)
        grdRecords->setColumnWidth(c, gridColumn(EmployeeExport, c).width);

    panBar = makePanel(panContainer, "panBar", QRect(0, 522, 862, 38), QColor(0x6A, 0x5A, 0xCD)); // slate blue
    panInfo = makeLabel(panBar, QStringLiteral("panInfo"), QStringLiteral("Esportazione archivio in Microsoft Excel."),
                        QRect(12, 7, 838, 24), appFont(QStringLiteral("Tahoma"), 12), Qt::white);

    // Alt+E, Alt+L, Alt+G and Alt+X reach the four commands from the keyboard. Tab moves from the
    // grid through them in that order.
    cmdEsporta->setShortcut(QKeySequence(Qt::ALT | Qt::Key_E));
    cmdEsportaXlsx->setShortcut(QKeySequence(Qt::ALT | Qt::Key_L));
    cmdGuida->setShortcut(QKeySequence(Qt::ALT | Qt::Key_G));
    cmdEsci->setShortcut(QKeySequence(Qt::ALT | Qt::Key_X));
    setTabOrder(grdRecords, cmdEsportaXlsx);
    setTabOrder(cmdEsportaXlsx, cmdEsporta);
    setTabOrder(cmdEsporta, cmdGuida);
    setTabOrder(cmdGuida, cmdEsci);

    // The command hints appear in panInfo, the bottom bar, and the background widgets are
    // registered with the same hints object.
    auto* hints = new StatusHints(panInfo);
    hints->add({{cmdEsportaXlsx, QStringLiteral("Esporta l'archivio in un file di Excel (XLSX).")},
                {cmdEsporta, QStringLiteral("Esporta l'archivio in formato Microsoft Excel.")},
                {cmdGuida, QStringLiteral("Visualizza la pagina della guida sensibile al contesto.")},
                {cmdEsci, QStringLiteral("Esci da questo ambiente di lavoro.")}});
    for (QWidget* bg : {static_cast<QWidget*>(this), panContainer, panTop, panBar, static_cast<QWidget*>(grdRecords),
                        grdRecords->viewport()})
        hints->addBackground(bg);

    connect(cmdEsporta, &ClickableImage::clicked, this, &TfrmExpDipendenti::cmdEsportaClick);
    connect(cmdEsportaXlsx, &ClickableImage::clicked, this, &TfrmExpDipendenti::cmdEsportaXlsxClick);
    connect(cmdGuida, &ClickableImage::clicked, this, &TfrmExpDipendenti::cmdGuidaClick);
    connect(cmdEsci, &ClickableImage::clicked, this, &TfrmExpDipendenti::cmdEsciClick);
}

// Both paths are files in the program folder, named by EmployeeExportFile and EmployeeXlsxFile.
QString TfrmExpDipendenti::exportPath() { return ProgramFolder::file(QLatin1String(EmployeeExportFile)); }

QString TfrmExpDipendenti::xlsxPath() { return ProgramFolder::file(QLatin1String(EmployeeXlsxFile)); }

// A spontaneous show comes from the window system, for instance a restore after minimizing. Only
// shows the program itself asks for reload the archive.
void TfrmExpDipendenti::showEvent(QShowEvent* event)
{
    ToolDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

namespace {

// Carries the rows together with the status, so rows read before a failure or a cancel reach the
// window along with the reason.
struct ArchiveRows {
    std::vector<ExportGridModel::PackedRow> rows;
    Status status;
};

// Runs on the background thread. It opens the archive, reserves room for the stated card count,
// packs each card into one row and stops once cancel is set. The archive is closed only if it
// opened.
ArchiveRows readArchiveRows(const QString& folder, const CancelFlag& cancel)
{
    ArchiveRows read;
    EmployeeArchive archive(folder);
    read.status = archive.open();
    if (read.status) {
        read.rows.reserve(size_t(archive.count()));
        read.status = archive.scan([&](const EmployeeView& card, qint64) {
            read.rows.push_back(ExportGridModel::packCard(card));
            return !cancel.cancelled();
        });
        archive.close();
    }
    return read;
}

} // namespace

void TfrmExpDipendenti::FormShow()
{
    // Off the window's thread: a large archive takes a while. A grid left
    // half-filled would export as the whole archive, so "Annulla" closes the window.
    runInBackground<ArchiveRows>(
        this, ReadingText,
        [folder = ProgramFolder::path()](const CancelFlag& cancel) { return readArchiveRows(folder, cancel); },
        [this](ArchiveRows read) {
            // An empty read leaves the grid with its blank design rows, while a partial read still
            // fills it.
            if (!read.rows.empty())
                grid->setCards(std::move(read.rows));
            // A grid cut short would export as a complete archive: say so, over the grid.
            if (!read.status) {
                logFailure(read.status, "reading the archive for the export");
                whenShown(this, [this] { message(this, archiveFailureText()); });
            }
        },
        [window = QPointer<TfrmExpDipendenti>(this)] {
            if (window)
                window->reject();
        });
}

// The two commands differ only in their target file and writer function.
void TfrmExpDipendenti::cmdEsportaClick() { exportTo(exportPath(), &writeEmployeeExport); }

void TfrmExpDipendenti::cmdEsportaXlsxClick() { exportTo(xlsxPath(), &writeEmployeeExportXlsx); }

void TfrmExpDipendenti::exportTo(const QString& path, Writer write)
{
    // Asks first, since writing can take minutes; a refusal writes nothing.
    if (!confirm(this, QStringLiteral("L'esportazione dei dati in Excel può richiedere diversi minuti a seconda del "
                                      "numero di schede presenti in archivio.\r\n\r\n"
                                      "Si vuole esportare i dati adesso?")))
        return;
    // The writer reads the same rows through a model of its own thread.
    runInBackground<Status>(
        this, WritingText,
        [path, write, rows = grid->cards()](const CancelFlag& cancel) {
            ExportGridModel shown;
            shown.shareCards(rows);
            return write(path, shown, &cancel);
        },
        [this, path](const Status& st) {
            // A failed write is logged and reported with a note that the file may already be open,
            // and the offer to open the file is skipped.
            if (!st) {
                logFailure(st, "writing the archive export");
                message(this, QStringLiteral("Attenzione: il sistema non permette di esportare i dati.\n\r\n\r"
                                             "Accertarsi che il file di Excel non sia già aperto."));
                return;
            }
            // On success the file is opened only if the user agrees.
            if (confirm(this, QStringLiteral("Le schede in archivio sono state esportate con successo.\r\n\r\n"
                                             "Si vuole aprire il file di Excel?")))
                TMisc::Open(u'"' + path + u'"');
        },
        [] {}); // "Annulla": the old file stays as it was
}

void TfrmExpDipendenti::cmdGuidaClick() { showHelp(this, HelpTopic::ExpDipendenti); }

// Leaving closes the dialog with accept; only a cancelled read rejects it.
void TfrmExpDipendenti::cmdEsciClick() { accept(); }

} // namespace orv
