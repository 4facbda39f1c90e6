/*
 * Builds and runs the dialog that records one attendance operation. The constructor lays the
 * widgets out at fixed coordinates, then moves the lower half down by GreetingHeight. setIdentity
 * fills who_, which must happen before the dialog is shown. Each non-spontaneous show centres the
 * window and runs FormShow, which reads the clock once into stamp_ and opened_, loads the
 * activities and fills context_ from entryContext. btnSalvaClick builds an Operation from who_,
 * stamp_ and the fields, asks about a repeated operation using context_ and opened_, then reports
 * what saveOperation returns. eventFilter limits the keys the activity list accepts.
 */
#include "Rilevazioni.h"

#include "ClockIn.h"
#include "archives/ActivityList.h"
#include "archives/ProgramFolder.h"
#include "archives/Text.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Fonts.h"
#include "platform/Format.h"
#include "platform/WidgetKit.h"

#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include <utility>

namespace orv {

namespace {

const QString MsgNoActivity =
    QStringLiteral("Attenzione: per registrare l'operazione è necessario indicare l'attività svolta.");
const QString MsgSaved = QStringLiteral("L'operazione corrente è stata inserita in archivio.");
const QString MsgNoAccess =
    QStringLiteral("Attenzione: il sistema non permette di accedere all'archivio.\n\r\n\r"
                   "Accertarsi di possedere i privilegi di scrittura nella cartella di installazione del programma.");
// A fiscal code that cannot name a file: nothing is written, the administrator must mend the card.
const QString MsgBadCode = QStringLiteral(
    "Attenzione: il codice fiscale del dipendente contiene caratteri non ammessi (sono ammesse solo lettere "
    "e cifre), perciò l'operazione non può essere registrata.\n\r\n\r"
    "Si prega di avvertire l'amministratore del sistema perché corregga la scheda del dipendente.");

const QColor RoyalBlue(0x41, 0x69, 0xE1);
const QColor Caption(0x1F, 0x2F, 0x5F);

} // namespace

TfrmRilevazioni::TfrmRilevazioni(QWidget* parent) : QDialog(parent)
{
    applyFormatSettings(); // FormCreate
    setObjectName(QStringLiteral("frmRilevazioni"));
    setWindowTitle(QStringLiteral(" Rilevazione presenza del dipendente"));
    // No title-bar buttons: the window is left through its two buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // The height includes GreetingHeight because the lower half is pushed down by that much
    // further on, so the dialog is 642 px tall.
    setFixedClientSize(this, QSize(770, 546 + GreetingHeight));
    GradientBackground::apply(this, QColor(0xFF, 0xFF, 0xFF), QColor(0xC9, 0xD8, 0xF2));

    const QFont captionFont = appFont(QStringLiteral("Verdana"), 13, true);
    const QFont valueFont = appFont(QStringLiteral("Verdana"), 13);

    lblTitolo = makeLabel(this, QStringLiteral("lblTitolo"), QStringLiteral("DATI DEL DIPENDENTE"),
                          QRect(0, 0, 770, 44), appFont(QStringLiteral("Verdana"), 16, true));
    lblTitolo->setAlignment(Qt::AlignCenter);
    // Without auto-fill the palette's Window colour is not painted, and the white text would sit
    // on the gradient.
    lblTitolo->setAutoFillBackground(true);
    QPalette band = lblTitolo->palette();
    band.setColor(QPalette::Window, RoyalBlue);
    band.setColor(QPalette::WindowText, Qt::white);
    lblTitolo->setPalette(band);

    // The identity rows: caption, value label, read-only.
    struct Row {
        QLabel** caption;
        const char* captionName;
        const char* text;
        QLabel** value;
        const char* valueName;
    };
    // Both loops below read this table. Rows start at y 58 and step by 29, so the sixth ends at 58
    // + 5×29 + 26 = 229, above the separator at 238.
    const Row rows[] = {
        {&lblRigo01, "lblRigo01", "Cognome:", &lblCognome, "lblCognome"},
        {&lblRigo02, "lblRigo02", "Nome:", &lblNome, "lblNome"},
        {&lblRigo03, "lblRigo03", "Codice fiscale:", &lblCodFisc, "lblCodFisc"},
        {&lblRigo04, "lblRigo04", "Telefono:", &lblRecapito, "lblRecapito"},
        {&lblRigo05, "lblRigo05", "Data assunzione:", &lblAssunzione, "lblAssunzione"},
        {&lblRigo06, "lblRigo06", "Scadenza contratto:", &lblScadenza, "lblScadenza"},
    };
    int y = 58;
    for (const Row& r : rows) {
        *r.caption = makeLabel(this, QString::fromLatin1(r.captionName), QString::fromUtf8(r.text),
                               QRect(30, y, 210, 26), captionFont);
        *r.value = makeLabel(this, QString::fromLatin1(r.valueName), QString(), QRect(250, y, 490, 26), valueFont);
        (*r.value)->setTextInteractionFlags(Qt::NoTextInteraction);
        y += 29;
    }
    for (const Row& r : rows) {
        QPalette p = (*r.caption)->palette();
        p.setColor(QPalette::WindowText, Caption);
        (*r.caption)->setPalette(p);
    }

    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("shpSeparatore"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    // y 238 is also the threshold of the move below: the separator and everything placed at or
    // below it shift down.
    line->setGeometry(20, 238, 730, 6);

    const QFont comboFont = appFont(QStringLiteral("Verdana"), 13, true);
    lblRigo10 = makeLabel(this, QStringLiteral("lblRigo10"), QStringLiteral("Operazione:"), QRect(30, 256, 210, 30),
                          captionFont);
    cboOperazione =
        makeCombo(this, QStringLiteral("cboOperazione"), {QStringLiteral("INGRESSO"), QStringLiteral("USCITA")},
                  QRect(250, 254, 200, 32), comboFont);
    lblRigo11 = makeLabel(this, QStringLiteral("lblRigo11"), QStringLiteral("Presenza a mensa:"),
                          QRect(470, 256, 170, 30), captionFont);
    cboMensa = makeCombo(this, QStringLiteral("cboMensa"), {QStringLiteral("Sì"), QStringLiteral("No")},
                         QRect(640, 254, 100, 32), comboFont);
    KeyFilters::noTyping(cboOperazione);
    KeyFilters::noTyping(cboMensa);

    lblRigo09 = makeLabel(this, QStringLiteral("lblRigo09"), QStringLiteral("Attività svolta:"),
                          QRect(30, 302, 210, 30), captionFont);
    lstRecords = makeCombo(this, QStringLiteral("lstRecords"), {}, QRect(250, 300, 490, 34),
                           appFont(QStringLiteral("Verdana"), 12, true));
    // The list is not editable, and the filter installed next swallows the keys that would type
    // into the closed list or step through its items.
    lstRecords->setEditable(false);
    lstRecords->setMaxVisibleItems(15);
    lstRecords->installEventFilter(this);

    lblRigo13 =
        makeLabel(this, QStringLiteral("lblRigo13"), QStringLiteral("Note:"), QRect(30, 350, 210, 30), captionFont);
    txtNote = makeEdit(this, QStringLiteral("txtNote"), QRect(250, 348, 490, 34),
                       appFont(QStringLiteral("Verdana"), 12, true));
    // Notes are cut at MaxNote, 40 characters, as they are typed.
    txtNote->setMaxLength(MaxNote);

    lblRigo12 = makeLabel(this, QStringLiteral("lblRigo12"), QStringLiteral("Data e ora registrazione:"),
                          QRect(30, 412, 240, 30), captionFont);
    auto* imgData = new ClickableImage(QStringLiteral(":/attendance/calendario.svg"), QStringLiteral("imgData"), this);
    imgData->setClickable(false);
    imgData->setGeometry(280, 405, 40, 40);
    const QFont big = appFont(QStringLiteral("Verdana"), 24, true);
    // The date and time labels stay empty here; FormShow fills them from its single clock reading.
    lblData = makeLabel(this, QStringLiteral("lblData"), QString(), QRect(328, 404, 190, 44), big);
    auto* imgOre = new ClickableImage(QStringLiteral(":/attendance/orologio.svg"), QStringLiteral("imgOre"), this);
    imgOre->setClickable(false);
    imgOre->setGeometry(540, 405, 40, 40);
    lblOre = makeLabel(this, QStringLiteral("lblOre"), QString(), QRect(588, 404, 160, 44), big);
    for (QLabel* l : {lblData, lblOre}) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, QColor(0x8B, 0x00, 0x00));
        l->setPalette(p);
    }

    const QFont buttonFont = appFont(QStringLiteral("Verdana"), 13, true);
    btnAnnulla = new QPushButton(QStringLiteral("Annulla"), this);
    btnAnnulla->setObjectName(QStringLiteral("btnAnnulla"));
    btnAnnulla->setGeometry(400, 480, 150, 44);
    btnAnnulla->setFont(buttonFont);
    btnSalva = new QPushButton(QStringLiteral("Salva e chiudi"), this);
    btnSalva->setObjectName(QStringLiteral("btnSalva"));
    btnSalva->setGeometry(570, 480, 170, 44);
    btnSalva->setFont(buttonFont);
    // Enter must not save by accident: neither button is the dialog's default.
    notDefault(btnAnnulla);
    notDefault(btnSalva);

    // Each field is named by its caption for screen readers.
    const std::pair<QLabel*, QWidget*> captions[] = {
        {lblRigo10, cboOperazione}, {lblRigo11, cboMensa}, {lblRigo09, lstRecords}, {lblRigo13, txtNote}};
    for (const auto& [caption, field] : captions) {
        caption->setBuddy(field);
        // The accessible name is the caption text itself, colon included, e.g. "Operazione:".
        field->setAccessibleName(caption->text());
    }

    // The design's lower half moves down to make room for the greeting.
    for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->y() >= 238)
            w->move(w->x(), w->y() + GreetingHeight);
    // This comes after the move, so the geometry is final. The top is 342, 8 px above the moved
    // 350, and the height is 46 instead of 32 to fit the 20-point font.
    cboOperazione->setFont(appFont(QStringLiteral("Verdana"), 20, true));
    cboOperazione->setGeometry(250, 254 + GreetingHeight - 8, 200, 46);

    struct Line {
        QLabel** label;
        const char* name;
        int y, height, size;
        bool bold;
    };
    // These lines are created after the move, so their y values are final. Together they fill
    // 246–332, the band between the old separator position 238 and its new one at 334.
    const Line lines[] = {
        {&lblSaluto, "lblSaluto", 246, 34, 18, true},
        {&lblUltima, "lblUltima", 282, 24, 13, false},
        {&lblOggi, "lblOggi", 308, 24, 13, false},
    };
    for (const Line& l : lines) {
        *l.label = makeLabel(this, QString::fromLatin1(l.name), QString(), QRect(30, l.y, 710, l.height),
                             appFont(QStringLiteral("Verdana"), l.size, l.bold));
        QPalette p = (*l.label)->palette();
        p.setColor(QPalette::WindowText, Caption);
        (*l.label)->setPalette(p);
    }

    lblOperazione = makeHiddenLabel(this, QStringLiteral("lblOperazione"));
    lblMensa = makeHiddenLabel(this, QStringLiteral("lblMensa"));
    lblAnno = makeHiddenLabel(this, QStringLiteral("lblAnno"));

    connect(btnSalva, &QPushButton::clicked, this, &TfrmRilevazioni::btnSalvaClick);
    connect(btnAnnulla, &QPushButton::clicked, this, &TfrmRilevazioni::btnAnnullaClick);
}

void TfrmRilevazioni::setIdentity(const Identity& who)
{
    // Trimmed copies are kept because FormShow and btnSalvaClick read who_. If this is called
    // after the dialog is shown, the greeting and context stay those of the earlier value.
    who_ = {trimmed(who.cognome),  trimmed(who.nome),       trimmed(who.codFisc),
            trimmed(who.recapito), trimmed(who.assunzione), trimmed(who.scadenza)};
    const QString values[] = {who_.cognome, who_.nome, who_.codFisc, who_.recapito, who_.assunzione, who_.scadenza};
    QLabel* const labels[] = {lblCognome, lblNome, lblCodFisc, lblRecapito, lblAssunzione, lblScadenza};
    for (int i = 0; i < 6; ++i)
        labels[i]->setText(values[i]);
}

void TfrmRilevazioni::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous()) // a restore from the task bar is not an opening
        return;
    // The whole frame, title bar included, is centred on the available area of the current screen,
    // or of the primary screen when there is none. With no screen at all the position is left as
    // it is.
    if (QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(s->availableGeometry().center());
        move(frame.topLeft());
    }
    // FormShow runs on every non-spontaneous show, so showing the same dialog again resets every
    // field.
    FormShow();
}

void TfrmRilevazioni::FormShow()
{
    // This is a provisional reset: operation index 0 (INGRESSO, replaced below by the proposal)
    // and meal index 1 ("No").
    lstRecords->clear();
    lstRecords->setCurrentIndex(-1);
    cboOperazione->setCurrentIndex(0);
    cboMensa->setCurrentIndex(1);

    // Date, time and year of the operation: one reading of the clock.
    const QDateTime instant = Clock::now();
    const Stamp now = stampOf(instant);
    // opened_ takes instant's date and time and tags them Qt::UTC, as PastOperation::at is held.
    // secsTo between them then compares clock readings with no zone offset.
    opened_ = QDateTime(instant.date(), instant.time(), Qt::UTC);
    lblData->setText(now.data);
    lblOre->setText(now.ore);
    lblAnno->setText(now.anno);
    // stamp_ is what is saved, so the operation carries the opening time, not the moment Salva is
    // pressed.
    stamp_ = now;

    // Every line as it stands, blank ones included; no file, no activities.
    QStringList lines;
    // When the load fails, the list stays empty.
    if (ActivityList::load(ProgramFolder::file(QLatin1String(ActivityList::FileName)), lines))
        lstRecords->addItems(lines);
    // addItems on an empty combo selects the first item, so the selection is cleared again and the
    // employee must pick an activity.
    lstRecords->setCurrentIndex(-1);

    // The opposite of his last operation is proposed: one who does not look
    // still records the right one.
    context_ = entryContext(ProgramFolder::path(), who_.codFisc, instant);
    // When the proposed text matches neither item, findText returns -1 and the combo shows no
    // operation.
    cboOperazione->setCurrentIndex(cboOperazione->findText(context_.proposed));
    lblSaluto->setText(greeting(who_.nome, who_.cognome, instant.time()));
    lblUltima->setText(lastOperationText(context_.last, instant.date()));
    lblOggi->setText(workedTodayText(context_.workedToday));
}

void TfrmRilevazioni::btnSalvaClick()
{
    Operation op;
    op.who = who_;
    // The hidden labels below take these values before any check, so they hold them even when the
    // save is refused.
    op.operazione = trimmed(cboOperazione->currentText());
    op.mensa = trimmed(cboMensa->currentText());
    op.attivita = lstRecords->currentText();
    op.note = txtNote->text();
    op.when = stamp_;
    lblOperazione->setText(op.operazione);
    lblMensa->setText(op.mensa);

    // With no activity chosen, the repeat question is skipped and the outcome is left to
    // saveOperation.
    if (!trimmed(op.attivita).isEmpty()) {
        // The gap is measured to opened_, not to the click. For example, a last USCITA at 17:00:00
        // with the dialog opened at 17:01:30 is 90 s old, so the question is asked however long
        // the dialog then stays open.
        const QString again = doubleOperationQuestion(context_.last, op.operazione, opened_);
        // Declining leaves the dialog open and saves nothing.
        if (!again.isEmpty() && !ask(this, again))
            return;
    }

    // Each refused outcome returns with the dialog open, so the fields can be changed and Salva
    // pressed again. Only Saved closes it, through accept().
    switch (saveOperation(ProgramFolder::path(), op)) {
    case SaveOutcome::NoActivity:
        warning(this, MsgNoActivity);
        lstRecords->setFocus();
        return;
    case SaveOutcome::BadFiscalCode:
        error(this, MsgBadCode);
        return;
    case SaveOutcome::Failed: // the screen stays as it is, so the save can be tried again
        error(this, MsgNoAccess);
        return;
    case SaveOutcome::Saved:
        information(this, MsgSaved);
        accept();
        return;
    }
}

void TfrmRilevazioni::btnAnnullaClick() { reject(); }

bool TfrmRilevazioni::eventFilter(QObject* watched, QEvent* event)
{
    // lstRecordsKeyDown: the activity is picked from the open list, never typed
    // or stepped through in the closed one. The keys that open the list (F4,
    // Alt+Down) pass, so do Tab and Escape (the window's "Annulla");
    // inside the open list the arrows and Enter choose as usual.
    if (watched == lstRecords && (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)) {
        // The cast is valid because only KeyPress and ShortcutOverride get here, and both are key
        // events.
        const auto* key = static_cast<QKeyEvent*>(event);
        // The keypad flag is dropped so that Alt with the keypad's Down arrow counts as Alt+Down.
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        switch (key->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Escape:
            return false;
        case Qt::Key_F4:
            // Only a bare F4 passes; with any modifier the key falls through to the swallow below.
            if (mods == Qt::NoModifier)
                return false;
            break;
        case Qt::Key_Down:
            if (mods == Qt::AltModifier)
                return false;
            break;
        default:
            break;
        }
        // Accepting ShortcutOverride keeps window shortcuts from firing on this key, and returning
        // true drops both event types. Letters, arrows, Home, End and Enter therefore do nothing
        // on the closed list.
        event->accept();
        return true;
    }
    // Other objects and other event types go on to the base class.
    return QDialog::eventFilter(watched, event);
}

} // namespace orv
