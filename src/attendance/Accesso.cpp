/*
 * Builds and runs the clock-in login window. The constructor lays out fixed-position widgets on a
 * panel of DesignSize, wires the buttons and installs an event filter on the password field. A
 * press of "Accedi", or Enter with all 14 digits typed, checks the length and then looks the
 * password up off the window's thread through lookupPassword. lookupDone handles the outcome: it
 * reports wrong or right attempts to the LoginLock and, on a match, opens the attendance entry
 * with who_. The hidden identity labels mirror who_ and are blanked before and after each
 * employee, and closing the window ends the program through the Navigator.
 */
#include "Accesso.h"

#include "Chiusura.h"
#include "ClockIn.h"
#include "Rilevazioni.h"
#include "archives/ProgramFolder.h"
#include "archives/Text.h"
#include "platform/Background.h"
#include "platform/Dialogs.h"
#include "platform/Fonts.h"
#include "platform/Format.h"
#include "platform/Help.h"
#include "platform/LoginLock.h"
#include "platform/ModalRunner.h"
#include "platform/Navigator.h"
#include "platform/WidgetKit.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace orv {

namespace {

// The texts of the two warnings, of the background lookup's progress and of the closing question.
const QString MsgWrongLength = QStringLiteral("Attenzione: la password di accesso deve essere costituita da 14 cifre.");
const QString MsgNoMatch = QStringLiteral("Attenzione: la password inserita non corrisponde a nessun dipendente in "
                                          "archivio. Si prega di riprovare.");
const QString MsgLookingUp = QStringLiteral("Ricerca del dipendente in corso...");
const QString MsgClose = QStringLiteral("Attenzione: chiudendo questa schermata di lavoro, l'applicazione sarà "
                                        "terminata.\r\n\r\nSi conferma la chiusura del programma?");

const QColor Crimson(0xDC, 0x14, 0x3C);
const QColor DarkBlue(0x00, 0x00, 0x8B);

} // namespace

TfrmAccesso::TfrmAccesso(Navigator& nav, QWidget* parent) : QWidget(parent), nav_(nav)
{
    applyFormatSettings(); // FormCreate
    setObjectName(QStringLiteral("frmAccesso"));
    setWindowTitle(QStringLiteral(" Orvalis - Registrazione Ingressi e Uscite"));
    maximise(this);
    GradientBackground::apply(this, QColor(0xFF, 0xFF, 0xFF), QColor(0xB8, 0xCB, 0xE8));
    // Every widget is placed in design coordinates on this panel. w is the design width, so (w -
    // 640) / 2 centres a 640-wide item: with 1180 that is x = 270.
    auto* pan = new DesignPanel(DesignSize, this);
    const int w = DesignSize.width();

    auto* titolo = new ClickableImage(QStringLiteral(":/attendance/titolo.svg"), QStringLiteral("imgTitolo"), pan);
    titolo->setClickable(false);
    titolo->setGeometry((w - 640) / 2, 30, 640, 96);
    // The title is stored through its QLabel base, which the member's type requires.
    imgTitolo = titolo;

    imgGuida =
        makeImage(pan, QStringLiteral(":/attendance/guida.svg"), QStringLiteral("imgGuida"), QRect(w - 90, 40, 52, 52));
    imgGuida->setShortcut(QKeySequence(Qt::ALT | Qt::Key_G));
    imgGuida->setAccessibleName(QStringLiteral("Guida"));
    // The tooltip is built from the shortcut's native text, so it shows the key as the platform
    // writes it next to the name.
    imgGuida->setToolTip(QStringLiteral("Guida (") + imgGuida->shortcut().toString(QKeySequence::NativeText) + u')');

    // boxX centres the 700-wide password box, (1180 - 700) / 2 = 240; the key image, the field,
    // the button and the labels below are all placed from it.
    const int boxX = (w - 700) / 2;
    intRiquadroPW = makeLabel(pan, QStringLiteral("intRiquadroPW"),
                              QStringLiteral("Inserire la Password e premere il pulsante Accedi:"),
                              QRect(boxX, 170, 700, 44), appFont(QStringLiteral("Verdana"), 15, true), Qt::white);
    intRiquadroPW->setAlignment(Qt::AlignCenter);
    intRiquadroPW->setAutoFillBackground(true);
    {
        QPalette p = intRiquadroPW->palette();
        p.setColor(QPalette::Window, QColor(0x4A, 0x4A, 0x4A));
        intRiquadroPW->setPalette(p);
    }

    auto* chiave = new ClickableImage(QStringLiteral(":/attendance/chiave.svg"), QStringLiteral("imgChiave"), pan);
    chiave->setClickable(false);
    chiave->setGeometry(boxX, 232, 60, 60);
    imgChiave = chiave;

    txtPassword = makeEdit(pan, QStringLiteral("txtPassword"), QRect(boxX + 76, 234, 440, 56),
                           appFont(QStringLiteral("Verdana"), 22, true));
    txtPassword->setAlignment(Qt::AlignCenter);
    txtPassword->setEchoMode(QLineEdit::Password);
    // The length cap and the digits-only filter limit what can be typed, but fewer digits are
    // still possible, so the exact length is checked again on each press.
    txtPassword->setMaxLength(PasswordLength);
    KeyFilters::digitsOnly(txtPassword);
    intRiquadroPW->setBuddy(txtPassword);
    // The field takes the instruction's text as its accessible name, so a screen reader reads the
    // instruction on the field.
    txtPassword->setAccessibleName(intRiquadroPW->text());
    FocusHighlight::create(txtPassword);

    btnAccedi = new QPushButton(QStringLiteral("Accedi"), pan);
    btnAccedi->setObjectName(QStringLiteral("btnAccedi"));
    btnAccedi->setGeometry(boxX + 540, 234, 160, 56);
    btnAccedi->setFont(appFont(QStringLiteral("Verdana"), 16, true));
    // Enter on the focused button presses it (Enter in the field only moves here).
    btnAccedi->setAutoDefault(true);
    EnterChain::link(txtPassword, btnAccedi);
    // Installed after the chain, so it sees Enter first.
    txtPassword->installEventFilter(this);

    lblInfo = makeLabel(pan, QStringLiteral("lblInfo"),
                        QStringLiteral("Si ricorda che la Password è costituita da 14 caratteri numerici."),
                        QRect(boxX, 304, 700, 26), appFont(QStringLiteral("Verdana"), 13));
    lblInfo->setAlignment(Qt::AlignCenter);

    cmdWeb = makeImage(pan, QStringLiteral(":/attendance/occhio.svg"), QStringLiteral("cmdWeb"),
                       QRect((w - 330) / 2, 346, 36, 36));
    lnkWeb = new LinkLabel(QStringLiteral("Mostra / Nascondi Password"), QStringLiteral("lnkWeb"), pan);
    lnkWeb->setGeometry((w - 330) / 2 + 46, 346, 290, 36);
    lnkWeb->pairWith(cmdWeb);
    // The eye is the link's keyboard stop.
    cmdWeb->setShortcut(QKeySequence(Qt::ALT | Qt::Key_M));
    cmdWeb->setAccessibleName(lnkWeb->text());
    // As for the help image, the tooltip joins the link's text and the shortcut as the platform
    // writes it.
    cmdWeb->setToolTip(lnkWeb->text() + QStringLiteral(" (") + cmdWeb->shortcut().toString(QKeySequence::NativeText) +
                       u')');

    const QFont legal = appFont(QStringLiteral("Verdana"), 12);
    const QString lines[] = {
        QStringLiteral("ATTENZIONE: L'autenticazione del dipendente tramite Password attesta l'effettuazione e la "
                       "durata della prestazione lavorativa, idonea a produrre"),
        QStringLiteral("effetti giuridici per quanto riguarda la retribuzione, il controllo dell'attività e della "
                       "regolarità dell'ufficio. La falsa attestazione di presenza comporta"),
        QStringLiteral("l'avvio di un procedimento disciplinare a carico del lavoratore."),
        QStringLiteral("In caso di malfunzionamento del terminale, il dipendente è tenuto ad avvertire immediatamente "
                       "l'amministratore del sistema di rilevazione presenze."),
    };
    // Pointers to the four members let one loop create and store each legal line. y steps 24 per
    // line, and the fourth line gets 22 more to stand apart: 560, 584, 608, then 654. The first
    // three lines use Crimson and the last DarkBlue.
    QLabel** infos[] = {&lblInfo01, &lblInfo02, &lblInfo03, &lblInfo04};
    for (int i = 0; i < 4; ++i) {
        const int y = 560 + i * 24 + (i == 3 ? 22 : 0);
        *infos[i] = makeLabel(pan, QStringLiteral("lblInfo0%1").arg(i + 1), lines[i], QRect(20, y, w - 40, 22), legal,
                              i < 3 ? Crimson : DarkBlue);
        (*infos[i])->setAlignment(Qt::AlignCenter);
    }

    lblBlocco = makeLabel(pan, QStringLiteral("lblBlocco"), QString(), QRect(boxX - 100, 396, 900, 34),
                          appFont(QStringLiteral("Verdana"), 15, true), Crimson);
    lblBlocco->setAlignment(Qt::AlignCenter);
    // The lock is given the label for its countdown, the field and button it holds while locked,
    // and the field to return to. It is named "Accesso", while the administrator's dialog builds
    // its own lock under another name.
    lock_ = new LoginLock(QStringLiteral("Accesso"), lblBlocco, {txtPassword, btnAccedi}, txtPassword);

    // The six hidden labels are created in the order identityLabels returns them, which
    // showIdentity pairs by index with its values.
    QLabel** hiddenLabels[] = {&lblCognome, &lblNome, &lblCodFisc, &lblRecapito, &lblAssunzione, &lblScadenza};
    const char* hiddenNames[] = {"lblCognome", "lblNome", "lblCodFisc", "lblRecapito", "lblAssunzione", "lblScadenza"};
    for (int i = 0; i < 6; ++i) {
        *hiddenLabels[i] = makeHiddenLabel(pan, QString::fromLatin1(hiddenNames[i]));
    }

    connect(btnAccedi, &QPushButton::clicked, this, &TfrmAccesso::btnAccediClick);
    connect(lnkWeb, &LinkLabel::clicked, this, &TfrmAccesso::lnkWebClick);
    connect(imgGuida, &ClickableImage::clicked, this, &TfrmAccesso::imgGuidaClick);
    // Tab goes from the field to the button, then to the eye, then to the help image.
    setTabOrder(txtPassword, btnAccedi);
    setTabOrder(btnAccedi, cmdWeb);
    setTabOrder(cmdWeb, imgGuida);
}

// The order here must match showIdentity's values array: value i is written into label i.
QList<QLabel*> TfrmAccesso::identityLabels() const
{
    return {lblCognome, lblNome, lblCodFisc, lblRecapito, lblAssunzione, lblScadenza};
}

void TfrmAccesso::showIdentity(const Identity& who)
{
    who_ = who;
    // Six values and six labels, so the loop bound is fixed at 6. An empty Identity blanks every
    // label.
    const QString values[] = {who.cognome, who.nome, who.codFisc, who.recapito, who.assunzione, who.scadenza};
    const QList<QLabel*> labels = identityLabels();
    for (int i = 0; i < 6; ++i)
        labels[i]->setText(values[i]);
}

// who_ is reset as well, so it is empty between employees, as the header requires.
void TfrmAccesso::clearIdentity() { showIdentity({}); }

void TfrmAccesso::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous()) // not on a restore from the task bar
        FormShow();
}

// Each real show starts blank: no identity, an empty field, and the focus in it.
void TfrmAccesso::FormShow()
{
    clearIdentity();
    txtPassword->clear();
    txtPassword->setFocus();
    lock_->locked(); // a lock survives a restart: its countdown shows at once
}

void TfrmAccesso::btnAccediClick()
{
    // A second press while the archive is read starts nothing: the window
    // takes no keys or clicks meanwhile, but a screen reader presses directly.
    if (lookingUp_ || lock_->locked()) // no password is checked while locked
        return;
    const QString typed = txtPassword->text();
    // The length is checked before any lookup starts, so a short password never reaches the
    // background thread. lookupPassword repeats the check, and lookupDone treats its WrongLength
    // as nothing to do.
    if (typed.size() != PasswordLength) {
        warning(this, MsgWrongLength);
        txtPassword->setFocus();
        return;
    }
    // The previous identity is blanked before the lookup, so nothing stale is shown while it runs.
    clearIdentity();

    // At a large archive the scan takes long enough to freeze the window, so
    // it runs off the window's thread.
    lookingUp_ = true;
    runInBackground<LookupResult>(
        this, MsgLookingUp,
        [folder = ProgramFolder::path(), typed](const CancelFlag& cancel) {
            return lookupPassword(folder, typed, &cancel);
        },
        [this](const LookupResult& found) {
            lookingUp_ = false;
            lookupDone(found);
        },
        // "Annulla": as after a failed read, the typed text stays for another try.
        [window = QPointer<TfrmAccesso>(this)] {
            if (!window)
                return;
            window->lookingUp_ = false;
            window->txtPassword->setFocus();
        });
}

void TfrmAccesso::lookupDone(const LookupResult& found)
{
    // WrongLength and Failed only return the focus, with no message. NoMatch warns, clears the
    // field and counts a wrong attempt. Found leaves the switch and continues below.
    switch (found.outcome) {
    case LookupOutcome::WrongLength: // already refused before the lookup
    case LookupOutcome::Failed:      // silent: the typed text stays for another try
        txtPassword->setFocus();
        return;
    case LookupOutcome::NoMatch:
        warning(this, MsgNoMatch);
        clearIdentity();
        txtPassword->clear();
        txtPassword->setFocus();
        // The wrong attempt is reported only after the field is emptied and focused, so the lock
        // works on a cleared field.
        lock_->wrong(this);
        return;
    case LookupOutcome::Found:
        break;
    }

    // The right attempt is reported before the entry screen opens.
    lock_->right(this);
    showIdentity(found.who);
    // The entry screen receives who_, just set by showIdentity, through the setup callback.
    runModal<TfrmRilevazioni>(this, [this](TfrmRilevazioni& entry) { entry.setIdentity(who_); });

    // Ready for the next employee, whose digits must land in the field, not
    // on "Accedi".
    clearIdentity();
    txtPassword->clear();
    txtPassword->setFocus();
}

bool TfrmAccesso::eventFilter(QObject* watched, QEvent* event)
{
    // A badge reader types the 14 digits and Enter: with the password whole,
    // Enter looks it up at once, so one scan clocks in. With fewer digits
    // Enter only moves on to "Accedi".
    if (watched == txtPassword && event->type() == QEvent::KeyPress) {
        // The cast holds because the event type was checked as KeyPress just before.
        const int key = static_cast<QKeyEvent*>(event)->key();
        // With all 14 digits, Enter calls btnAccediClick directly and returns true, so the Enter
        // chain never sees the key. With 13 digits the key falls through and Enter only moves to
        // the button.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && txtPassword->text().size() == PasswordLength) {
            btnAccediClick();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmAccesso::cmdWebClick()
{
    // Each click swaps between hidden and plain echo, so two clicks bring back the original state.
    txtPassword->setEchoMode(txtPassword->echoMode() == QLineEdit::Password ? QLineEdit::Normal : QLineEdit::Password);
    // The link's colour is set back to its rest state after each toggle.
    lnkWeb->setColor(LinkLabel::Rest);
}

void TfrmAccesso::imgGuidaClick() { showHelp(this, HelpTopic::Accesso); }

void TfrmAccesso::closeEvent(QCloseEvent* event)
{
    // On the terminal, the administrator's dialog must be accepted; elsewhere a Yes or No
    // confirmation is asked. Either refusal ignores the event and keeps the window open. Either
    // acceptance accepts the event and ends the program.
    if (terminal_) {
        if (runModal<TfrmChiusura>(this) != QDialog::Accepted) {
            event->ignore();
            return;
        }
        event->accept();
        nav_.terminate();
        return;
    }
    if (!confirm(this, MsgClose)) {
        event->ignore();
        return;
    }
    event->accept();
    nav_.terminate();
}

} // namespace orv
