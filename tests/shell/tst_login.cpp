// The administrator login and the password change, driven by object name
// through the seams, on a store in a fresh program folder.
#include "Controls.h"
#include "TestFolder.h"
#include "archives/PasswordStore.h"
#include "archives/ProgramFolder.h"
#include "archives/TerminalGuard.h"
#include "archives/Text.h"
#include "platform/Dialogs.h"
#include "shell/Avvio.h"
#include "shell/CambiaPassword.h"
#include "shell/Forms.h"
#include "shell/Password.h"
#include "shell/Registro.h"
#include "shell/StartUp.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <sys/stat.h>
#include <sys/sysmacros.h>

using namespace orv;

namespace {

// These are the exact texts the scripted dialogs must receive. They are compared as whole strings,
// so any change to the program's wording has to be made here as well.
const QString WrongPassword = QStringLiteral("Attenzione: password errata.");
const QString ReadFailed = QStringLiteral("Attenzione: si è verificato un errore durante la procedura di lettura "
                                          "della password. Si consiglia di reinstallare il software.");
const QString WrongOld = QStringLiteral("Attenzione: vecchia password errata.");
const QString NotConfirmed = QStringLiteral("Attenzione: la nuova password non è stata confermata correttamente. "
                                            "E' necessario reinserire entrambi i valori.");
const QString Changed = QStringLiteral("Modifica della password completata con successo.");

// A started program on its own folder and store.
struct Program {
    // Members are built in declaration order, so the fresh folder exists before the dialog seam
    // and the forms are created, and it is destroyed after them.
    orvtest::ProgramFolderFixture folder;
    // This collects the dialogs the program raises instead of showing them. Tests read each
    // entry's kind and text through shown and texts(), and call clear() between phases.
    ScriptedDialogs dialogs;
    Forms forms;

    // The store is written before startUp so the login reads it from the start. A null QString
    // skips the write and leaves the store absent, while an empty but non-null string would still
    // be written.
    explicit Program(const QString& stored = QStringLiteral("ORVALIS"))
    {
        if (!stored.isNull())
            QVERIFY(PasswordStore::writePassword(store(), stored));
        startUp(forms);
        // The test waits until the login window is exposed so that the focus and key events sent
        // later reach a window that is on screen.
        QVERIFY(QTest::qWaitForWindowExposed(forms.frmPassword));
    }
    QString store() const { return folder.file(QStringLiteral("unins000.dll")); }
    TfrmPassword& login() { return *forms.frmPassword; }
    TfrmCambiaPassword& change() { return *forms.frmCambiaPassword; }

    // The field gets focus before the text is typed key by key, so OK's enabled state follows the
    // text as it would for a user.
    void type(QLineEdit* field, const QString& text)
    {
        field->setFocus();
        QTest::keyClicks(field, text);
    }
    // The field is cleared first because a refused attempt does not always empty it
    // (unreadableStoreKeepsTheField shows the text kept), and new keys would otherwise be appended
    // to the old text.
    void tryLogin(const QString& text)
    {
        child<QLineEdit>(&login(), "txtPassword")->clear();
        type(child<QLineEdit>(&login(), "txtPassword"), text);
        QTest::mouseClick(child<QPushButton>(&login(), "cmdOK"), Qt::LeftButton);
    }
    // Checking visibility right after the click requires the switch to the change window to happen
    // synchronously inside the click.
    void openChange()
    {
        QTest::mouseClick(child<QPushButton>(&login(), "btnCambiaPassword"), Qt::LeftButton);
        QVERIFY(change().isVisible());
    }
    void tryChange(const QString& old, const QString& fresh, const QString& again)
    {
        child<QLineEdit>(&change(), "txtPasswordOld")->clear();
        child<QLineEdit>(&change(), "txtPasswordNew")->clear();
        child<QLineEdit>(&change(), "txtConferma")->clear();
        type(child<QLineEdit>(&change(), "txtPasswordOld"), old);
        type(child<QLineEdit>(&change(), "txtPasswordNew"), fresh);
        type(child<QLineEdit>(&change(), "txtConferma"), again);
        QVERIFY(child<QPushButton>(&change(), "cmdOK")->isEnabled());
        QTest::mouseClick(child<QPushButton>(&change(), "cmdOK"), Qt::LeftButton);
    }
    // Unlocked means both that the main window is showing and that the login is hidden; either
    // alone is not enough.
    bool unlocked() { return forms.frmAvvio->isVisible() && !login().isVisible(); }
};

} // namespace

class TestLogin : public QObject {
    Q_OBJECT
private slots:
    void loginWindow();
    void typedPasswordUnlocks_data();
    void typedPasswordUnlocks();
    void wrongPasswordEmptiesField();
    void fiveWrongLockTheLoginAndAreLogged();
    void blankFieldKeepsOkDisabled();
    void missingStoreIsAWrongPasswordEveryTime();
    void unreadableStoreKeepsTheField();
    void storeThatIsNoFileGivesUpAtOnce_data();
    void storeThatIsNoFileGivesUpAtOnce();
    void changeTakesEffectAtNextOk();
    void changeRefusals_data();
    void changeRefusals();
    void wrongOldPasswordsLockTheAdministrator();
    void changeWithMissingOrBrokenStore();
    void passwordCharacters_data();
    void passwordCharacters();
    void storesWrittenBeforeStillOpen();
    void changeEnterChainNeverSaves();
    void closingChangeBringsLoginBackEmpty();
};

void TestLogin::loginWindow()
{
    Program p;
    TfrmPassword& l = p.login();
    QCOMPARE(l.windowTitle(), QStringLiteral(" Orvalis - Autenticazione"));
    QCOMPARE(l.size(), QSize(434, 419));
    QVERIFY(!(l.windowFlags() & Qt::WindowCloseButtonHint));
    QCOMPARE(child<QLabel>(&l, "lblRigo01")->text(), QStringLiteral("E' possibile proteggere l'accesso al programma"));
    QCOMPARE(child<QLabel>(&l, "lblRigo02")->text(), QStringLiteral("con una password di propria scelta."));
    QCOMPARE(child<QLabel>(&l, "lblRigo03")->text(),
             QStringLiteral("Per il primo accesso dopo ogni installazione del software,"));
    QCOMPARE(child<QLabel>(&l, "lblRigo04")->text(),
             QStringLiteral("utilizzare la password \"orvalis\" (senza le virgolette)."));
    QCOMPARE(child<QLabel>(&l, "lblRigo05")->text(), QStringLiteral("Immettere la password e premere OK."));
    QCOMPARE(child<QLineEdit>(&l, "txtPassword")->echoMode(), QLineEdit::Password);
    QVERIFY(!child<QPushButton>(&l, "cmdOK")->isEnabled());
    QVERIFY(l.findChild<QWidget*>(QStringLiteral("effPassword")));
    // The close box is gone and a close request from elsewhere is refused.
    l.close();
    QVERIFY(l.isVisible());
    QVERIFY(!p.forms.terminated());
}

// Case and surrounding blanks are ignored when checking against the upper-case value that Program
// writes by default.
void TestLogin::typedPasswordUnlocks_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("lower case") << "orvalis";
    QTest::newRow("upper case") << "ORVALIS";
    QTest::newRow("mixed case") << "OrVaLiS";
    QTest::newRow("surrounding blanks") << "  orvalis  ";
}

void TestLogin::typedPasswordUnlocks()
{
    QFETCH(QString, typed);
    Program p;
    p.tryLogin(typed);
    QVERIFY(p.unlocked());
    QVERIFY(p.dialogs.shown.isEmpty());
    // A successful login hides the window but leaves the typed text in the field untouched.
    QCOMPARE(child<QLineEdit>(&p.login(), "txtPassword")->text(), typed); // the hidden login keeps its text
}

void TestLogin::wrongPasswordEmptiesField()
{
    Program p;
    p.tryLogin(QStringLiteral("orvalix"));
    QCOMPARE(p.dialogs.shown.size(), 1);
    QCOMPARE(int(p.dialogs.shown[0].kind), int(DialogKind::Warning));
    QCOMPARE(p.dialogs.shown[0].text, WrongPassword);
    QVERIFY(child<QLineEdit>(&p.login(), "txtPassword")->text().isEmpty());
    QVERIFY(!child<QPushButton>(&p.login(), "cmdOK")->isEnabled());
    QVERIFY(p.login().isVisible() && !p.forms.frmAvvio->isVisible());
    p.type(child<QLineEdit>(&p.login(), "txtPassword"), QStringLiteral("x"));
    QVERIFY(child<QPushButton>(&p.login(), "cmdOK")->isEnabled());
}

void TestLogin::fiveWrongLockTheLoginAndAreLogged()
{
    Program p;
    // Five wrong attempts in a row trigger the lock.
    for (int i = 0; i < 5; ++i)
        p.tryLogin(QStringLiteral("orvalix"));
    auto* field = child<QLineEdit>(&p.login(), "txtPassword");
    QVERIFY(!field->isEnabled());
    QVERIFY(child<QLabel>(&p.login(), "lblBlocco")->text().startsWith(u"Troppe password errate"_qs));
    // The right password is not even checked meanwhile.
    field->setText(QStringLiteral("orvalis"));
    QTest::mouseClick(child<QPushButton>(&p.login(), "cmdOK"), Qt::LeftButton);
    QVERIFY(!p.unlocked());
    QCOMPARE(p.dialogs.shown.size(), 5);

    QStringList log;
    QVERIFY(TerminalGuard::readLog(ProgramFolder::path(), log));
    // The whole lock produces a single log entry, not one entry per wrong attempt. Its fields are
    // separated by tabs and name who was locked, the number of errors and how long the lock lasts.
    QCOMPARE(log.size(), 1);
    QVERIFY(log[0].contains(u"\tAmministratore\t5 password errate\tbloccato per 30 s"_qs));
    TfrmRegistro registro;
    const QStringList shown = child<QPlainTextEdit>(&registro, "txtRegistro")->toPlainText().split(u'\n');
    // The log window shows one heading line followed by one line per entry, so one entry gives two
    // lines.
    QCOMPARE(shown.size(), 2); // the heading and the lock
    QVERIFY(shown[1].contains(u"Amministratore"_qs));
}

void TestLogin::blankFieldKeepsOkDisabled()
{
    Program p;
    // A field holding only blanks counts as empty: OK stays disabled and Enter does nothing,
    // raising no dialog.
    p.type(child<QLineEdit>(&p.login(), "txtPassword"), QStringLiteral("   "));
    QVERIFY(!child<QPushButton>(&p.login(), "cmdOK")->isEnabled());
    QTest::keyClick(child<QLineEdit>(&p.login(), "txtPassword"), Qt::Key_Return);
    QVERIFY(p.dialogs.shown.isEmpty());
    QVERIFY(p.login().isVisible());
    // Enter in a filled field acts as OK.
    p.type(child<QLineEdit>(&p.login(), "txtPassword"), QStringLiteral("orvalis"));
    QVERIFY(child<QPushButton>(&p.login(), "cmdOK")->isEnabled());
    QTest::keyClick(child<QLineEdit>(&p.login(), "txtPassword"), Qt::Key_Return);
    QVERIFY(p.unlocked());
}

void TestLogin::missingStoreIsAWrongPasswordEveryTime()
{
    // With no store at all, every attempt, including the default password, is simply a wrong
    // password. The login only reads the store and never creates it.
    Program p{QString()};
    for (const QString& typed : {QStringLiteral("orvalis"), QStringLiteral("x")})
        p.tryLogin(typed);
    QCOMPARE(p.dialogs.texts(), QStringList({WrongPassword, WrongPassword}));
    QVERIFY(!p.unlocked());
    QVERIFY(!QFile::exists(p.store())); // the login never creates the store
}

void TestLogin::unreadableStoreKeepsTheField()
{
    Program p;
    QFile f(p.store());
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // This overwrites the store with a value the store cannot read back. The result is the
    // ReadFailed message, shown as a Message rather than a Warning, and the typed text is kept so
    // the user can try again.
    f.write("[Accesso]\nValore=4F5Z\n");
    f.close();
    p.tryLogin(QStringLiteral("orvalis"));
    QCOMPARE(p.dialogs.shown.size(), 1);
    QCOMPARE(int(p.dialogs.shown[0].kind), int(DialogKind::Message));
    QCOMPARE(p.dialogs.shown[0].text, ReadFailed);
    QCOMPARE(child<QLineEdit>(&p.login(), "txtPassword")->text(), QStringLiteral("orvalis"));
    QVERIFY(!p.unlocked());
}

void TestLogin::storeThatIsNoFileGivesUpAtOnce_data()
{
    QTest::addColumn<QString>("kind");
    for (const char* k : {"fifo", "device", "folder"})
        QTest::newRow(k) << QString::fromLatin1(k);
}

// A FIFO would make the login wait for a writer forever, a device like
// /dev/zero would be read without end: both refused before a byte is read.
void TestLogin::storeThatIsNoFileGivesUpAtOnce()
{
    // The store path is replaced by a FIFO, a directory or a character device, depending on the
    // row.
    QFETCH(QString, kind);
    Program p;
    const QByteArray store = QFile::encodeName(p.store());
    QVERIFY(QFile::remove(p.store()));
    if (kind == u"fifo")
        QCOMPARE(::mkfifo(store.constData(), 0600), 0);
    else if (kind == u"folder")
        QCOMPARE(::mkdir(store.constData(), 0700), 0);
    else if (::mknod(store.constData(), S_IFCHR | 0600, makedev(1, 5)) != 0) // the device of /dev/zero
        QSKIP("mknod needs root");
    QElapsedTimer took;
    took.start();
    p.tryLogin(QStringLiteral("orvalis"));
    // Whatever the node is, the login must report ReadFailed within one second, without waiting on
    // it or reading it to the end.
    QVERIFY(took.elapsed() < 1000);
    QCOMPARE(p.dialogs.texts(), QStringList{ReadFailed});
    QVERIFY(!p.unlocked());
}

void TestLogin::changeTakesEffectAtNextOk()
{
    Program p;
    p.openChange();
    // Opening the change window hides the login.
    QVERIFY(!p.login().isVisible());
    QCOMPARE(p.change().windowTitle(), QStringLiteral(" Modifica Password"));
    QCOMPARE(p.change().size(), QSize(434, 371));
    // The leading blank in the old password is accepted.
    p.tryChange(QStringLiteral(" orvalis"), QStringLiteral("Nuova Parola 1"), QStringLiteral("Nuova Parola 1"));
    QCOMPARE(p.dialogs.texts(), QStringList{Changed});
    QCOMPARE(int(p.dialogs.shown[0].kind), int(DialogKind::Message));
    QVERIFY(!p.change().isVisible());
    QVERIFY(p.login().isVisible());
    QString stored;
    QVERIFY(PasswordStore::readPassword(p.store(), stored));
    // The stored value is the new password in upper case.
    QCOMPARE(stored, QStringLiteral("NUOVA PAROLA 1"));

    p.dialogs.clear();
    // After the change, the old password fails and the new one opens in any letter case and with
    // surrounding blanks. switchTo goes back to the login before each further attempt.
    p.tryLogin(QStringLiteral("orvalis")); // the old one no longer opens
    QCOMPARE(p.dialogs.texts(), QStringList{WrongPassword});
    for (const QString& typed : {QStringLiteral("nuova parola 1"), QStringLiteral("  NUOVA PAROLA 1 ")}) {
        p.tryLogin(typed);
        QVERIFY2(p.unlocked(), qPrintable(typed));
        p.forms.switchTo(Form::Password, p.forms.frmAvvio);
    }
}

// Each row gives the three typed values, the expected message and the texts expected afterwards in
// the old field and in both new fields. A wrong old password empties only the old field. A
// confirmation that does not match empties both new fields even when only the letter case differs,
// although the value is stored in upper case.
void TestLogin::changeRefusals_data()
{
    QTest::addColumn<QString>("old");
    QTest::addColumn<QString>("fresh");
    QTest::addColumn<QString>("again");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("oldAfter");
    QTest::addColumn<QString>("freshAfter");
    // clang-format off
    QTest::newRow("wrong old") << "orvalix" << "nuova" << "nuova" << WrongOld << "" << "nuova";
    QTest::newRow("confirmation differs in case") << "orvalis" << "nuova" << "NUOVA" << NotConfirmed << "orvalis"
                                                  << "";
    QTest::newRow("confirmation differs") << "orvalis" << "nuova1" << "nuova2" << NotConfirmed << "orvalis" << "";
    // clang-format on
}

void TestLogin::changeRefusals()
{
    QFETCH(QString, old);
    QFETCH(QString, fresh);
    QFETCH(QString, again);
    QFETCH(QString, text);
    QFETCH(QString, oldAfter);
    QFETCH(QString, freshAfter);
    Program p;
    p.openChange();
    p.tryChange(old, fresh, again);
    QCOMPARE(p.dialogs.texts(), QStringList{text});
    QCOMPARE(int(p.dialogs.shown[0].kind), int(DialogKind::Message));
    QCOMPARE(child<QLineEdit>(&p.change(), "txtPasswordOld")->text(), oldAfter);
    QCOMPARE(child<QLineEdit>(&p.change(), "txtPasswordNew")->text(), freshAfter);
    QCOMPARE(child<QLineEdit>(&p.change(), "txtConferma")->text(), freshAfter);
    // OK ends up disabled because at least one field has been emptied.
    QVERIFY(!child<QPushButton>(&p.change(), "cmdOK")->isEnabled());
    QVERIFY(p.change().isVisible());
    QString stored;
    QVERIFY(PasswordStore::readPassword(p.store(), stored));
    QCOMPARE(stored, QStringLiteral("ORVALIS"));
}

// The old password asked by "Cambia Password" is the administrator's too:
// five wrong ones lock the change and the login alike.
void TestLogin::wrongOldPasswordsLockTheAdministrator()
{
    Program p;
    p.openChange();
    for (int i = 0; i < 5; ++i)
        p.tryChange(QStringLiteral("orvalix"), QStringLiteral("nuova"), QStringLiteral("nuova"));
    // Five wrong old passwords give five WrongOld messages, then disable the old field and fill in
    // the lock label.
    QCOMPARE(p.dialogs.texts(), QStringList(5, WrongOld));
    QVERIFY(!child<QLineEdit>(&p.change(), "txtPasswordOld")->isEnabled());
    QVERIFY(child<QLabel>(&p.change(), "lblBlocco")->text().startsWith(u"Troppe password errate"_qs));
    // The right old password is not checked meanwhile, and the store keeps the old one.
    child<QLineEdit>(&p.change(), "txtPasswordOld")->setText(QStringLiteral("orvalis"));
    QTest::mouseClick(child<QPushButton>(&p.change(), "cmdOK"), Qt::LeftButton);
    QCOMPARE(p.dialogs.shown.size(), 5);
    QString stored;
    QVERIFY(PasswordStore::readPassword(p.store(), stored));
    QCOMPARE(stored, QStringLiteral("ORVALIS"));
    // After leaving the change window, the login is locked too, with its field disabled. This
    // shows the two windows share one lock.
    QTest::mouseClick(child<QPushButton>(&p.change(), "cmdEsci"), Qt::LeftButton);
    p.tryLogin(QStringLiteral("orvalis"));
    QVERIFY(!p.unlocked());
    QVERIFY(!child<QLineEdit>(&p.login(), "txtPassword")->isEnabled());
}

void TestLogin::passwordCharacters_data()
{
    QTest::addColumn<QString>("fresh");
    QTest::addColumn<QString>("refused"); // the character named in the message; empty when accepted
    // Each row gives the new password and, when it must be refused, the character the message
    // names. The euro sign and the OE ligature are accepted. For "Łódź" the message names Ł, the
    // first character that cannot be stored, even though ź cannot be stored either. The emoji is
    // named whole, as both UTF-16 code units.
    QTest::newRow("euro") << QString::fromUtf8("Prezzo€5") << QString();
    QTest::newRow("OE ligature") << QString::fromUtf8("Œuvre") << QString();
    QTest::newRow("accented capitals") << QString::fromUtf8("ÀÈÉÌÒÙ") << QString();
    QTest::newRow("accented small letters stay") << QString::fromUtf8("città") << QString();
    QTest::newRow("Polish") << QString::fromUtf8("Łódź") << QString::fromUtf8("Ł");
    QTest::newRow("Greek after Latin") << QString::fromUtf8("abcΩ") << QString::fromUtf8("Ω");
    QTest::newRow("outside the BMP") << QString::fromUtf8("x😀y") << QString::fromUtf8("😀");
}

// The store keeps one Windows-1252 byte per character: whatever it can hold
// opens the program afterwards, anything else is refused before it is stored.
void TestLogin::passwordCharacters()
{
    QFETCH(QString, fresh);
    QFETCH(QString, refused);
    Program p;
    p.openChange();
    child<QLineEdit>(&p.change(), "txtPasswordOld")->setText(QStringLiteral("orvalis"));
    child<QLineEdit>(&p.change(), "txtPasswordNew")->setText(fresh);
    child<QLineEdit>(&p.change(), "txtConferma")->setText(fresh);
    QTest::mouseClick(child<QPushButton>(&p.change(), "cmdOK"), Qt::LeftButton);
    QString stored;
    QVERIFY(PasswordStore::readPassword(p.store(), stored));
    // On refusal the store keeps its old value, the old field keeps its text, and both new fields
    // are emptied.
    if (!refused.isEmpty()) {
        QCOMPARE(p.dialogs.texts(),
                 QStringList{QStringLiteral("Attenzione: la nuova password contiene il carattere \"%1\", che non può "
                                            "essere utilizzato. E' necessario reinserire entrambi i valori.")
                                 .arg(refused)});
        QCOMPARE(int(p.dialogs.shown[0].kind), int(DialogKind::Message));
        QCOMPARE(stored, QStringLiteral("ORVALIS"));
        QVERIFY(p.change().isVisible());
        QCOMPARE(child<QLineEdit>(&p.change(), "txtPasswordOld")->text(), QStringLiteral("orvalis"));
        QVERIFY(child<QLineEdit>(&p.change(), "txtPasswordNew")->text().isEmpty() &&
                child<QLineEdit>(&p.change(), "txtConferma")->text().isEmpty());
        return;
    }
    QCOMPARE(p.dialogs.texts(), QStringList{Changed});
    // The expected stored value is computed with asciiUpper on the typed text, not with
    // QString::toUpper.
    QCOMPARE(stored, asciiUpper(fresh));
    child<QLineEdit>(&p.login(), "txtPassword")->setText(fresh);
    QTest::mouseClick(child<QPushButton>(&p.login(), "cmdOK"), Qt::LeftButton);
    QVERIFY(p.unlocked());
}

// Values enciphered before characters went through the code page: every
// password the old stores could hold reads the same.
void TestLogin::storesWrittenBeforeStillOpen()
{
    // Each pair is a stored hex value and the password that must open it. The file is written with
    // CRLF line endings, while the other tests use LF, so the reader has to accept both.
    const std::pair<const char*, QString> stores[] = {
        {"75DAEB43E9478D", QStringLiteral("orvalis")},
        {"FAF2CA8B27C0", QString::fromUtf8("ÀÈÉÌÒÙ")},
    };
    for (const auto& [hex, typed] : stores) {
        // Program gets a null string so that it writes no store of its own; the raw file written
        // next is then the only content.
        Program p{QString()};
        QFile f(p.store());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("[Accesso]\r\nValore=") + hex + "\r\n");
        f.close();
        child<QLineEdit>(&p.login(), "txtPassword")->setText(typed);
        QTest::mouseClick(child<QPushButton>(&p.login(), "cmdOK"), Qt::LeftButton);
        QVERIFY2(p.unlocked(), hex);
    }
}

// There are two cases. With no store, changing the password reports a wrong old password and does
// not create the store. With a store that has an extra section and an unreadable value, the change
// reports an error, keeps the window and the typed fields, and leaves the file untouched.
void TestLogin::changeWithMissingOrBrokenStore()
{
    {
        Program p{QString()};
        p.openChange();
        p.tryChange(QStringLiteral("orvalis"), QStringLiteral("a"), QStringLiteral("a"));
        QCOMPARE(p.dialogs.texts(), QStringList{WrongOld});
        QVERIFY(!QFile::exists(p.store()));
    }
    {
        Program p;
        QFile f(p.store());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("[Altro]\nChiave=1\n[Accesso]\nValore=XYZW\n");
        f.close();
        p.openChange();
        p.tryChange(QStringLiteral("orvalis"), QStringLiteral("a"), QStringLiteral("a"));
        QCOMPARE(p.dialogs.texts(),
                 QStringList{QStringLiteral("Attenzione: si è verificato un errore durante la procedura di modifica "
                                            "della password. Si consiglia di reinstallare il software.")});
        QVERIFY(p.change().isVisible());
        QCOMPARE(child<QLineEdit>(&p.change(), "txtPasswordNew")->text(), QStringLiteral("a"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll().contains("Valore=XYZW"));
    }
}

// Enter moves focus from the old field to the new field, then to the confirmation, then back to
// the old field. It never submits, even when OK is enabled, so no dialog appears and the store is
// not changed.
void TestLogin::changeEnterChainNeverSaves()
{
    Program p;
    p.openChange();
    TfrmCambiaPassword& c = p.change();
    QVERIFY(QTest::qWaitForWindowActive(&c));
    QVERIFY(child<QLineEdit>(&c, "txtPasswordOld")->hasFocus());
    QTest::keyClicks(child<QLineEdit>(&c, "txtPasswordOld"), QStringLiteral("orvalis"));
    QVERIFY(!child<QPushButton>(&c, "cmdOK")->isEnabled());
    QTest::keyClick(child<QLineEdit>(&c, "txtPasswordOld"), Qt::Key_Return);
    QVERIFY(child<QLineEdit>(&c, "txtPasswordNew")->hasFocus());
    // Only the hint next to the focused field is visible.
    QVERIFY(child<QWidget>(&c, "effPasswordNew")->isVisible() && !child<QWidget>(&c, "effPasswordOld")->isVisible());
    QTest::keyClicks(child<QLineEdit>(&c, "txtPasswordNew"), QStringLiteral("abc"));
    QTest::keyClick(child<QLineEdit>(&c, "txtPasswordNew"), Qt::Key_Return);
    QVERIFY(child<QLineEdit>(&c, "txtConferma")->hasFocus());
    QTest::keyClicks(child<QLineEdit>(&c, "txtConferma"), QStringLiteral("abc"));
    QVERIFY(child<QPushButton>(&c, "cmdOK")->isEnabled());
    QTest::keyClick(child<QLineEdit>(&c, "txtConferma"), Qt::Key_Return);
    QVERIFY(child<QLineEdit>(&c, "txtPasswordOld")->hasFocus());
    QVERIFY(p.dialogs.shown.isEmpty());
    QString stored;
    QVERIFY(PasswordStore::readPassword(p.store(), stored));
    QCOMPARE(stored, QStringLiteral("ORVALIS"));
    // Blanking any one field disables OK again.
    child<QLineEdit>(&c, "txtPasswordNew")->setText(QStringLiteral("  "));
    QVERIFY(!child<QPushButton>(&c, "cmdOK")->isEnabled());
}

void TestLogin::closingChangeBringsLoginBackEmpty()
{
    Program p;
    p.type(child<QLineEdit>(&p.login(), "txtPassword"), QStringLiteral("qualcosa"));
    p.openChange();
    p.type(child<QLineEdit>(&p.change(), "txtPasswordOld"), QStringLiteral("vecchia"));
    // Leaving the change window brings back the login with its field emptied and OK disabled, even
    // though text had been typed into it before.
    QTest::mouseClick(child<QWidget>(&p.change(), "cmdEsci"), Qt::LeftButton);
    QVERIFY(!p.change().isVisible());
    QVERIFY(p.login().isVisible());
    QVERIFY(child<QLineEdit>(&p.login(), "txtPassword")->text().isEmpty());
    QVERIFY(!child<QPushButton>(&p.login(), "cmdOK")->isEnabled());
    // Opened again, the change screen starts empty.
    p.openChange();
    QVERIFY(child<QLineEdit>(&p.change(), "txtPasswordOld")->text().isEmpty());
    QVERIFY(p.dialogs.shown.isEmpty());
}

QTEST_MAIN(TestLogin)
#include "tst_login.moc"
