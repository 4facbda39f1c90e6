/*
 * Runs the expired-contract screen. Each show clears the search state, scans the archive in a
 * background task and fills the result list when the task finishes. A failed scan, or cards with
 * unreadable end dates, are reported once the window is on screen. A cancelled scan closes the
 * window. An entry chosen by double click or Enter is mapped back to its card and passed on as a
 * number counted from 1, and then the dialog accepts.
 */
#include "Scaduti.h"

#include "ExpiredRules.h"
#include "LineList.h"
#include "ResultList.h"
#include "archives/ProgramFolder.h"
#include "platform/Background.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Fonts.h"
#include "platform/WidgetKit.h"
#include "platform/report/ListPrintout.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>

namespace orv {

TfrmScaduti::TfrmScaduti(QWidget* parent)
    : ToolDialog(parent, QStringLiteral("Riepilogo contratti scaduti"), QSize(862, 560))
{
    setObjectName(QStringLiteral("frmScaduti"));
    GradientBackground::apply(this, Qt::black, Qt::white);
    panContainer = makePanel(this, QStringLiteral("panContainer"), QRect(10, 10, 842, 540), QColor(0xF2, 0xF2, 0xF2));

    auto* banner =
        new ClickableImage(QStringLiteral(":/registry/scaduti.svg"), QStringLiteral("imgBanner"), panContainer);
    banner->setClickable(false);
    banner->setGeometry(16, 8, 37, 39);
    makeLabel(panContainer, QStringLiteral("lblBanner"), QStringLiteral("Riepilogo contratti scaduti"),
              QRect(64, 14, 500, 28), appFont(QStringLiteral("Verdana"), 15, true), QColor(0x2F, 0x5D, 0x8A));
    // The block starts at 54, below the banner; a list 304 tall runs from 146 to 450, which leaves
    // the hint at 456, above the buttons at 488.
    results_ = makeResultControls(panContainer, 54, 304);

    EnterChain::link(results_.txtTrova, results_.btnTrova);
    connect(results_.btnTrova, &QPushButton::clicked, this, &TfrmScaduti::btnTrovaClick);
    connect(results_.btnStampa, &QPushButton::clicked, this, &TfrmScaduti::btnStampaClick);
    connect(results_.btnChiudi, &QPushButton::clicked, this, &TfrmScaduti::btnChiudiClick);
    connect(results_.lstRecords, &LineList::doubleClickedAnywhere, this, &TfrmScaduti::lstRecordsDblClick);
    // Both signals lead to the same slot, so Enter on an entry opens it just as a double click
    // does.
    connect(results_.lstRecords, &LineList::entryChosen, this, &TfrmScaduti::lstRecordsDblClick);
}

QString TfrmScaduti::unreadableText(int cards)
{
    // One card takes the singular sentence; any other count, such as 3, fills %1.
    if (cards == 1)
        return QStringLiteral("Attenzione: una scheda in archivio ha una data di scadenza del contratto non valida e "
                              "non è compresa nel riepilogo.");
    return QStringLiteral("Attenzione: %1 schede in archivio hanno una data di scadenza del contratto non valida e "
                          "non sono comprese nel riepilogo.")
        .arg(cards);
}

void TfrmScaduti::showEvent(QShowEvent* event)
{
    ToolDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TfrmScaduti::FormShow()
{
    // A fresh show forgets the previous word, so the first Trova starts from the top.
    finder_.reset();
    results_.txtTrova->clear();
    results_.txtTrova->setFocus();
    struct Expired {
        ExpiredList list;
        Status status;
    };
    // Off the window's thread: the whole archive is read. A list cut short by
    // "Annulla" would pass for complete, so the window closes instead.
    runInBackground<Expired>(
        this, ScanningText,
        [folder = ProgramFolder::path(), today = Clock::today()](const CancelFlag& cancel) {
            Expired e;
            e.status = listExpired(folder, today, e.list, &cancel);
            return e;
        },
        [this](Expired e) {
            // The lines arrive in one model reset, whatever the status.
            results_.lstRecords->setLines(std::move(e.list.lines));
            // A list cut short by a read failure or missing unreadable cards must not pass for complete.
            if (!e.status)
                logFailure(e.status, "reading the archive for expired contracts");
            // The flags are copied into the callback, which shows the messages once the window is
            // on screen.
            whenShown(this, [this, failed = !e.status, unreadable = e.list.unreadable] {
                if (failed)
                    message(this, archiveFailureText());
                if (unreadable > 0)
                    warning(this, unreadableText(unreadable));
            });
        },
        [window = QPointer<TfrmScaduti>(this)] {
            if (window)
                window->reject();
        });
}

void TfrmScaduti::btnTrovaClick() { findInResultList(this, results_.lstRecords, finder_, results_.txtTrova->text()); }

void TfrmScaduti::btnStampaClick()
{
    ListPrintout::print(this, QStringLiteral("Riepilogo contratti scaduti"), results_.lstRecords->lines(),
                        QStringLiteral("Contratti scaduti"));
}

void TfrmScaduti::lstRecordsDblClick()
{
    qint64 pos = -1;
    EmployeeRecord card;
    if (chosenCard(results_.lstRecords, pos, card))
        emit cardChosen(pos + 1);
    accept();
}

void TfrmScaduti::btnChiudiClick() { reject(); }

void TfrmScaduti::done(int result)
{
    // Emptied on every close, which frees a possibly large list before the next show rebuilds it.
    results_.lstRecords->clear();
    ToolDialog::done(result);
}

} // namespace orv
