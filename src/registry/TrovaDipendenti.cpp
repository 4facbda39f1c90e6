/*
 * The employee search window holds two panels on the same rectangle. panAvvio holds the ten
 * criteria, and panContainer holds the result list, Trova, printing and closing. "Cerca" builds an
 * EmployeeSearch from the typed criteria and runs it off the window's thread. On success the
 * criteria panel is swapped for the results. A choice in the list is sent out by mode_ as a
 * 1-based position or a fiscal code, and the dialog closes. Every way of closing goes through
 * done, which empties the list.
 */
#include "TrovaDipendenti.h"

#include "EmployeeSearch.h"
#include "LineList.h"
#include "ResultList.h"
#include "archives/ProgramFolder.h"
#include "platform/Background.h"
#include "platform/Dialogs.h"
#include "platform/Fonts.h"
#include "platform/WidgetKit.h"
#include "platform/report/ListPrintout.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>

namespace orv {

namespace {

const QColor DarkCyan(0x00, 0x8B, 0x8B);

// Criteria places inside panAvvio: left, top of the label, width.
struct CriterionPlace {
    int left, top, width;
};
// One place per search field, indexed like SearchFields. Eight half-width fields sit in two
// columns over four rows, and the last two span the full width. Each edit sits 22 pixels below its
// caption's top.
constexpr CriterionPlace kPlaces[SearchFieldCount] = {
    {16, 110, 398},  {428, 110, 398}, {16, 170, 398},  {428, 170, 398}, {16, 230, 398},
    {428, 230, 398}, {16, 290, 398},  {428, 290, 398}, {16, 350, 810},  {16, 410, 810},
};

} // namespace

TfrmTrovaDipendenti::TfrmTrovaDipendenti(QWidget* parent)
    : ToolDialog(parent, QStringLiteral(" Trova dipendenti in archivio"), QSize(862, 560))
{
    setObjectName(QStringLiteral("frmTrovaDipendenti"));
    GradientBackground::apply(this, Qt::black, Qt::white);
    const QFont text = appFont(QStringLiteral("Verdana"), 10);
    const QFont bold = appFont(QStringLiteral("Verdana"), 10, true);
    const QFont field = appFont(QStringLiteral("Verdana"), 12, true);

    // ---- criteria
    panAvvio = makePanel(this, "panAvvio", QRect(10, 10, 842, 540), QColor(0xF2, 0xF2, 0xF2));
    auto* frame = new QFrame(panAvvio);
    frame->setObjectName(QStringLiteral("shpSpiegazione"));
    frame->setGeometry(16, 12, 810, 84);
    frame->setFrameShape(QFrame::Box);
    frame->setStyleSheet(QStringLiteral("QFrame#shpSpiegazione { background: white; border: 1px solid #7a8ca0; }"));
    auto* pic =
        new ClickableImage(QStringLiteral(":/registry/tools/lente.svg"), QStringLiteral("imgSpiegazione"), frame);
    pic->setClickable(false);
    pic->setGeometry(14, 22, 40, 40);
    const QString lines[] = {
        QStringLiteral("Immettere nei campi prescelti una o più parole consecutive presenti nelle schede da trovare e "
                       "premere il pulsante Cerca."),
        QStringLiteral("Lasciare in bianco tutti gli altri campi."),
        QStringLiteral("Per ogni ricerca è possibile utilizzare uno o più campi contemporaneamente."),
    };
    auto* l1 = makeLabel(frame, QStringLiteral("lblSpiegazione1"), lines[0], QRect(68, 4, 734, 36), text);
    l1->setWordWrap(true);
    makeLabel(frame, QStringLiteral("lblSpiegazione2"), lines[1], QRect(68, 40, 734, 18), text);
    makeLabel(frame, QStringLiteral("lblSpiegazione3"), lines[2], QRect(68, 60, 734, 18), text);

    for (int i = 0; i < SearchFieldCount; ++i) {
        const SearchField& sf = SearchFields[size_t(i)];
        const CriterionPlace& p = kPlaces[i];
        // The caption's name is "lbl" plus the control name without its first three characters, so
        // a control named txtCognome gets lblCognome.
        const QString name = QLatin1String(sf.control);
        QLabel* caption = makeLabel(panAvvio, QStringLiteral("lbl") + name.mid(3), QString::fromUtf16(sf.label),
                                    QRect(p.left, p.top, p.width, 18), bold);
        QLineEdit* e = makeEdit(panAvvio, sf.control, QRect(p.left, p.top + 22, p.width, 28), field);
        nameAfterCaption(e, caption);
        FocusHighlight::create(e);
        criteria_.append(e);
    }
    // These named pointers rely on SearchFields listing the criteria in this order. Reordering
    // that table silently swaps which edit each name holds.
    txtCognome = criteria_[0];
    txtNome = criteria_[1];
    txtComuneNasc = criteria_[2];
    txtComuneRes = criteria_[3];
    txtCodFisc = criteria_[4];
    txtIva = criteria_[5];
    txtUfficio = criteria_[6];
    txtMansioni = criteria_[7];
    txtQualifiche = criteria_[8];
    txtNote = criteria_[9];
    EnterChain::install(QList<QWidget*>(criteria_.begin(), criteria_.end()), true);

    btnAnnulla = makeButton(panAvvio, "btnAnnulla", QStringLiteral("Chiudi"), QRect(16, 488, 150, 36));
    btnCerca = makeButton(panAvvio, "btnCerca", QStringLiteral("Cerca"), QRect(676, 488, 150, 36));
    lblAttendere =
        makeLabel(panAvvio, QStringLiteral("lblAttendere"), QStringLiteral("Ricerca schede in corso. Attendere..."),
                  QRect(190, 494, 470, 24), bold, DarkCyan);
    lblAttendere->setAlignment(Qt::AlignCenter);
    lblAttendere->hide();
    lblConta = makeHiddenLabel(panAvvio, QStringLiteral("lblConta"));
    lblMemory = makeHiddenLabel(panAvvio, QStringLiteral("lblMemory"));

    // ---- results
    panContainer = makePanel(this, "panContainer", QRect(10, 10, 842, 540), QColor(0xF2, 0xF2, 0xF2));
    results_ = makeResultControls(panContainer, 10, 340);
    lblTrovate =
        makeLabel(panContainer, QStringLiteral("lblTrovate"), QString(), QRect(190, 494, 470, 24), bold, DarkCyan);
    lblTrovate->setAlignment(Qt::AlignCenter);
    panContainer->hide();

    EnterChain::link(results_.txtTrova, results_.btnTrova);
    // The label is shown on press so "Attendere..." is visible before the click handler starts the
    // search.
    connect(btnCerca, &QPushButton::pressed, this, &TfrmTrovaDipendenti::btnCercaMouseDown);
    connect(btnCerca, &QPushButton::clicked, this, &TfrmTrovaDipendenti::btnCercaClick);
    connect(btnAnnulla, &QPushButton::clicked, this, &TfrmTrovaDipendenti::btnChiudiClick);
    connect(results_.btnChiudi, &QPushButton::clicked, this, &TfrmTrovaDipendenti::btnChiudiClick);
    connect(results_.btnTrova, &QPushButton::clicked, this, &TfrmTrovaDipendenti::btnTrovaClick);
    connect(results_.btnStampa, &QPushButton::clicked, this, &TfrmTrovaDipendenti::btnStampaClick);
    connect(results_.lstRecords, &LineList::doubleClickedAnywhere, this, &TfrmTrovaDipendenti::lstRecordsDblClick);
    connect(results_.lstRecords, &LineList::entryChosen, this, &TfrmTrovaDipendenti::lstRecordsDblClick);
}

void TfrmTrovaDipendenti::showEvent(QShowEvent* event)
{
    ToolDialog::showEvent(event);
    // Only shows the program asks for run FormShow. A window the system re-shows, for example
    // after being minimised, keeps its Trova state and focus.
    if (!event->spontaneous())
        FormShow();
}

void TfrmTrovaDipendenti::FormShow()
{
    // Resetting the finder makes the next Trova search the list from its start.
    finder_.reset();
    results_.txtTrova->clear();
    txtCognome->setFocus();
}

void TfrmTrovaDipendenti::btnCercaMouseDown() { lblAttendere->show(); }

void TfrmTrovaDipendenti::btnCercaClick()
{
    QStringList typed;
    for (QLineEdit* e : criteria_)
        typed.append(e->text());
    const EmployeeSearch search(typed);
    // lblConta and lblMemory are hidden labels that only hold values: the number of criteria
    // filled and the opening mode.
    lblConta->setText(QString::number(search.criteriaCount()));
    lblAttendere->show();

    struct Found {
        QStringList lines;
        Status status;
    };
    // Off the window's thread, "Ricerca schede in corso" showing meanwhile;
    // "Annulla" leaves the criteria as they are.
    runInBackground<Found>(
        this, lblAttendere->text(),
        [folder = ProgramFolder::path(), search](const CancelFlag& cancel) {
            Found f;
            f.status = searchArchive(folder, search, f.lines, &cancel);
            return f;
        },
        [this](Found f) {
            // On failure the criteria panel stays up with the text filled in, so the user can
            // retry.
            if (!f.status) { // "Attendere..." stays on the criteria under the message
                logFailure(f.status, "searching the archive");
                message(this, archiveFailureText());
                return;
            }
            showResults(std::move(f.lines));
        },
        [window = QPointer<TfrmTrovaDipendenti>(this)] {
            if (window)
                window->lblAttendere->hide();
        });
}

// Fills the list first, then takes the count from the list itself, so the summary matches what is
// displayed.
void TfrmTrovaDipendenti::showResults(QStringList lines)
{
    results_.lstRecords->setLines(std::move(lines));
    const int found = results_.lstRecords->count();
    // One card gives "Il presente riepilogo contiene 1 scheda." and three give "3 schede",
    // including "0 schede" for no match.
    lblTrovate->setText(QStringLiteral("Il presente riepilogo contiene %1 %2.")
                            .arg(found)
                            .arg(found == 1 ? QStringLiteral("scheda") : QStringLiteral("schede")));
    panContainer->show();
    panAvvio->hide();
    results_.txtTrova->clear();
    results_.txtTrova->setFocus();
}

void TfrmTrovaDipendenti::btnTrovaClick()
{
    findInResultList(this, results_.lstRecords, finder_, results_.txtTrova->text());
}

void TfrmTrovaDipendenti::btnStampaClick()
{
    ListPrintout::print(this, QStringLiteral("Riepilogo dipendenti in archivio"), results_.lstRecords->lines(),
                        QStringLiteral("Elenco dipendenti"));
}

// chosenCard gives a 0-based position, and cardChosen sends it from 1. In Free mode, or when no
// card is chosen, nothing is sent, but the dialog still closes as accepted.
void TfrmTrovaDipendenti::lstRecordsDblClick()
{
    qint64 pos = -1;
    EmployeeRecord card;
    if (chosenCard(results_.lstRecords, pos, card)) {
        if (mode_ == Mode::Dipendenti)
            emit cardChosen(pos + 1);
        else if (mode_ == Mode::Riepilogo)
            emit fiscalCodeChosen(card.CodFisc());
    }
    accept();
}

void TfrmTrovaDipendenti::setMode(Mode mode)
{
    mode_ = mode;
    lblMemory->setText(mode == Mode::Dipendenti  ? QStringLiteral("dipendenti")
                       : mode == Mode::Riepilogo ? QStringLiteral("riepilogo")
                                                 : QString());
}

// Both "Chiudi" buttons reject, so a caller can tell closing from choosing by the result code.
void TfrmTrovaDipendenti::btnChiudiClick() { reject(); }

// Accept, reject and Escape all pass here, so the list is emptied and the wait label hidden
// however the window closes, and the next opening starts on clean results.
void TfrmTrovaDipendenti::done(int result)
{
    results_.lstRecords->clear();
    lblAttendere->hide();
    ToolDialog::done(result);
}

} // namespace orv
