/*
 * Shows one employee's summary lines in a QListView backed by SummaryListModel. The constructor
 * lays out the widgets. The first show starts buildSummary through runInBackground, and
 * showSummary then loads the lines into the model and fills the heading. Search and printing both
 * read the model's lines, and the heading values are kept in shown_ so the printout repeats
 * exactly what the heading shows. Every way of closing passes through done, which empties the
 * model and emits closing.
 */
#include "Riepilogo.h"

#include "SummaryRules.h"
#include "SummaryWindow.h"
#include "archives/ProgramFolder.h"
#include "archives/Text.h"
#include "platform/Background.h"
#include "platform/Dialogs.h"
#include "platform/Fonts.h"
#include "platform/Help.h"
#include "platform/WidgetKit.h"
#include "platform/report/ListPrintout.h"

#include <QAbstractListModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QShowEvent>

namespace orv {

// The lines as a flat list with one fixed item size: the view lays out
// 100,000 lines without measuring any of them.
class SummaryListModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    // The reset brackets the swap so an attached view drops its rows and selection before lines_
    // changes, instead of indexing rows that no longer exist.
    void setLines(SummaryLines lines)
    {
        beginResetModel();
        lines_ = std::move(lines);
        endResetModel();
    }
    const SummaryLines& lines() const { return lines_; }
    void setItemSize(const QSize& s) { itemSize_ = s; }

    // A flat list: a valid parent has no children, and only the root has the lines as rows.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(lines_.size()); }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // A row past the end gets an empty QVariant instead of an out-of-range read.
        if (!index.isValid() || index.row() >= lines_.size())
            return {};
        if (role == Qt::DisplayRole)
            return lines_.at(index.row());
        // Every row reports the same size, which is what setUniformItemSizes lets the view rely
        // on.
        if (role == Qt::SizeHintRole)
            return itemSize_;
        return {};
    }

private:
    SummaryLines lines_;
    QSize itemSize_;
};

namespace {

const QColor Maroon(0x80, 0x00, 0x00);

} // namespace

TfrmRiepilogo::TfrmRiepilogo(QWidget* parent, SummaryQuery query) : QDialog(parent), query_(std::move(query))
{
    auto* pan =
        makeSummaryFrame(this, QStringLiteral("frmRiepilogo"),
                         QStringLiteral(" Orvalis - Riepilogo rilevazioni ingressi e uscite"), DesignSize, imgGuida);
    const int w = DesignSize.width();
    const QFont bold = appFont(QStringLiteral("Verdana"), 13, true);

    lblTipologia = makeLabel(pan, "lblTipologia", QStringLiteral("Dipendente:"), QRect(20, 98, 140, 28), bold);
    titTipologia = makeLabel(pan, "titTipologia", QString(), QRect(160, 98, w - 180, 28), bold, Maroon);

    strip_ =
        makeSearchStrip(pan, w,
                        QStringLiteral("Immettere una o più parole consecutive presenti nella scheda in elenco da "
                                       "cercare e premere il pulsante Trova."),
                        QStringLiteral("Per spostarsi sulla voce successiva contenente la stessa chiave di ricerca, "
                                       "fare di nuovo clic su Trova."));

    model_ = new SummaryListModel(this);
    lstRecords = new QListView(pan);
    lstRecords->setObjectName(QStringLiteral("lstRecords"));
    lstRecords->setGeometry(20, 242, w - 40, 368);
    QFont mono = appFont(QStringLiteral("Courier New"), 11);
    lstRecords->setFont(mono);
    {
        QPalette p = lstRecords->palette();
        p.setColor(QPalette::Text, Qt::black);
        lstRecords->setPalette(p);
    }
    // Each line is the font's height plus 4 pixels of spacing.
    const int lineHeight = QFontMetrics(mono).height() + 4;
    // The longest line (every field full) must stay reachable with the scroll bar.
    const int longest = QFontMetrics(mono).horizontalAdvance(QString(112 + 40, u'M')) + 12;
    // qMax gives every item the larger of LineWidth (1400) and the width of 152 'M's plus 12, so
    // all items share one width and the horizontal scroll reaches the end of the longest line.
    model_->setItemSize(QSize(qMax(LineWidth, longest), lineHeight));
    lstRecords->setUniformItemSizes(true);
    lstRecords->setLayoutMode(QListView::SinglePass);
    lstRecords->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    lstRecords->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    lstRecords->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    lstRecords->setTextElideMode(Qt::ElideNone);
    lstRecords->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstRecords->setSelectionMode(QAbstractItemView::SingleSelection);
    lstRecords->setModel(model_);
    lstRecords->setAccessibleName(QStringLiteral("Operazioni dell'intervallo selezionato"));

    infIntervallo =
        makeLabel(pan, "infIntervallo", QStringLiteral("Intervallo selezionato:"), QRect(20, 622, 250, 28), bold);
    // Until a summary arrives, these show the Heading defaults: the "Dal gg/mm/aaaa al gg/mm/aaaa"
    // placeholder and "0,00".
    lblIntervallo = makeLabel(pan, "lblIntervallo", shown_.interval, QRect(270, 622, 420, 28), bold, Maroon);
    lblIntervallo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    infTotKmPercorsi =
        makeLabel(pan, "infTotKmPercorsi", QStringLiteral("Totale operazioni:"), QRect(20, 654, 250, 28), bold);
    lblTotCosti = makeLabel(pan, "lblTotCosti", shown_.total, QRect(270, 654, 420, 28), bold, Maroon);
    lblTotCosti->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    btnStampa = new QPushButton(QStringLiteral("Stampa riepilogo"), pan);
    btnStampa->setObjectName(QStringLiteral("btnStampa"));
    btnStampa->setGeometry(w - 460, 630, 240, 50);
    btnStampa->setFont(bold);
    notDefault(btnStampa);
    btnEsci = new QPushButton(QStringLiteral("Esci"), pan);
    btnEsci->setObjectName(QStringLiteral("btnEsci"));
    btnEsci->setGeometry(w - 200, 630, 180, 50);
    btnEsci->setFont(bold);
    notDefault(btnEsci);

    // Enter in the search field searches: it must never close the dialog.
    connect(strip_.txtTrova, &QLineEdit::returnPressed, this, &TfrmRiepilogo::btnTrovaClick);
    connect(strip_.btnTrova, &QPushButton::clicked, this, &TfrmRiepilogo::btnTrovaClick);
    connect(btnStampa, &QPushButton::clicked, this, &TfrmRiepilogo::btnStampaClick);
    connect(btnEsci, &QPushButton::clicked, this, &TfrmRiepilogo::btnEsciClick);
    connect(imgGuida, &ClickableImage::clicked, this, &TfrmRiepilogo::imgGuidaClick);
}

QStringList TfrmRiepilogo::lines() const { return model_->lines().toList(); }
qsizetype TfrmRiepilogo::lineCount() const { return model_->lines().size(); }

int TfrmRiepilogo::selectedRow() const
{
    const QModelIndexList sel = lstRecords->selectionModel()->selectedIndexes();
    return sel.isEmpty() ? -1 : sel.first().row();
}

void TfrmRiepilogo::selectRow(int row)
{
    const QModelIndex i = model_->index(row);
    lstRecords->setCurrentIndex(i);
    lstRecords->selectionModel()->select(i, QItemSelectionModel::ClearAndSelect);
    lstRecords->scrollTo(i);
}

void TfrmRiepilogo::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Same first-show guard: a dialog that is hidden and shown again does not start a second read.
    if (!built_) {
        built_ = true;
        FormShow();
    }
}

void TfrmRiepilogo::FormShow()
{
    // With no employee name known yet, the heading shows the NessunDipendente text but keeps the
    // interval and total; the read still starts.
    if (trimmed(shown_.employee).isEmpty())
        showHeading({QString::fromUtf16(SummaryText::NessunDipendente), shown_.interval, shown_.total});
    // A busy year takes a while to read: the window paints meanwhile.
    runInBackground<SummaryResult>(
        this, QStringLiteral("Caricamento riepilogo in corso. Attendere..."),
        [folder = ProgramFolder::path(), q = query_](const CancelFlag&) {
            // The query is copied into the lambda, so the background read uses only its own copy
            // and the folder path.
            return buildSummary(folder, q.codFisc, q.anno, q.dataInizio, q.dataFine);
        },
        [this](SummaryResult r) { showSummary(std::move(r), query_.dataInizio, query_.dataFine); });
}

void TfrmRiepilogo::showSummary(SummaryResult r, const QString& start, const QString& end)
{
    // The lines are set before the status is checked, so a failed read still replaces any earlier
    // lines with whatever the result holds.
    model_->setLines(std::move(r.lines));
    if (!r.status) {
        logFailure(r.status, "reading the attendance file");
        // Whatever could not be read is said, never shown as an empty summary.
        whenShown(this, [this] { error(this, QString::fromUtf16(SummaryText::FileNonAccessibile)); });
        return;
    }
    // The total is the model's row count after the load; the interval text comes from the two date
    // strings of the query.
    showHeading({r.employee, summaryInterval(start, end), QString::number(model_->rowCount())});
    strip_.txtTrova->setFocus();
    if (r.unreadable > 0)
        whenShown(this, [this, n = r.unreadable] { warning(this, unreadableNotice(n)); });
}

void TfrmRiepilogo::showHeading(const Heading& h)
{
    shown_ = h;
    titTipologia->setText(h.employee);
    lblIntervallo->setText(h.interval);
    lblTotCosti->setText(h.total);
}

void TfrmRiepilogo::btnTrovaClick()
{
    // An empty summary gives a message instead of a search.
    if (model_->rowCount() == 0) {
        message(this, QString::fromUtf16(SummaryText::RicercaNonApplicabile));
        return;
    }
    int selected = selectedRow();
    // With nothing selected, the search starts from the first line and selects it.
    if (selected < 0) {
        selected = 0;
        selectRow(0);
    }
    // A negative result means no further match, and the current selection stays where it is.
    const qsizetype found = summaryFindNext(model_->lines(), selected, strip_.txtTrova->text(), summaryLastKey());
    if (found >= 0)
        selectRow(found);
}

void TfrmRiepilogo::btnStampaClick()
{
    // Unlike the present-now list, an empty summary is not printed.
    if (model_->rowCount() == 0) {
        warning(this, QString::fromUtf16(SummaryText::StampaNonApplicabile));
        return;
    }
    if (!confirm(this, QString::fromUtf16(SummaryText::ConfermaStampa)))
        return;
    // The title and footer come from shown_, so the printout states exactly the employee, interval
    // and total on screen.
    ListPrintout::print(this, summaryPrintTitle(shown_.employee),
                        summaryPrintLines(model_->lines().toList(), shown_.interval, shown_.total),
                        QStringLiteral("Riepilogo presenze"));
}

void TfrmRiepilogo::imgGuidaClick() { showHelp(this, HelpTopic::Riepilogo); }

void TfrmRiepilogo::done(int result)
{
    // accept, reject and Esc all end in done, so the cleanup and the closing signal happen
    // whichever way the dialog closes.
    FormClose();
    QDialog::done(result);
}

void TfrmRiepilogo::FormClose()
{
    // The model is emptied before closing is emitted, so the lines are released even if the dialog
    // object lives on.
    model_->setLines({});
    emit closing();
}

} // namespace orv
