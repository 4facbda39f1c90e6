/*
 * Builds the evacuation dialog: the constructor places labels, a four-column table and three
 * buttons at fixed design coordinates. On the first show, FormShow takes the current time and
 * hands the reading of today's cards to runInBackground. showPresent then stores that time and the
 * result, fills the table and the total, and holds any error or notice until the window is
 * visible. Aggiorna repeats the same read. The printout is built from the table's cells rather
 * than from result_, and its title comes from the stored time.
 */
#include "PresentiOra.h"

#include "HoursWidgets.h"
#include "SummaryRules.h"
#include "SummaryWindow.h"
#include "archives/ProgramFolder.h"
#include "archives/Text.h"
#include "platform/Background.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Fonts.h"
#include "platform/Help.h"
#include "platform/WidgetKit.h"
#include "platform/report/ListPrintout.h"

#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>

namespace orv {

namespace {

const QColor Maroon(0x80, 0x00, 0x00);
const QColor DarkBlue(0x00, 0x00, 0x8B);
// Headers and widths shared by makeHoursTable and setHoursRows; every row built in showPresent
// must give these four cells in this order.
const QList<HoursColumn> Columns = {
    {u"Cognome", 300}, {u"Nome", 260}, {u"Codice fiscale", 220}, {u"In servizio dalle", 200}};

// Pads or cuts to exactly width characters: "Rossi" at 30 becomes "Rossi" plus 25 spaces, and a
// 35-character surname loses its last 5, so the printed columns stay aligned.
QString fixed(const QString& s, int width) { return s.leftJustified(width, u' ', true); }

} // namespace

TfrmPresentiOra::TfrmPresentiOra(QWidget* parent) : QDialog(parent)
{
    auto* pan = makeSummaryFrame(this, QStringLiteral("frmPresentiOra"),
                                 QStringLiteral(" Orvalis - Dipendenti presenti ora"), DesignSize, imgGuida);
    const int w = DesignSize.width();
    const QFont bold = appFont(QStringLiteral("Verdana"), 13, true);

    lblInfo = makeLabel(pan, "lblInfo",
                        QStringLiteral("Dipendenti che hanno registrato l'ingresso e non ancora l'uscita: l'elenco "
                                       "da usare in caso di evacuazione."),
                        QRect(20, 98, w - 40, 26), bold, DarkBlue);
    lblSituazione = makeLabel(pan, "lblSituazione", QString(), QRect(20, 134, w - 40, 28), bold, Maroon);
    grdPresenti = makeHoursTable(pan, QStringLiteral("grdPresenti"), QRect(20, 176, w - 40, 400), Columns);
    grdPresenti->setAccessibleName(QStringLiteral("Dipendenti presenti"));

    infTotale = makeLabel(pan, "infTotale", QStringLiteral("Totale presenti:"), QRect(20, 596, 220, 28), bold);
    lblTotale = makeLabel(pan, "lblTotale", QStringLiteral("0"), QRect(240, 596, 120, 28), bold, Maroon);

    btnAggiorna =
        makeButton(pan, QStringLiteral("btnAggiorna"), QStringLiteral("Aggiorna"), QRect(w - 680, 640, 210, 50));
    btnStampa =
        makeButton(pan, QStringLiteral("btnStampa"), QStringLiteral("Stampa elenco"), QRect(w - 460, 640, 210, 50));
    btnEsci = makeButton(pan, QStringLiteral("btnEsci"), QStringLiteral("Esci"), QRect(w - 240, 640, 210, 50));
    for (QPushButton* b : {btnAggiorna, btnStampa, btnEsci})
        notDefault(b);

    connect(btnAggiorna, &QPushButton::clicked, this, &TfrmPresentiOra::btnAggiornaClick);
    connect(btnStampa, &QPushButton::clicked, this, &TfrmPresentiOra::btnStampaClick);
    connect(btnEsci, &QPushButton::clicked, this, &QDialog::close);
    connect(imgGuida, &ClickableImage::clicked, this, &TfrmPresentiOra::imgGuidaClick);
}

void TfrmPresentiOra::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // showEvent fires every time the dialog becomes visible, so this guard starts the read only
    // once; later reads come only from Aggiorna.
    if (!built_) {
        built_ = true;
        FormShow();
    }
}

void TfrmPresentiOra::FormShow()
{
    // Every card's file of today is read: at a large archive that takes a
    // while, so it is read off the window's thread.
    const QDateTime at = Clock::now();
    // The moment is taken once and captured by both callbacks, so the heading, the "di ieri" test
    // and the print title all name the instant the read was made for.
    runInBackground<PresentResult>(
        this, QStringLiteral("Ricerca dei dipendenti presenti in corso..."),
        [folder = ProgramFolder::path(), at](const CancelFlag&) { return presentNow(folder, at); },
        [this, at](PresentResult result) { showPresent(at, std::move(result)); });
}

void TfrmPresentiOra::showPresent(const QDateTime& at, PresentResult result)
{
    at_ = at;
    result_ = std::move(result);
    QList<QStringList> rows;
    // A since on at_'s own date shows only the time. Any other date gets the "di ieri" suffix: an
    // entry at 22:10 the day before, read at 01:30, shows "22:10 di ieri".
    for (const PresentRow& p : result_.rows)
        rows << QStringList{p.cognome, p.nome, p.codFisc,
                            p.since.date() == at_.date() ? p.since.toString(QStringLiteral("hh:mm"))
                                                         : p.since.toString(QStringLiteral("hh:mm 'di ieri'"))};
    setHoursRows(grdPresenti, Columns, rows);
    lblSituazione->setText(QStringLiteral("Situazione del ") + formatDate(at_.date()) + QStringLiteral(" alle ore ") +
                           at_.toString(QStringLiteral("hh:mm")));
    // The total is the number of rows just built, so it always matches the table.
    lblTotale->setText(QString::number(rows.size()));
    // Said over the list, once it is on screen.
    whenShown(this, [this, failed = !result_.status, skipped = result_.skipped, shared = result_.shared] {
        // The flags are captured by value, so a later Aggiorna that replaces result_ cannot change
        // this notice. A failed read shows only the error and skips the skipped-card and
        // shared-code warnings.
        if (failed) {
            error(this, QString::fromUtf16(SummaryText::FileNonAccessibile));
            return;
        }
        if (skipped > 0)
            warning(this, skippedCardsNotice(skipped));
        if (!shared.empty())
            warning(this, sharedCodesNotice(shared));
    });
}

void TfrmPresentiOra::btnAggiornaClick() { FormShow(); }

// Uses at_, the moment of the last completed read, not the time of printing.
QString TfrmPresentiOra::printTitle() const
{
    return QStringLiteral("Dipendenti presenti il ") + formatDate(at_.date()) + QStringLiteral(" alle ore ") +
           at_.toString(QStringLiteral("hh:mm"));
}

QStringList TfrmPresentiOra::printLines() const
{
    // The header widths 30, 25 and 16 are the same ones used for every row below, so the columns
    // line up in the fixed-width printout.
    QStringList out{fixed(QStringLiteral("Cognome"), 30) + u' ' + fixed(QStringLiteral("Nome"), 25) + u' ' +
                    fixed(QStringLiteral("Codice fiscale"), 16) + QStringLiteral("  In servizio dalle")};
    for (int r = 0; r < grdPresenti->rowCount(); ++r)
        out << fixed(grdPresenti->item(r, 0)->text(), 30) + u' ' + fixed(grdPresenti->item(r, 1)->text(), 25) + u' ' +
                   fixed(grdPresenti->item(r, 2)->text(), 16) + QStringLiteral("  ") + grdPresenti->item(r, 3)->text();
    // The count comes from the grid's rows, the same figure shown in lblTotale.
    out << QStringLiteral("- - - - - - - - - - - - - - - -")
        << QStringLiteral("TOTALE PRESENTI:  ") + QString::number(grdPresenti->rowCount());
    return out;
}

void TfrmPresentiOra::btnStampaClick()
{
    // An empty list is worth printing too: it says nobody is inside.
    if (!confirm(this, QStringLiteral("Si vuole stampare l'elenco dei presenti?")))
        return;
    ListPrintout::print(this, printTitle(), printLines(), QStringLiteral("Presenti ora"));
}

void TfrmPresentiOra::imgGuidaClick() { showHelp(this, HelpTopic::OreLavorate); }

} // namespace orv
