/*
 * Lets the administrator replace the stored password by giving the old one and the new one twice.
 * OK is enabled only while all three fields hold something other than blanks. A click first asks
 * the shared LoginLock, then reads the store and compares the old password. Each guess is recorded
 * with LoginLock, so wrong guesses here also lock the administrator's login. The new password must
 * match its confirmation and fit in Windows-1252 before it is written. Showing and closing both
 * clear the fields, and closing also resets forms_.frmPassword when it exists.
 */
#include "CambiaPassword.h"

#include "Forms.h"
#include "Password.h"
#include "archives/PasswordStore.h"
#include "archives/ProgramFolder.h"
#include "archives/Text.h"
#include "platform/Dialogs.h"
#include "platform/Fonts.h"
#include "platform/LoginLock.h"
#include "platform/WidgetKit.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>

namespace orv {

namespace {

// Shown when the password store cannot be read or written. The failure itself goes to logFailure.
const QString ChangeFailed = QStringLiteral("Attenzione: si è verificato un errore durante la procedura di modifica "
                                            "della password. Si consiglia di reinstallare il software.");

// The store path is resolved in the program folder on each call, for both the read and the write.
QString storePath() { return ProgramFolder::file(QString::fromLatin1(PasswordStore::FileName)); }

} // namespace

TfrmCambiaPassword::TfrmCambiaPassword(Forms& forms, QWidget* parent) : QWidget(parent, Qt::Window), forms_(forms)
{
    setObjectName(QStringLiteral("frmCambiaPassword"));
    setWindowTitle(QStringLiteral(" Modifica Password"));
    setFixedClientSize(this, {ClientWidth, ClientHeight});
    removeTitleBarButtons(this);
    GradientBackground::apply(this, Qt::white, QColor(0xBC, 0xCA, 0xE5));

    imgLogo = new ClickableImage(QStringLiteral(":/shell/cambia.svg"), QStringLiteral("imgLogo"), this);
    imgLogo->setClickable(false);
    imgLogo->setGeometry(0, 0, ClientWidth, 100);
    bannerTitles(imgLogo, QStringLiteral("Modifica della password"));

    const QFont text = appFont(QStringLiteral("Verdana"), 12);
    lblRigo01 = makeLabel(this, QStringLiteral("lblRigo01"),
                          QStringLiteral("Per cambiare la password, compilare i campi"), {16, 110, 402, 20}, text);
    lblRigo02 = makeLabel(this, QStringLiteral("lblRigo02"), QStringLiteral("sottostanti e premere il pulsante OK."),
                          {16, 130, 402, 20}, text);

    const QFont caption = appFont(QStringLiteral("Verdana"), 12, true);
    const QFont field = appFont(QStringLiteral("Verdana"), 14, true);
    // Links each caption to its field and to its focus highlight, so the loop can create and fill
    // the three member pointers together.
    struct Row {
        QLabel** label;
        const char* labelName;
        const char* labelText;
        QLineEdit** edit;
        const char* editName;
        QWidget** eff;
    };
    const Row rows[] = {
        {&lblRigo05, "lblRigo05", "Vecchia PW:", &txtPasswordOld, "txtPasswordOld", &effPasswordOld},
        {&lblRigo06, "lblRigo06", "Nuova PW:", &txtPasswordNew, "txtPasswordNew", &effPasswordNew},
        {&lblRigo07, "lblRigo07", "Conferma nuova PW:", &txtConferma, "txtConferma", &effConferma},
    };
    // Rows start at y = 168 and step by 46, which puts them at 168, 214 and 260.
    int y = 168;
    for (const Row& r : rows) {
        *r.label = makeLabel(this, QString::fromLatin1(r.labelName), QString::fromUtf8(r.labelText), {16, y, 170, 30},
                             caption);
        (*r.label)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(r.editName));
        edit->setEchoMode(QLineEdit::Password);
        edit->setFont(field);
        edit->setGeometry(196, y, 218, 30);
        *r.edit = edit;
        (*r.label)->setBuddy(edit);
        // Screen readers announce the field with its caption text, such as "Nuova PW:".
        edit->setAccessibleName((*r.label)->text());
        *r.eff = FocusHighlight::create(edit);
        // Each edit calls fieldsChange both on textChanged and on key release, through the event
        // filter.
        connect(edit, &QLineEdit::textChanged, this, &TfrmCambiaPassword::fieldsChange);
        edit->installEventFilter(this);
        y += 46;
    }
    // Enter walks the three fields round and never performs the change.
    EnterChain::install({txtPasswordOld, txtPasswordNew, txtConferma}, true);

    const QFont button = appFont(QStringLiteral("Verdana"), 12, true);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(62, 316, 146, 34);
    cmdOK->setFont(button);
    // Stays disabled until fieldsChange finds all three fields filled.
    cmdOK->setEnabled(false);
    notDefault(cmdOK);
    cmdEsci = new QPushButton(QStringLiteral("Chiudi"), this);
    cmdEsci->setObjectName(QStringLiteral("cmdEsci"));
    cmdEsci->setGeometry(226, 316, 146, 34);
    cmdEsci->setFont(button);

    lblMemory = makeHiddenLabel(this, QStringLiteral("lblMemory"));
    // The same count as the administrator's login: guesses here lock both.
    lblBlocco = makeLabel(this, QStringLiteral("lblBlocco"), QString(), {16, 294, 402, 18},
                          appFont(QStringLiteral("Verdana"), 9, true), QColor(0xDC, 0x14, 0x3C));
    lock_ = new LoginLock(QStringLiteral("Amministratore"), lblBlocco, {txtPasswordOld, txtPasswordNew, txtConferma},
                          txtPasswordOld);

    connect(cmdOK, &QPushButton::clicked, this, &TfrmCambiaPassword::cmdOKClick);
    connect(cmdEsci, &QPushButton::clicked, this, &TfrmCambiaPassword::cmdEsciClick);
    // Escape leaves as "Chiudi" does, like every tool window.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Escape clicks Chiudi, so it leaves through closeEvent and FormClose just as the button does.
    connect(escape, &QShortcut::activated, cmdEsci, &QPushButton::click);
    centreOnScreen(this);
}

void TfrmCambiaPassword::showEvent(QShowEvent* event)
{
    // FormShow runs after the base showEvent, so every showing starts with empty fields and focus
    // on the old password.
    QWidget::showEvent(event);
    FormShow();
}

void TfrmCambiaPassword::FormShow()
{
    txtPasswordOld->clear();
    txtPasswordNew->clear();
    txtConferma->clear();
    lblMemory->clear();
    txtPasswordOld->setFocus();
    lock_->locked(); // a lock from the login or an earlier run: its countdown shows at once
}

void TfrmCambiaPassword::fieldsChange()
{
    // Blank-only input keeps OK disabled. For example, "   " in any field trims to empty.
    cmdOK->setEnabled(!trimmed(txtPasswordOld->text()).isEmpty() && !trimmed(txtPasswordNew->text()).isEmpty() &&
                      !trimmed(txtConferma->text()).isEmpty());
}

bool TfrmCambiaPassword::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyRelease &&
        (watched == txtPasswordOld || watched == txtPasswordNew || watched == txtConferma))
        fieldsChange();
    return QWidget::eventFilter(watched, event);
}

void TfrmCambiaPassword::cmdOKClick()
{
    if (lock_->locked()) // no password is checked while locked
        return;
    QString stored;
    // A store that cannot be read stops the change without counting a wrong guess against the
    // lock.
    if (const Status st = PasswordStore::readPassword(storePath(), stored); !st) {
        logFailure(st, "reading the password store");
        message(this, ChangeFailed);
        return;
    }
    // An empty stored value never matches. The typed old password is ASCII-uppercased and trimmed
    // before comparing, so "abc " matches a stored "ABC".
    if (stored.isEmpty() || stored != trimmed(asciiUpper(txtPasswordOld->text()))) {
        message(this, QStringLiteral("Attenzione: vecchia password errata."));
        txtPasswordOld->clear();
        txtPasswordOld->setFocus();
        // Counts the failure toward the shared lock and clears only the old field for a new try.
        lock_->wrong(this);
        return;
    }
    // The success is recorded as soon as the old password matches, before the new fields are
    // checked. A confirmation mismatch later therefore counts as no wrong guess.
    lock_->right(this);
    // This compares the trimmed text exactly as typed, before any uppercasing, so the two entries
    // must match in letter case too.
    if (trimmed(txtPasswordNew->text()) != trimmed(txtConferma->text())) {
        message(this, QStringLiteral("Attenzione: la nuova password non è stata confermata correttamente. E' "
                                     "necessario reinserire entrambi i valori."));
        txtPasswordNew->clear();
        txtConferma->clear();
        txtPasswordNew->setFocus();
        return;
    }
    const QString fresh = trimmed(asciiUpper(txtPasswordNew->text()));
    // The store keeps one Windows-1252 byte per character: anything else would
    // come back changed and the login would refuse the password just chosen.
    if (const qsizetype bad = firstOutsideCp1252(fresh); bad >= 0) {
        // When the bad position is a high surrogate followed by another unit, two units are taken,
        // so the message shows the whole character and not half of a surrogate pair.
        const qsizetype len = fresh[bad].isHighSurrogate() && bad + 1 < fresh.size() ? 2 : 1;
        message(this, QStringLiteral("Attenzione: la nuova password contiene il carattere \"%1\", che non può essere "
                                     "utilizzato. E' necessario reinserire entrambi i valori.")
                          .arg(fresh.mid(bad, len)));
        txtPasswordNew->clear();
        txtConferma->clear();
        txtPasswordNew->setFocus();
        return;
    }
    if (const Status st = PasswordStore::writePassword(storePath(), fresh); !st) {
        logFailure(st, "writing the password store");
        message(this, ChangeFailed);
        return;
    }
    message(this, QStringLiteral("Modifica della password completata con successo."));
    // Closing runs FormClose, which clears the fields and resets the password form.
    close();
}

void TfrmCambiaPassword::cmdEsciClick() { close(); }

void TfrmCambiaPassword::closeEvent(QCloseEvent* event)
{
    FormClose();
    event->accept();
}

// Clears every field so no password stays in the hidden window. It resets frmPassword only when
// that form exists.
void TfrmCambiaPassword::FormClose()
{
    txtPasswordOld->clear();
    txtPasswordNew->clear();
    txtConferma->clear();
    lblMemory->clear();
    if (forms_.frmPassword)
        forms_.frmPassword->reset();
}

} // namespace orv
