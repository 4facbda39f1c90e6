/*
 * A dialog that lists, for one month of a fixed year, each employee's worked hours as computed by
 * buildMonthlySummary on a worker thread. build() runs on the first show and on every change of
 * month: it stops any running reading, clears the grid and starts a QThread whose progress
 * callback fills a Job shared with the dialog. A 100 ms timer shows the Job's progress, and the
 * Cancel button sets its stop flag. finished() takes the result only from the current Job, widens
 * the grid with the month's absence columns and fills it. Printing and export then work from that
 * stored result.
 */
#include "RiepilogoMensile.h"

#include "HoursWidgets.h"
#include "Impostazioni.h"
#include "SummaryRules.h"
#include "SummaryWindow.h"
#include "archives/ProgramFolder.h"
#include "archives/Text.h"
#include "payroll/MonthlyPrint.h"
#include "platform/BusyCursor.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Fonts.h"
#include "platform/Help.h"
#include "platform/WidgetKit.h"
#include "platform/report/ListPrintout.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>

namespace orv {

namespace {

const QColor Maroon(0x80, 0x00, 0x00);
const QColor DarkBlue(0x00, 0x00, 0x8B);
// clang-format off
// Slim enough to leave room, within the grid's 1140 pixels, for a code or two.
const QList<HoursColumn> Columns = {{u"Cognome", 150},          {u"Nome", 120},
                                    {u"Codice fiscale", 160},   {u"Giorni", 64, true},
                                    {u"Ore lavorate", 96, true}, {u"Ordinarie", 80, true},
                                    {u"Straordinarie", 104, true}, {u"Notturne", 72, true},
                                    {u"Festive", 62, true},     {u"Pasti", 48, true},
                                    {u"Anomalie", 84, true}};
constexpr int AbsencesAt = 3 + MonthlyAbsencesAt; // after the three columns naming the employee
constexpr int GridRoom = 1114; // the grid's 1140 pixels less its vertical scroll bar
// clang-format on

// The columns of a month: one per absence code that occurs in it, each as
// wide as its head. All eight would widen every month by some 900 pixels of
// mostly empty figures.
QList<HoursColumn> monthColumns(const PayMinutes& total)
{
    // The absence columns are inserted one after another from AbsencesAt, so they keep ascending
    // code order and sit after the shared month columns.
    QList<HoursColumn> out = Columns;
    int at = AbsencesAt;
    // Each absence column is as wide as its name in bold 10-point Verdana, plus 20 pixels of
    // padding.
    const QFontMetrics heads(appFont(QStringLiteral("Verdana"), 10, true));
    // Codes run from 1 to AbsenceCodeCount and index both total.absent and AbsenceNames at c - 1.
    // A code gets a column only when the month's total for it is above zero.
    for (int c = 1; c <= AbsenceCodeCount; ++c)
        if (total.absent[size_t(c - 1)] > 0) {
            const char16_t* name = AbsenceNames[size_t(c - 1)];
            out.insert(at++, {name, heads.horizontalAdvance(QString::fromUtf16(name)) + 20, true});
        }
    // The names give up room first, down to what a usual surname needs: two
    // codes then still fit the grid without scrolling sideways.
    int over = -GridRoom;
    for (const HoursColumn& c : out)
        over += c.width;
    // The base columns total 1040 pixels, so with no codes over is -74 and clamp gives nothing.
    // One code column 100 wide makes over 26, all taken from the surname (150 to 124). Codes
    // adding 150 make over 76: the surname gives 50 and the name 26. At most 90 pixels can be
    // given up, and any excess beyond that stays in the grid's width.
    for (auto [column, most] : {std::pair{0, 50}, std::pair{1, 30}, std::pair{2, 10}}) {
        const int give = std::clamp(over, 0, most);
        out[column].width -= give;
        over -= give;
    }
    return out;
}
// clang-format on

} // namespace

// The summary being read off the window's thread: its progress, its stop and its result.
struct TfrmRiepilogoMensile::Job {
    // The worker writes phase, done and total from the progress callback, and the window's timer
    // reads them. The window writes stop, and the callback reads it. Atomics let both threads
    // touch these fields without a lock.
    std::atomic<int> phase{0};
    std::atomic<qint64> done{0}, total{0};
    std::atomic<bool> stop{false};
    // Only the worker writes result. finished() reads it after waiting on the thread.
    MonthlyResult result;
};

// Only widgets and connections are set up here. The first reading waits for the first show, so the
// dialog appears before the archive is read.
TfrmRiepilogoMensile::TfrmRiepilogoMensile(QWidget* parent, int year, int month) : QDialog(parent), year_(year)
{
    auto* pan =
        makeSummaryFrame(this, QStringLiteral("frmRiepilogoMensile"),
                         QStringLiteral(" Orvalis - Riepilogo mensile delle ore lavorate"), DesignSize, imgGuida);
    const int w = DesignSize.width();
    const QFont text = appFont(QStringLiteral("Verdana"), 12);
    const QFont bold = appFont(QStringLiteral("Verdana"), 13, true);

    // Who is listed, in the words of the summary's own rule.
    lblInfo = makeLabel(pan, "lblInfo",
                        QStringLiteral("Ore lavorate nel mese indicato dai dipendenti che nel mese hanno presenze o "
                                       "correzioni oppure un contratto in corso; le altre schede dell'archivio non "
                                       "compaiono. Scegliere il mese dall'elenco a cascata."),
                        QRect(20, 92, w - 40, 44), appFont(QStringLiteral("Verdana"), 12, true), DarkBlue);
    lblInfo->setWordWrap(true);
    titMese = makeLabel(pan, "titMese", QStringLiteral("Mese:"), QRect(20, 140, 80, 36), bold);
    cboMese = makeCombo(pan, QStringLiteral("cboMese"), summaryMonthItems(), QRect(100, 140, 200, 36), bold);
    nameAfterCaption(cboMese, titMese);
    cboMese->setMaxVisibleItems(12);
    // The month is clamped to 1..12, so 0 selects January and 13 selects December. The combo index
    // is month - 1. The combo's change signal is connected only later, so this selection starts no
    // reading.
    cboMese->setCurrentIndex(qBound(1, month, 12) - 1);
    // The year is padded to four digits, so 987 shows as "0987".
    lblAnno =
        makeLabel(pan, "lblAnno", QString::number(year).rightJustified(4, u'0'), QRect(316, 140, 80, 36), bold, Maroon);

    // The grid is 1140 pixels wide: DesignSize's 1180 less a 20-pixel margin on each side. It
    // starts with the base columns only.
    grdDipendenti = makeHoursTable(pan, QStringLiteral("grdDipendenti"), QRect(20, 192, w - 40, 384), Columns);

    grdDipendenti->setAccessibleName(QStringLiteral("Ore del mese per dipendente"));

    infTotale = makeLabel(pan, "infTotale", QStringLiteral("Dipendenti in elenco:"), QRect(20, 596, 260, 28), bold);
    lblTotale = makeLabel(pan, "lblTotale", QStringLiteral("0"), QRect(280, 596, 120, 28), bold, Maroon);
    lblProgresso = makeLabel(pan, "lblProgresso", QString(), QRect(20, 640, 420, 28), text, DarkBlue);
    btnAnnulla = makeButton(pan, QStringLiteral("btnAnnulla"), QStringLiteral("Annulla"), QRect(450, 634, 160, 40));
    notDefault(btnAnnulla);
    // The Cancel button is shown only while a reading runs.
    btnAnnulla->hide();
    progressTimer_ = new QTimer(this);
    // Progress is polled every 100 ms rather than signalled from the worker.
    progressTimer_->setInterval(100);
    connect(progressTimer_, &QTimer::timeout, this, &TfrmRiepilogoMensile::showProgress);
    connect(btnAnnulla, &QPushButton::clicked, this, &TfrmRiepilogoMensile::btnAnnullaClick);

    btnEsportaXlsx = makeButton(pan, QStringLiteral("btnEsportaXlsx"), QStringLiteral("Esporta in Excel"),
                                QRect(w - 460, 588, 210, 40));
    btnEsportaCsv = makeButton(pan, QStringLiteral("btnEsportaCsv"), QStringLiteral("Esporta in CSV"),
                               QRect(w - 240, 588, 210, 40));
    btnStampa =
        makeButton(pan, QStringLiteral("btnStampa"), QStringLiteral("Stampa elenco"), QRect(w - 460, 640, 210, 50));
    btnEsci = makeButton(pan, QStringLiteral("btnEsci"), QStringLiteral("Esci"), QRect(w - 240, 640, 210, 50));
    for (QPushButton* b : {btnEsportaXlsx, btnEsportaCsv, btnStampa, btnEsci})
        notDefault(b);

    connect(cboMese, &QComboBox::currentIndexChanged, this, &TfrmRiepilogoMensile::cboMeseChange);
    connect(btnStampa, &QPushButton::clicked, this, &TfrmRiepilogoMensile::btnStampaClick);
    connect(btnEsportaXlsx, &QPushButton::clicked, this, &TfrmRiepilogoMensile::btnEsportaXlsxClick);
    connect(btnEsportaCsv, &QPushButton::clicked, this, &TfrmRiepilogoMensile::btnEsportaCsvClick);
    connect(btnEsci, &QPushButton::clicked, this, &QDialog::close);
    connect(imgGuida, &ClickableImage::clicked, this, &TfrmRiepilogoMensile::imgGuidaClick);
}

TfrmRiepilogoMensile::~TfrmRiepilogoMensile()
{
    // The stop flag reaches the worker through the progress callback's return value. Waiting here
    // makes the thread end before its QThread object is deleted. worker_ has no parent, so it is
    // deleted by hand.
    if (worker_) {
        job_->stop = true;
        worker_->wait();
        delete worker_;
    }
}

// Combo indexes 0..11 map to months 1..12.
int TfrmRiepilogoMensile::month() const { return cboMese->currentIndex() + 1; }

void TfrmRiepilogoMensile::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // built_ is set before FormShow, so later shows do not read again. From then on only a change
    // of month rebuilds.
    if (!built_) {
        built_ = true;
        FormShow();
    }
}

void TfrmRiepilogoMensile::FormShow() { build(); }

void TfrmRiepilogoMensile::cboMeseChange()
{
    // A month chosen before the first show is not read here; the first show reads whatever month
    // is then selected.
    if (built_)
        build();
}

// Read off the window's thread: the window stays live, shows how far it has
// gone and can stop; a new month stops the one being read.
void TfrmRiepilogoMensile::build()
{
    // The previous reading is stopped and waited for synchronously. Any finished call it still
    // triggers carries its old Job and is ignored by the check in finished(), because job_ is
    // replaced below.
    if (worker_) {
        job_->stop = true;
        worker_->wait();
        delete worker_;
        worker_ = nullptr;
    }
    PayrollSettings pay;
    // The settings are reloaded on each reading. The reading goes ahead even when loading fails,
    // with pay as load left it.
    const Status settings = PayrollSettings::load(PayrollSettings::path(), pay);
    // A load failure is reported only while firstRun_ is still set, and it is deferred until the
    // dialog is shown.
    if (!settings && firstRun_)
        whenShown(this, [this, text = settings.detail] { warning(this, text); });
    auto job = std::make_shared<Job>();
    job_ = job;
    // While reading, the grid goes back to the base columns with no rows.
    setHoursColumns(grdDipendenti, Columns);
    setHoursRows(grdDipendenti, Columns, {});
    lblTotale->setText(QStringLiteral("0"));
    // result_ still holds the previous month here. Disabling print and export keeps those buttons
    // from acting on it during the new reading.
    for (QPushButton* b : {btnEsportaXlsx, btnEsportaCsv, btnStampa})
        b->setEnabled(false);
    lblProgresso->setText(QStringLiteral("Lettura dell'archivio in corso..."));
    btnAnnulla->show();
    // An existing busy cursor is kept when a reading replaces another. It is released only in
    // finished().
    if (!busy_)
        busy_ = std::make_unique<BusyCursor>();
    worker_ =
        QThread::create([job, folder = ProgramFolder::path(), year = year_, month = month(), now = Clock::now(), pay] {
            job->result = buildMonthlySummary(folder, year, month, now, pay, [&job](const MonthlyProgress& p) {
                job->phase = int(p.phase);
                job->done = p.done;
                job->total = p.total;
                // Returning false once stop is set is how both Cancel and a new month halt
                // buildMonthlySummary.
                return !job->stop.load();
            });
        });
    // With this as context, finished() runs on the window's thread. The captured Job tells which
    // reading has ended.
    connect(worker_, &QThread::finished, this, [this, job] { finished(job); });
    progressTimer_->start();
    worker_->start();
}

void TfrmRiepilogoMensile::showProgress()
{
    if (!job_)
        return;
    // total is raised to at least 1 so the percentage never divides by zero. For example, 30 done
    // of 120 shows 25%.
    const qint64 done = job_->done, total = std::max<qint64>(job_->total, 1);
    lblProgresso->setText(job_->phase == int(MonthlyProgress::Phase::Cards)
                              ? QStringLiteral("Lettura delle schede: %1%").arg(done * 100 / total)
                              : QStringLiteral("Calcolo delle ore: %1 dipendenti su %2").arg(done).arg(total));
}

void TfrmRiepilogoMensile::btnAnnullaClick()
{
    // This only raises the flag. The window stays in its reading state until the worker returns
    // and finished() sees the cancelled result.
    if (job_)
        job_->stop = true;
}

void TfrmRiepilogoMensile::finished(const std::shared_ptr<Job>& job)
{
    if (job != job_)
        return; // a month left for another
    // The wait makes sure the thread has fully exited. deleteLater is used because this runs from
    // the thread's own finished signal.
    worker_->wait();
    worker_->deleteLater();
    worker_ = nullptr;
    progressTimer_->stop();
    busy_.reset();
    btnAnnulla->hide();
    // Once job_ is reset, showProgress finds no Job and does nothing.
    result_ = std::move(job->result);
    job_.reset();
    if (result_.cancelled) {
        // A cancelled result is dropped, so the grid stays empty and print and export stay
        // disabled.
        result_ = {};
        lblProgresso->setText(QStringLiteral("Riepilogo annullato."));
        return;
    }
    lblProgresso->clear();
    const QList<HoursColumn> columns = monthColumns(result_.total.minutes);
    setHoursColumns(grdDipendenti, columns);
    setHoursRows(grdDipendenti, columns, monthlyRows(result_));
    // When there are rows, every cell of the grid's last row is set in bold.
    if (!result_.rows.empty()) {
        QFont bold = grdDipendenti->font();
        bold.setBold(true);
        for (int c = 0; c < grdDipendenti->columnCount(); ++c)
            grdDipendenti->item(grdDipendenti->rowCount() - 1, c)->setFont(bold);
    }
    // The count shown is the number of result rows, not the grid's row count.
    lblTotale->setText(QString::number(result_.rows.size()));
    // The buttons are enabled even when the status below reports a failure.
    for (QPushButton* b : {btnEsportaXlsx, btnEsportaCsv, btnStampa})
        b->setEnabled(true);
    // A failed reading returns before firstRun_ is cleared. Its first-run notices are then shown
    // by the next successful reading.
    if (!result_.status) {
        error(this, QString::fromUtf16(SummaryText::FileNonAccessibile));
        return;
    }
    // Said once, over the list, on the first reading.
    if (!std::exchange(firstRun_, false))
        return;
    // Each notice is its own warning dialog, shown in this fixed order.
    if (result_.skipped > 0)
        warning(this, skippedCardsNotice(result_.skipped));
    if (!result_.shared.empty())
        warning(this, sharedCodesNotice(result_.shared));
    if (result_.unreadable > 0)
        warning(this, unreadableNotice(result_.unreadable, Unreadable::DateOrTime));
    if (!result_.altered.isEmpty())
        warning(this, alteredCorrectionsListNotice(result_.altered));
}

QString TfrmRiepilogoMensile::printTitle() const { return monthlyPrintTitle(year_, month()); }

// Both print helpers use the stored result; month() reads the combo, which cannot change without a
// new reading disabling printing.
QStringList TfrmRiepilogoMensile::printLines() const { return monthlyPrintLines(result_); }

void TfrmRiepilogoMensile::btnStampaClick()
{
    // An empty list only warns. Otherwise the user must confirm before printing.
    if (result_.rows.empty()) {
        warning(this, QString::fromUtf16(HoursText::ElencoVuoto));
        return;
    }
    if (!confirm(this, QStringLiteral("Si vuole stampare il presente riepilogo?")))
        return;
    ListPrintout::print(this, printTitle(), printLines(), QStringLiteral("Riepilogo mensile"));
}

void TfrmRiepilogoMensile::exportTo(bool xlsx)
{
    // The export is built from the stored result and named by year, month and the extension chosen
    // by xlsx.
    exportHours(this, monthlyTable(result_, year_, month()),
                monthlyFileName(year_, month(), xlsx ? QStringLiteral("xlsx") : QStringLiteral("csv")), xlsx);
}

void TfrmRiepilogoMensile::imgGuidaClick() { showHelp(this, HelpTopic::OreLavorate); }

} // namespace orv
