/*
 * The timecard dialog for one employee over a date interval. On first show it loads the payroll
 * settings into pay_ and reads the timecard with them into result_. It then fills the grid with
 * one row per day followed by a totals row, so every row below the day count is a day of
 * result_.card.days. Problems met while reading are reported once the dialog is on screen.
 * Searching, printing and exporting all work from result_. Correcting a day opens a modal editor,
 * and everything is read again only when the editor saved.
 */
#include "OreLavorate.h"

#include "CorreggiGiorno.h"
#include "HoursWidgets.h"
#include "Impostazioni.h"
#include "SummaryRules.h"
#include "SummaryWindow.h"
#include "TimecardPrintout.h"
#include "archives/ProgramFolder.h"
#include "archives/Text.h"
#include "payroll/Wording.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Fonts.h"
#include "platform/Help.h"
#include "platform/ModalRunner.h"
#include "platform/WidgetKit.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>

namespace orv {

namespace {

const QColor Maroon(0x80, 0x00, 0x00);
// clang-format off
// The columns fill the grid's 1140 pixels exactly, the vertical scroll bar
// included: the figures as wide as their heads, the texts sharing the rest; a
// text longer than its column wraps onto a taller row instead of being cut.
const QList<HoursColumn> Columns = {{u"Data", 100},          {u"Giorno", 120},         {u"Orari", 180},
                                    {u"Ore lavorate", 96, true}, {u"Ordinarie", 80, true}, {u"Straordinarie", 104, true},
                                    {u"Notturne", 72, true},   {u"Festive", 62, true},   {u"Pasti", 48, true},
                                    {u"Assenze", 120},         {u"Anomalie", 140}};
// Index of "Anomalie", the eleventh entry of Columns, so it has to move if the columns are
// reordered. The widths there sum to 1122, leaving 18 of the 1140 pixels for the scroll bar.
constexpr int AnomalyColumn = 10;
// clang-format on

// The last key searched, shared by every timecard for the rest of the run.
QString& lastKey()
{
    // A function-local static keeps the key across dialogs, so the same key typed in a later
    // timecard counts as a repeat.
    static QString key;
    return key;
}

} // namespace

TfrmOreLavorate::TfrmOreLavorate(QWidget* parent, QString codFisc, QDate start, QDate end)
    : QDialog(parent), codFisc_(trimmed(codFisc)), start_(start), end_(end)
{
    auto* pan = makeSummaryFrame(this, QStringLiteral("frmOreLavorate"),
                                 QStringLiteral(" Orvalis - Ore lavorate e cartellino presenze"), DesignSize, imgGuida);
    const int w = DesignSize.width();
    const QFont bold = appFont(QStringLiteral("Verdana"), 13, true);

    lblTipologia = makeLabel(pan, "lblTipologia", QStringLiteral("Dipendente:"), QRect(20, 98, 140, 28), bold);
    // Filled by loadTimecard with the employee's name and fiscal code.
    titTipologia = makeLabel(pan, "titTipologia", QString(), QRect(160, 98, w - 180, 28), bold, Maroon);
    strip_ =
        makeSearchStrip(pan, w,
                        QStringLiteral("Immettere una o più parole consecutive presenti nel cartellino da cercare e "
                                       "premere il pulsante Trova."),
                        QStringLiteral("Per spostarsi sul giorno successivo contenente la stessa chiave di ricerca, "
                                       "fare di nuovo clic su Trova."));

    grdGiorni = makeHoursTable(pan, QStringLiteral("grdGiorni"), QRect(20, 240, w - 40, 312), Columns);

    grdGiorni->setAccessibleName(QStringLiteral("Giorni dell'intervallo"));
    lblLegenda = makeLabel(pan, "lblLegenda", QStringLiteral("* giorno corretto dall'amministratore"),
                           QRect(20, 556, 600, 24), appFont(QStringLiteral("Verdana"), 10));
    // Shown by loadTimecard only when some day carries the correction mark.
    lblLegenda->hide();

    // Each pair is a caption 230 pixels wide followed by the maroon value label that loadTimecard
    // fills.
    const auto pair = [&](QLabel*& inf, const char* infName, const char* caption, QLabel*& value, const char* valueName,
                          int x, int y, int valueWidth) {
        inf = makeLabel(pan, infName, QString::fromUtf8(caption), QRect(x, y, 230, 28), bold);
        value = makeLabel(pan, valueName, QString(), QRect(x + 230, y, valueWidth, 28), bold, Maroon);
    };
    pair(infIntervallo, "infIntervallo", "Intervallo selezionato:", lblIntervallo, "lblIntervallo", 20, 588, 420);
    pair(infGiorni, "infGiorni", "Giorni lavorati:", lblGiorni, "lblGiorni", 20, 620, 100);
    pair(infOre, "infOre", "Ore lavorate:", lblOre, "lblOre", 20, 652, 100);
    pair(infPasti, "infPasti", "Pasti:", lblPasti, "lblPasti", 360, 620, 100);
    pair(infAnomalie, "infAnomalie", "Giorni con anomalie:", lblAnomalie, "lblAnomalie", 360, 652, 100);

    btnEsportaXlsx = makeButton(pan, QStringLiteral("btnEsportaXlsx"), QStringLiteral("Esporta in Excel"),
                                QRect(w - 460, 588, 210, 40));
    btnEsportaCsv = makeButton(pan, QStringLiteral("btnEsportaCsv"), QStringLiteral("Esporta in CSV"),
                               QRect(w - 240, 588, 210, 40));
    btnStampa =
        makeButton(pan, QStringLiteral("btnStampa"), QStringLiteral("Stampa cartellino"), QRect(w - 460, 640, 210, 50));
    btnEsci = makeButton(pan, QStringLiteral("btnEsci"), QStringLiteral("Esci"), QRect(w - 240, 640, 210, 50));
    // These are marked not default, which leaves Enter to the search field.
    for (QPushButton* b : {btnEsportaXlsx, btnEsportaCsv, btnStampa, btnEsci})
        notDefault(b);

    // Enter in the search field searches: it must never close the dialog.
    connect(strip_.txtTrova, &QLineEdit::returnPressed, this, &TfrmOreLavorate::btnTrovaClick);
    connect(strip_.btnTrova, &QPushButton::clicked, this, &TfrmOreLavorate::btnTrovaClick);
    connect(btnStampa, &QPushButton::clicked, this, &TfrmOreLavorate::btnStampaClick);
    connect(btnEsportaXlsx, &QPushButton::clicked, this, &TfrmOreLavorate::btnEsportaXlsxClick);
    connect(btnEsportaCsv, &QPushButton::clicked, this, &TfrmOreLavorate::btnEsportaCsvClick);
    connect(btnEsci, &QPushButton::clicked, this, &QDialog::close);
    connect(imgGuida, &ClickableImage::clicked, this, &TfrmOreLavorate::imgGuidaClick);

    btnCorreggi = makeButton(pan, QStringLiteral("btnCorreggi"), QStringLiteral("&Correggi giorno"),
                             QRect(w - 186, 192, 166, 36));
    btnCorreggi->setFont(strip_.btnTrova->font()); // a command of the grid, as "Trova" beside it
    btnCorreggi->setAutoDefault(false);
    btnCorreggi->setAccessibleName(QStringLiteral("Correggi giorno"));
    btnCorreggi->setToolTip(QStringLiteral("Corregge il giorno selezionato del cartellino (Alt+C)"));
    setTabOrder(strip_.btnTrova, btnCorreggi); // beside "Trova" for the keyboard too
    connect(btnCorreggi, &QPushButton::clicked, this, &TfrmOreLavorate::btnCorreggiClick);
    // A double click on a row corrects that day, as selecting it and pressing Correggi giorno
    // would.
    connect(grdGiorni, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { correctDay(row); });
}

void TfrmOreLavorate::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // built_ lets only the first show load the timecard; later show events leave the grid as it
    // is.
    if (!built_) {
        built_ = true;
        FormShow();
    }
}

QString TfrmOreLavorate::employee() const
{
    // Falls back to a fixed text when the timecard names no employee; the title, the printout and
    // the exports all use this.
    return result_.employee.isEmpty() ? QString::fromUtf16(SummaryText::NessunDipendente) : result_.employee;
}

void TfrmOreLavorate::FormShow()
{
    // The settings status is reported only from here; reloads after a correction ignore it.
    const Status settings = loadTimecard();
    strip_.txtTrova->setFocus();
    // Said over the timecard, once it is on screen.
    whenShown(this, [this, failed = !result_.status, unreadable = result_.unreadable, settings,
                     altered = result_.correctionsAltered, unmatched = result_.unmatchedCancels] {
        // Each notice uses values captured when the lambda was made, so a later reload cannot
        // change what is said. A read failure is shown as an error in place of the
        // unreadable-lines warning.
        if (!settings)
            warning(this, settings.detail);
        if (failed)
            error(this, QString::fromUtf16(SummaryText::FileNonAccessibile));
        else if (unreadable > 0)
            warning(this, unreadableNotice(unreadable, Unreadable::DateOrTime));
        if (altered)
            warning(this, alteredCorrectionsNotice(employee()));
        if (unmatched > 0)
            warning(this, unmatchedCancelsNotice(unmatched));
    });
}

Status TfrmOreLavorate::loadTimecard()
{
    // Settings come first because the timecard is computed with pay_. A failed read is returned,
    // and the timecard is still read with whatever pay_ then holds.
    const Status settings = PayrollSettings::load(PayrollSettings::path(), pay_);
    result_ = readTimecard(ProgramFolder::path(), codFisc_, start_, end_, Clock::now(), pay_);
    titTipologia->setText(employee() + QStringLiteral(" (codice fiscale: ") + codFisc_ + u')');
    lblIntervallo->setText(summaryInterval(formatDate(start_), formatDate(end_)));
    QList<QStringList> rows;
    bool corrected = false;
    for (const WorkDay& d : result_.card.days) {
        const PayMinutes& m = d.minutes;
        // A corrected day gets " *" after its date and turns on the legend; the meal column shows
        // 1 or stays empty.
        rows << QStringList{formatDate(d.date) + (d.corrected ? QStringLiteral(" *") : QString()),
                            dayName(d),
                            daySpansText(result_.card, d),
                            dayMinutesText(m.worked),
                            dayMinutesText(m.ordinary),
                            dayMinutesText(m.overtime),
                            dayMinutesText(m.night),
                            dayMinutesText(m.festive),
                            d.meal ? QStringLiteral("1") : QString(),
                            absencesText(m),
                            dayFlagsText(d.flags)};
        corrected |= d.corrected;
    }
    const TimecardTotals& sum = result_.card.totals;
    // The totals row puts the day count in the Orari column and the anomaly count in Anomalie. Its
    // durations use durationText, while day rows use dayMinutesText.
    rows << QStringList{QStringLiteral("TOTALE"),
                        QString(),
                        QStringLiteral("Giorni lavorati: %1").arg(sum.daysWorked),
                        durationText(sum.minutes.worked),
                        durationText(sum.minutes.ordinary),
                        durationText(sum.minutes.overtime),
                        durationText(sum.minutes.night),
                        durationText(sum.minutes.festive),
                        QString::number(sum.meals),
                        durationText(sum.minutes.absentTotal()),
                        QStringLiteral("Giorni con anomalie: %1").arg(sum.anomalyDays)};
    setHoursRows(grdGiorni, Columns, rows);
    lblLegenda->setVisible(corrected);
    // Weekends and holidays in grey, anomalies in maroon: what the office looks for first.
    for (int r = 0; r < int(result_.card.days.size()); ++r) {
        const WorkDay& d = result_.card.days[size_t(r)];
        if (d.restDay())
            for (int c = 0; c < grdGiorni->columnCount(); ++c)
                grdGiorni->item(r, c)->setBackground(QColor(0xE4, 0xE4, 0xE4));
        if (d.hasAnomaly())
            grdGiorni->item(r, AnomalyColumn)->setForeground(Maroon);
    }
    // The last row is the totals row, set in bold.
    QFont bold = grdGiorni->font();
    bold.setBold(true);
    for (int c = 0; c < grdGiorni->columnCount(); ++c)
        grdGiorni->item(grdGiorni->rowCount() - 1, c)->setFont(bold);
    // Run last, once every cell holds its final text and font.
    fitRowsToText(grdGiorni, Columns);
    // The labels under the grid repeat the figures of the totals row.
    const TimecardTotals& t = result_.card.totals;
    lblGiorni->setText(QString::number(t.daysWorked));
    lblOre->setText(durationText(t.minutes.worked));
    lblPasti->setText(QString::number(t.meals));
    lblAnomalie->setText(QString::number(t.anomalyDays));
    return settings;
}

void TfrmOreLavorate::btnTrovaClick() { findInHoursTable(this, grdGiorni, strip_.txtTrova->text(), lastKey()); }

void TfrmOreLavorate::btnStampaClick()
{
    if (!confirm(this, QStringLiteral("Si vuole stampare il cartellino presenze?")))
        return;
    // The printout takes the employer from the settings read at load time.
    TimecardPrintout::print(this, result_, {pay_.employer, employee(), codFisc_});
}

void TfrmOreLavorate::exportTo(bool xlsx)
{
    // The table comes from result_, not from the grid. The file name is built from the fiscal
    // code, the interval and the extension.
    exportHours(this, timecardTable(result_, employee(), codFisc_),
                timecardFileName(codFisc_, start_, end_, xlsx ? QStringLiteral("xlsx") : QStringLiteral("csv")), xlsx);
}

void TfrmOreLavorate::btnCorreggiClick()
{
    const QList<QTableWidgetItem*> selected = grdGiorni->selectedItems();
    // With nothing selected, -1 makes correctDay ask for a day; with several cells selected, the
    // row of the first one is used.
    correctDay(selected.isEmpty() ? -1 : selected.first()->row());
}

void TfrmOreLavorate::correctDay(int row)
{
    if (row < 0 || row >= int(result_.card.days.size())) { // none, or the totals
        message(this, QStringLiteral("Selezionare un giorno del cartellino."));
        return;
    }
    // Set by the editor's correctionSaved signal while it is open; closing without saving leaves
    // it false, and nothing is reloaded.
    bool saved = false;
    runModal<TfrmCorreggiGiorno>(
        this,
        [&](TfrmCorreggiGiorno& w) {
            connect(&w, &TfrmCorreggiGiorno::correctionSaved, this, [&saved] { saved = true; });
        },
        codFisc_, employee(), result_.card.days[size_t(row)].date, pay_);
    if (!saved)
        return;
    (void)loadTimecard(); // the settings' state was said when the timecard opened
    // After the reload the same row index is selected again and scrolled into view.
    grdGiorni->selectRow(row);
    grdGiorni->scrollToItem(grdGiorni->item(row, 0));
    grdGiorni->setFocus();
}

void TfrmOreLavorate::imgGuidaClick() { showHelp(this, HelpTopic::OreLavorate); }

} // namespace orv
