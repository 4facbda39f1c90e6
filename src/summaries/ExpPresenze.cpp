/*
 * Shows one employee's attendance year in a read-only grid and writes it on request to an .xls or
 * .xlsx file in the program folder. The first show event calls FormShow once; FormShow reads the
 * year in the background and hands the result to AttendanceGridModel. Until that read succeeds,
 * readFailed_ turns every export into an error message. exportTo asks for confirmation, derives
 * the file name from the format and gives the background writer the model's shared grid, so the
 * view and the writer read the same immutable data. Each toolbar picture has an Alt shortcut and a
 * status-line hint.
 */
#include "ExpPresenze.h"

#include "archives/ProgramFolder.h"
#include "archives/SpreadsheetExport.h"
#include "platform/Background.h"
#include "platform/Dialogs.h"
#include "platform/Fonts.h"
#include "platform/Help.h"
#include "platform/Misc.h"
#include "platform/WidgetKit.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QLabel>
#include <QShowEvent>
#include <QTableView>

#include <memory>

namespace orv {

// The grid over the operations as read; the view asks only for what it
// paints. The cells are read-only: the export then always matches the file,
// and a write in the background shares the grid instead of copying it.
class AttendanceGridModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    // The whole grid is replaced between beginResetModel and endResetModel, so attached views drop
    // every cached index and row count. The previous grid stays alive as long as a background
    // write still holds its shared pointer.
    void setGrid(AttendanceGrid grid)
    {
        beginResetModel();
        grid_ = std::make_shared<const AttendanceGrid>(std::move(grid));
        endResetModel();
    }
    const AttendanceGrid& grid() const { return *grid_; }
    // A background write keeps this pointer, so a later setGrid cannot free the grid that is still
    // being written.
    std::shared_ptr<const AttendanceGrid> shared() const { return grid_; }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        // The table is flat: only the invisible root has rows, and any valid parent has none.
        return parent.isValid() ? 0 : int(grid_->rowCount());
    }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : AttendanceGridColumnCount;
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // Only DisplayRole is answered. Alignment, font and the other roles fall back to the
        // view's defaults.
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        return grid_->cell(index.row(), index.column());
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        // The section is range-checked before gridColumn is called, so a view asking past the last
        // column gets an empty header.
        if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < AttendanceGridColumnCount)
            return QString::fromUtf16(gridColumn(AttendanceExport, section).title);
        return {};
    }

private:
    // The model starts with an empty grid, so rowCount and data never dereference null before the
    // first read completes.
    std::shared_ptr<const AttendanceGrid> grid_ = std::make_shared<const AttendanceGrid>();
};

namespace {

// The worker returns a single value, so the grid and the status of the read travel back together
// in this struct.
struct LoadedGrid {
    AttendanceGrid grid;
    Status status;
};

const QString MsgLettura = QStringLiteral("Lettura dell'archivio presenze in corso...");
const QString MsgScrittura = QStringLiteral("Esportazione in corso...");

// Alt+key clicks a toolbar picture; the status line names the key after its hint.
void shortcutFor(ClickableImage* image, Qt::Key key) { image->setShortcut(QKeySequence(Qt::ALT | key)); }

} // namespace

TfrmExpPresenze::TfrmExpPresenze(QWidget* parent, QString codFisc, QString anno)
    : QDialog(parent), codFisc_(std::move(codFisc)), anno_(std::move(anno))
{
    setObjectName(QStringLiteral("frmExpPresenze"));
    setWindowTitle(QStringLiteral(" Esporta archivio presenze in Microsoft Excel"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedClientSize(this, ClientSize);
    setAutoFillBackground(true);
    {
        QPalette p = palette();
        p.setColor(QPalette::Window, QColor(0xE6, 0xE6, 0xE6));
        setPalette(p);
    }

    auto* pan = new QWidget(this);
    pan->setObjectName(QStringLiteral("panPrincipale"));
    pan->setGeometry(0, 0, ClientSize.width(), ClientSize.height());

    // The same strip as the archive export: banner, pointing hand and the three
    // toolbar pictures of the registry, at the same places.
    auto* top = makePanel(pan, QStringLiteral("panTitolo"), QRect(0, 0, ClientSize.width(), 72), Qt::white);
    auto* banner =
        makeImage(top, QStringLiteral(":/registry/logo.svg"), QStringLiteral("imgLogo"), QRect(12, 11, 64, 49));
    banner->setClickable(false);
    makeLabel(top, QStringLiteral("lblBanner"), QStringLiteral("Esporta archivio presenze"), QRect(90, 14, 420, 26),
              appFont(QStringLiteral("Verdana"), 15, true), QColor(0x2F, 0x5D, 0x8A));
    makeLabel(top, QStringLiteral("lblSottotitolo"), QStringLiteral("in un foglio di Microsoft Excel"),
              QRect(90, 40, 420, 20), appFont(QStringLiteral("Verdana"), 10), QColor(0x40, 0x40, 0x40));
    // The XLSX picture goes before the archive's three; the hand moves left to point at all four.
    auto* mano =
        makeImage(top, QStringLiteral(":/registry/tools/mano.svg"), QStringLiteral("imgMano"), QRect(626, 24, 32, 24));
    mano->setClickable(false);
    cmdEsportaXlsx = makeImage(top, QStringLiteral(":/summaries/excel.svg"), QStringLiteral("cmdEsportaXlsx"),
                               QRect(668, 16, 37, 39));
    cmdEsporta =
        makeImage(top, QStringLiteral(":/registry/esporta.svg"), QStringLiteral("cmdEsporta"), QRect(714, 16, 37, 39));
    cmdGuida =
        makeImage(top, QStringLiteral(":/registry/guida.svg"), QStringLiteral("cmdGuida"), QRect(760, 16, 37, 39));
    cmdEsci = makeImage(top, QStringLiteral(":/registry/esci.svg"), QStringLiteral("cmdEsci"), QRect(806, 16, 37, 39));

    model_ = new AttendanceGridModel(this);
    grdRecords = new QTableView(pan);
    grdRecords->setObjectName(QStringLiteral("grdRecords"));
    // The grid starts just below the 72-pixel title strip and keeps a 10-pixel margin on the left
    // and right.
    grdRecords->setGeometry(10, 82, ClientSize.width() - 20, 430);
    grdRecords->setModel(model_);
    grdRecords->setAccessibleName(QStringLiteral("Archivio presenze"));
    grdRecords->setAlternatingRowColors(true);
    grdRecords->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdRecords->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdRecords->setWordWrap(false);
    grdRecords->verticalHeader()->hide();
    grdRecords->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grdRecords->verticalHeader()->setDefaultSectionSize(21);
    grdRecords->horizontalHeader()->setHighlightSections(false);
    grdRecords->setFont(appFont(QStringLiteral("Tahoma"), 11));
    // Widths come from the same gridColumn table as the header titles, so each title stays over
    // its own column.
    for (int c = 0; c < AttendanceGridColumnCount; ++c)
        grdRecords->setColumnWidth(c, gridColumn(AttendanceExport, c).width);

    auto* bottom = new QWidget(pan);
    bottom->setObjectName(QStringLiteral("panBarra"));
    // The bar fills the last 38 pixels of the fixed client area.
    bottom->setGeometry(0, ClientSize.height() - 38, ClientSize.width(), 38);
    bottom->setAutoFillBackground(true);
    {
        QPalette p = bottom->palette();
        p.setColor(QPalette::Window, QColor(0x6A, 0x5A, 0xCD)); // slate blue
        bottom->setPalette(p);
    }
    panInfo = makeLabel(bottom, QStringLiteral("panInfo"), QString::fromUtf16(ExportText::InfoIniziale),
                        QRect(12, 7, ClientSize.width() - 24, 24), appFont(QStringLiteral("Tahoma"), 12), Qt::white);

    shortcutFor(cmdEsportaXlsx, Qt::Key_X);
    shortcutFor(cmdEsporta, Qt::Key_E);
    shortcutFor(cmdGuida, Qt::Key_G);
    shortcutFor(cmdEsci, Qt::Key_U);
    hints = new StatusHints(panInfo);
    hints->add({{cmdEsportaXlsx, QStringLiteral("Esporta in Excel (XLSX)")},
                {cmdEsporta, QStringLiteral("Esporta l'archivio in formato Microsoft Excel.")},
                {cmdGuida, QStringLiteral("Visualizza la pagina della guida sensibile al contesto.")},
                {cmdEsci, QStringLiteral("Esci da questo ambiente di lavoro.")}});
    for (QWidget* b :
         {static_cast<QWidget*>(this), pan, top, bottom, static_cast<QWidget*>(grdRecords), grdRecords->viewport()})
        hints->addBackground(b);

    setTabOrder(grdRecords, cmdEsportaXlsx);
    setTabOrder(cmdEsportaXlsx, cmdEsporta);
    setTabOrder(cmdEsporta, cmdGuida);
    setTabOrder(cmdGuida, cmdEsci);
    connect(cmdEsportaXlsx, &ClickableImage::clicked, this, &TfrmExpPresenze::cmdEsportaXlsxClick);
    connect(cmdEsporta, &ClickableImage::clicked, this, &TfrmExpPresenze::cmdEsportaClick);
    connect(cmdGuida, &ClickableImage::clicked, this, &TfrmExpPresenze::cmdGuidaClick);
    connect(cmdEsci, &ClickableImage::clicked, this, &TfrmExpPresenze::cmdEsciClick);
}

const AttendanceGrid& TfrmExpPresenze::grid() const { return model_->grid(); }

// For a row or column out of range, index() returns an invalid index, data returns an empty
// QVariant, and the result is an empty string.
QString TfrmExpPresenze::cell(int row, int column) const
{
    return model_->data(model_->index(row, column), Qt::DisplayRole).toString();
}

void TfrmExpPresenze::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The flag limits the read to the first show. A dialog hidden and shown again keeps its grid
    // and does not reread the file.
    if (!filled_) {
        filled_ = true;
        FormShow();
    }
}

void TfrmExpPresenze::FormShow()
{
    // Nothing may be exported before the year is read: until then it counts as unread.
    readFailed_ = true;
    // The folder, fiscal code and year are captured by value, so the worker lambda reads no member
    // of the dialog.
    runInBackground<LoadedGrid>(
        this, MsgLettura,
        [folder = ProgramFolder::path(), codFisc = codFisc_, anno = anno_](const CancelFlag&) {
            LoadedGrid r;
            r.status = loadAttendanceGrid(folder, codFisc, anno, r.grid);
            return r;
        },
        [this](LoadedGrid r) {
            // A file that cannot be read is said, never shown or exported as an empty year.
            readFailed_ = !r.status;
            if (readFailed_)
                logFailure(r.status, "reading the attendance file");
            // The grid is installed before the error box, so the view is reset whatever the
            // outcome. readFailed_ stays true after a failure, so exportTo refuses to write it.
            model_->setGrid(std::move(r.grid));
            if (readFailed_)
                error(this, QString::fromUtf16(SummaryText::FileNonAccessibile));
        });
}

void TfrmExpPresenze::exportTo(Format format)
{
    // readFailed_ is true from the start of FormShow until a successful read. A click during the
    // read, or after a failed one, therefore only shows the error.
    if (readFailed_) {
        error(this, QString::fromUtf16(SummaryText::FileNonAccessibile));
        return;
    }
    if (!confirm(this, QString::fromUtf16(ExportText::Conferma)))
        return;
    // The xlsx name is the xls name with one letter appended, so both formats use the same stem in
    // the program folder.
    QString name = QString::fromLatin1(AttendanceExportFile);
    if (format == Format::Xlsx)
        name += u'x'; // Presenze.xlsx
    const QString path = ProgramFolder::file(name);
    runInBackground<Status>(
        this, MsgScrittura,
        [path, format, grid = model_->shared()](const CancelFlag&) {
            return format == Format::Xlsx ? writeAttendanceExportXlsx(path, *grid) : writeAttendanceExport(path, *grid);
        },
        [this, path](const Status& st) {
            // On failure the error is logged and reported, and the offer to open the file is
            // skipped.
            if (!st) {
                logFailure(st, "writing the attendance export");
                message(this, QString::fromUtf16(ExportText::Fallita));
                return;
            }
            if (confirm(this, QString::fromUtf16(ExportText::Apri)))
                TMisc::Open(u'"' + path + u'"');
        });
}

void TfrmExpPresenze::cmdGuidaClick() { showHelp(this, HelpTopic::ExpPresenze); }

} // namespace orv
