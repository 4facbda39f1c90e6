// The clock-in login driven as an employee would: keys, lookup (off the
// window's thread), the entry it opens, the show/hide link, help, closing, and
// a day-long run of operations.
#include "AttendanceFixture.h"
#include "Controls.h"

#include "archives/AttendanceRecord.h"
#include "archives/PasswordStore.h"
#include "archives/RecordFile.h"
#include "archives/TerminalGuard.h"
#include "attendance/Accesso.h"
#include "attendance/Rilevazioni.h"
#include "platform/Background.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Help.h"
#include "platform/ModalRunner.h"
#include "platform/WidgetKit.h"
#include "shell/Forms.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>

#include <fcntl.h>
#include <memory>
#include <unistd.h>

using namespace orv;

namespace {

// Dialog texts that the tests compare word for word with what ScriptedDialogs records.
const QString WrongLength = QStringLiteral("Attenzione: la password di accesso deve essere costituita da 14 cifre.");
const QString NoMatch = QStringLiteral("Attenzione: la password inserita non corrisponde a nessun dipendente "
                                       "in archivio. Si prega di riprovare.");
const QString CloseText = QStringLiteral("Attenzione: chiudendo questa schermata di lavoro, l'applicazione sarà "
                                         "terminata.\r\n\r\nSi conferma la chiusura del programma?");
const QString Saved = QStringLiteral("L'operazione corrente è stata inserita in archivio.");

// Fourteen digits, the length the login field accepts; the right password on most cards in these
// tests.
const QString Pw = QStringLiteral("20250101120000");
const QString Archive = QLatin1String(EmployeeArchive::FileName);

// Counts the entries under /proc/self/fd, one for each descriptor this process has open.
int openDescriptors()
{
    return int(
        QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::NoDotAndDotDot | QDir::System | QDir::AllEntries).size());
}

// Reads one field of one record from raw file bytes. The record starts at record times
// AttendanceRecord::Size, and the field is a length byte at its offset followed by that many
// bytes. A stored "Rossi" is the byte 5 then the five letters, and an empty note comes back empty.
QByteArray field(const QByteArray& file, int record, Att::Field f)
{
    const QByteArray r = file.mid(record * AttendanceRecord::Size, AttendanceRecord::Size);
    const FieldDef& d = AttendanceView::def(f);
    return r.mid(d.offset + 1, static_cast<unsigned char>(r[d.offset]));
}

// Another workstation writing the archive: a lookup waits for its lock until
// the test lets go, however long the checks in between take.
class ArchiveHeldElsewhere {
public:
    // Opens a descriptor of its own and raises the lock wait to 60000 ms, so a lookup started
    // meanwhile keeps waiting rather than giving up.
    explicit ArchiveHeldElsewhere(const QString& path) : fd_(::open(QFile::encodeName(path).constData(), O_RDWR))
    {
        orv::RecordFile::setLockTimeoutMs(60000);
        // A zeroed flock, with l_start and l_len of 0, covers the whole file.
        struct flock fl {};
        fl.l_type = F_WRLCK;
        fl.l_whence = SEEK_SET;
        // F_OFD_SETLK does not wait: if the lock cannot be taken at once, held() reads false,
        // which the tests verify before going on.
        held_ = fd_ >= 0 && ::fcntl(fd_, F_OFD_SETLK, &fl) == 0; // its own open file: it locks out this process too
    }
    ~ArchiveHeldElsewhere()
    {
        release();
        // Puts the wait back to 5000 ms for the tests that follow.
        orv::RecordFile::setLockTimeoutMs(5000);
    }
    bool held() const { return held_; }
    void release()
    {
        if (fd_ >= 0)
            ::close(fd_); // and the lock goes with it
        // After this, a second release or the destructor closes nothing.
        fd_ = -1;
        held_ = false;
    }

private:
    // -1 when open failed or after release.
    int fd_;
    bool held_ = false;
};

// A script for the entry screen: pick an activity, an operation and a note, then save.
ScriptedModalRunner::Script saving(int activity, int operazione = 0, const QString& note = {})
{
    // Captures its arguments by value, so the script still holds them when the runner calls it
    // later. A failed QVERIFY records the failure and returns from the lambda alone.
    return [=](QDialog* d) {
        auto* e = qobject_cast<TfrmRilevazioni*>(d);
        QVERIFY(e);
        // Indexes follow the order of the list; with the activities that init writes, 1 is
        // "Consegne a domicilio".
        child<QComboBox>(e, "lstRecords")->setCurrentIndex(activity);
        child<QComboBox>(e, "cboOperazione")->setCurrentIndex(operazione);
        child<QLineEdit>(e, "txtNote")->setText(note);
        child<QPushButton>(e, "btnSalva")->click();
    };
}

} // namespace

// init gives each test a fresh folder, dialog recorder and clock. open builds the login window
// over them, and accedi waits for the background lookup that a press starts.
class TestAccesso : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void texts();
    void keys_data();
    void keys();
    void pastedTextKeepsDigits();
    void enterMovesToAccediUntilThePasswordIsWhole();
    void wrongLengthRefusedBeforeTheArchive();
    void missingArchiveIsCreatedEmptyAndMatchesNobody();
    void lookup_data();
    void lookup();
    void unreadableArchiveEndsSilently();
    void aSecondPressDuringTheLookupStartsNothing();
    void annullaDuringTheLookupKeepsThePassword();
    void entryAndExitOfOneDay();
    void cancelLeavesNoFile();
    void showHidePassword();
    void showEmptiesTheScreen();
    void help();
    void closing();
    void terminalClosingAsksTheAdministrator_data();
    void terminalClosingAsksTheAdministrator();
    void thousandOperationsLeakNoDescriptor();
    void wrongPasswordsLock_data();
    void wrongPasswordsLock();

private:
    void open();
    void typePassword(const QString& text);
    void accedi();

    std::unique_ptr<orvtest::AttendanceFolder> folder_;
    std::unique_ptr<ScriptedDialogs> dialogs_;
    std::unique_ptr<FixedClock> clock_;
    std::unique_ptr<Forms> forms_;
    // Owned by forms_, so it goes away whenever forms_ is reset.
    TfrmAccesso* acc_ = nullptr;
};

void TestAccesso::init()
{
    folder_ = std::make_unique<orvtest::AttendanceFolder>();
    // Two activities: index 0 is "Magazzino" and index 1 is "Consegne a domicilio".
    folder_->writeActivities("Magazzino\nConsegne a domicilio\n");
    dialogs_ = std::make_unique<ScriptedDialogs>();
    // The clock stands still at 08:05:09 until a test moves it, which is why the first saved
    // operation shows that time.
    clock_ = std::make_unique<FixedClock>(Clock::rome(QDate(2025, 3, 7), QTime(8, 5, 9)));
}

void TestAccesso::cleanup()
{
    {
        // A lookup that a failed check left running ends here, its entry
        // screen closed at once instead of waiting in a real modal loop.
        ScriptedModalRunner closeAll;
        QVERIFY(backgroundSettled());
    }
    // Tests that shorten the progress box's delay get the 1000 ms back here.
    setProgressDelayMs(1000);
    // Freed in the reverse of the order they were made: the windows in forms_ first, the folder
    // last.
    forms_.reset();
    acc_ = nullptr;
    clock_.reset();
    dialogs_.reset();
    folder_.reset();
}

void TestAccesso::open()
{
    forms_ = std::make_unique<Forms>();
    acc_ = forms_->own(Form::Accesso, new TfrmAccesso(*forms_));
    forms_->frmAccesso = acc_;
    acc_->show();
    QApplication::setActiveWindow(acc_);
    // QTest keys go to the focus of the active window, so the test waits until this one is active.
    QVERIFY(QTest::qWaitForWindowActive(acc_));
}

void TestAccesso::typePassword(const QString& text)
{
    // Focus goes to the field first, so the keys land there wherever an earlier step left the
    // focus.
    child<QLineEdit>(acc_, "txtPassword")->setFocus();
    QTest::keyClicks(child<QLineEdit>(acc_, "txtPassword"), text);
}

// Presses "Accedi" and waits for the lookup to come back.
void TestAccesso::accedi()
{
    // click() presses the button directly. backgroundSettled then waits for any lookup the press
    // started, and the test fails if it reports false.
    child<QPushButton>(acc_, "btnAccedi")->click();
    QVERIFY(backgroundSettled());
}

void TestAccesso::texts()
{
    open();
    QCOMPARE(acc_->windowTitle(), u" Orvalis - Registrazione Ingressi e Uscite"_qs);
    QVERIFY(acc_->windowState() & Qt::WindowMaximized);
    QCOMPARE(child<QLineEdit>(acc_, "txtPassword")->echoMode(), QLineEdit::Password);
    QCOMPARE(child<QLineEdit>(acc_, "txtPassword")->maxLength(), 14);
    const QList<QPair<QString, QString>> expected = {
        {u"intRiquadroPW"_qs, u"Inserire la Password e premere il pulsante Accedi:"_qs},
        {u"lblInfo"_qs, u"Si ricorda che la Password è costituita da 14 caratteri numerici."_qs},
        {u"lnkWeb"_qs, u"Mostra / Nascondi Password"_qs},
        {u"lblInfo01"_qs, u"ATTENZIONE: L'autenticazione del dipendente tramite Password attesta l'effettuazione e "
                          "la durata della prestazione lavorativa, idonea a produrre"_qs},
        {u"lblInfo02"_qs, u"effetti giuridici per quanto riguarda la retribuzione, il controllo dell'attività e "
                          "della regolarità dell'ufficio. La falsa attestazione di presenza comporta"_qs},
        {u"lblInfo03"_qs, u"l'avvio di un procedimento disciplinare a carico del lavoratore."_qs},
        {u"lblInfo04"_qs, u"In caso di malfunzionamento del terminale, il dipendente è tenuto ad avvertire "
                          "immediatamente l'amministratore del sistema di rilevazione presenze."_qs},
    };
    // Each label must exist, read exactly so, and be visible.
    for (const auto& [name, text] : expected) {
        auto* l = acc_->findChild<QLabel*>(name);
        QVERIFY2(l, qPrintable(name));
        QCOMPARE(l->text(), text);
        QVERIFY(l->isVisible());
    }
    QCOMPARE(child<QPushButton>(acc_, "btnAccedi")->text(), u"Accedi"_qs);
    QVERIFY(acc_->findChild<QWidget*>(u"imgGuida"_qs));
    QVERIFY(acc_->findChild<QWidget*>(u"cmdWeb"_qs));
}

void TestAccesso::keys_data()
{
    QTest::addColumn<QStringList>("typed"); // text, or a key in braces
    QTest::addColumn<QString>("expected");

    // clang-format off
    QTest::newRow("digits") << QStringList{u"0123456789"_qs} << u"0123456789"_qs;
    // Only digits survive; letters, blanks, punctuation and the accented key are dropped, leaving
    // 1234.
    QTest::newRow("letters, blanks and punctuation")
        << QStringList{u"1a2 B3.,-/+4"_qs, u"{à}"_qs} << u"1234"_qs;
    QTest::newRow("backspace") << QStringList{u"1234"_qs, u"{Backspace}"_qs} << u"123"_qs;
    // After 1234, two steps left put the cursor before the 3, and Delete removes it: 124.
    QTest::newRow("left and delete") << QStringList{u"1234"_qs, u"{Left}"_qs, u"{Left}"_qs, u"{Delete}"_qs}
                                     << u"124"_qs;
    // Left puts the cursor between 1 and 4, 23 goes in there, Right passes the 4, and 5 ends the
    // text: 12345.
    QTest::newRow("left, right and insert")
        << QStringList{u"14"_qs, u"{Left}"_qs, u"23"_qs, u"{Right}"_qs, u"5"_qs} << u"12345"_qs;
    // Home puts the cursor before 12 and Up moves nothing, so the 3 lands first: 312.
    QTest::newRow("home moves to the start, up does nothing")
        << QStringList{u"12"_qs, u"{Home}"_qs, u"{Up}"_qs, u"3"_qs} << u"312"_qs;
    // Sixteen digits are typed; the 14-character limit keeps the first fourteen.
    QTest::newRow("at most 14") << QStringList{u"2025010112000099"_qs} << u"20250101120000"_qs;
    // clang-format on
}

void TestAccesso::keys()
{
    QFETCH(QStringList, typed);
    open();
    acc_->cmdWebClick(); // readable, so the test reads what is typed the same way
    child<QLineEdit>(acc_, "txtPassword")->setFocus();
    // Braced words in the data become single key presses, and anything else is typed as text.
    const QMap<QString, Qt::Key> named = {{u"{Backspace}"_qs, Qt::Key_Backspace}, {u"{Delete}"_qs, Qt::Key_Delete},
                                          {u"{Left}"_qs, Qt::Key_Left},           {u"{Right}"_qs, Qt::Key_Right},
                                          {u"{Home}"_qs, Qt::Key_Home},           {u"{Up}"_qs, Qt::Key_Up}};
    for (const QString& t : typed) {
        if (named.contains(t)) {
            QTest::keyClick(child<QLineEdit>(acc_, "txtPassword"), named[t]);
        } else if (t == u"{à}"_qs) { // an accented letter, as an Italian keyboard sends it
            // One KeyPress carrying both the key code and its text, with no release after it.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Agrave, Qt::NoModifier, u"à"_qs);
            QApplication::sendEvent(child<QLineEdit>(acc_, "txtPassword"), &press);
        } else {
            QTest::keyClicks(child<QLineEdit>(acc_, "txtPassword"), t);
        }
    }
    QTEST(child<QLineEdit>(acc_, "txtPassword")->text(), "expected");
    // No key, however wrong, brings up a dialog.
    QVERIFY(dialogs_->shown.isEmpty());
}

void TestAccesso::pastedTextKeepsDigits()
{
    open();
    QApplication::clipboard()->setText(u"2025 01-0a1"_qs);
    // The test needs a clipboard that gives the text back as it was set.
    if (QApplication::clipboard()->text() != u"2025 01-0a1"_qs)
        QSKIP("no clipboard on this platform");
    child<QLineEdit>(acc_, "txtPassword")->setFocus();
    child<QLineEdit>(acc_, "txtPassword")->paste();
    // Digits are kept in order and the rest dropped: 2025, 01, 0 and 1 give 20250101.
    QCOMPARE(child<QLineEdit>(acc_, "txtPassword")->text(), u"20250101"_qs);
}

void TestAccesso::enterMovesToAccediUntilThePasswordIsWhole()
{
    open();
    // Thirteen digits, one short of a whole password.
    typePassword(Pw.left(13));
    // Enter in the field with fewer than 14 digits only moves the focus to Accedi, with no message
    // and no lookup.
    QTest::keyClick(child<QLineEdit>(acc_, "txtPassword"), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), child<QPushButton>(acc_, "btnAccedi"));
    QVERIFY(dialogs_->shown.isEmpty());
    QVERIFY(!QFile::exists(folder_->file(Archive))); // nothing looked up yet
    QCOMPARE(child<QLineEdit>(acc_, "txtPassword")->text(), Pw.left(13));

    // Enter on the button presses it.
    QTest::keyClick(child<QPushButton>(acc_, "btnAccedi"), Qt::Key_Return);
    QCOMPARE(dialogs_->texts(), QStringList{WrongLength});

    // The whole password and Enter, as a badge reader types them: looked up at once.
    dialogs_->clear();
    // The fourteenth digit; typePassword gives the field its focus back first.
    typePassword(Pw.right(1));
    QTest::keyClick(child<QLineEdit>(acc_, "txtPassword"), Qt::Key_Return);
    QVERIFY(backgroundSettled());
    // No cards were written, so the lookup finds nobody.
    QCOMPARE(dialogs_->texts(), QStringList{NoMatch});
}

void TestAccesso::wrongLengthRefusedBeforeTheArchive()
{
    open();
    typePassword(Pw.left(13));
    child<QPushButton>(acc_, "btnAccedi")->click();
    // Zero right after the click: the length is checked before any background lookup starts, so
    // the archive is not even created.
    QCOMPARE(backgroundTasksRunning(), 0);
    QCOMPARE(dialogs_->texts(), QStringList{WrongLength});
    QCOMPARE(dialogs_->shown[0].kind, DialogKind::Warning);
    QVERIFY(!QFile::exists(folder_->file(Archive)));
    QCOMPARE(child<QLineEdit>(acc_, "txtPassword")->text(), Pw.left(13)); // the typed text stays
    QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(acc_, "txtPassword"));
}

void TestAccesso::missingArchiveIsCreatedEmptyAndMatchesNobody()
{
    // A runner with no script, which records the modal windows it opens; none is expected.
    ScriptedModalRunner runner;
    open();
    typePassword(Pw);
    accedi();
    QCOMPARE(dialogs_->texts(), QStringList{NoMatch});
    QCOMPARE(dialogs_->shown[0].kind, DialogKind::Warning);
    // The lookup leaves an archive file of zero bytes behind.
    QVERIFY(QFile::exists(folder_->file(Archive)));
    QCOMPARE(QFileInfo(folder_->file(Archive)).size(), 0);
    QVERIFY(runner.classNames.isEmpty());
    // After a failed match the field is emptied for the next try, unlike the wrong-length case,
    // which keeps the text.
    QCOMPARE(child<QLineEdit>(acc_, "txtPassword")->text(), QString());
    QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(acc_, "txtPassword"));
}

void TestAccesso::lookup_data()
{
    using orvtest::CardSpec;
    QTest::addColumn<QList<CardSpec>>("cards");
    QTest::addColumn<QStringList>("shown"); // the entry's six labels; empty: no match

    // The password of the cards that must not be matched.
    const QString other = u"20240101120000"_qs;
    // clang-format off
    QTest::newRow("one card") << QList<CardSpec>{{u"Bianchi"_qs, u"Anna"_qs, u"BNCNNA80A41H501U"_qs, other},
                                                 {u"Rossi"_qs, u"Mario"_qs, u"RSSMRA80A01H501U"_qs, Pw}}
                              << QStringList{u"Rossi"_qs,       u"Mario"_qs,      u"RSSMRA80A01H501U"_qs,
                                             u"333 1234567"_qs, u"01/02/2020"_qs, u"31/12/2027"_qs};
    // Rossi and Bianchi share Pw, and the entry screen shows Bianchi, the card written after.
    QTest::newRow("two cards, one password: the later")
        << QList<CardSpec>{{u"Rossi"_qs, u"Mario"_qs, u"RSSMRA80A01H501U"_qs, Pw},
                           {u"Verdi"_qs, u"Luca"_qs, u"VRDLCU80A01H501U"_qs, other},
                           {u"Bianchi"_qs, u"Anna"_qs, u"BNCNNA80A41H501U"_qs, Pw}}
        << QStringList{u"Bianchi"_qs,     u"Anna"_qs,       u"BNCNNA80A41H501U"_qs,
                       u"333 1234567"_qs, u"01/02/2020"_qs, u"31/12/2027"_qs};
    // A surname of blanks alone matches nobody, even with the right password.
    QTest::newRow("blank surname") << QList<CardSpec>{{u"   "_qs, u"Mario"_qs, u"RSSMRA80A01H501U"_qs, Pw}}
                                   << QStringList{};
    QTest::newRow("nobody has it") << QList<CardSpec>{{u"Rossi"_qs, u"Mario"_qs, u"RSSMRA80A01H501U"_qs,
                                                       other}}
                                   << QStringList{};
    // clang-format on
}

void TestAccesso::lookup()
{
    QFETCH(QList<orvtest::CardSpec>, cards);
    QFETCH(QStringList, shown);
    folder_->writeCards(cards);

    QStringList seen;
    QStringList hiddenDuring;
    // Runs while the entry screen is modal. It records the entry's six labels and two labels of
    // the login window, then returns without pressing anything.
    ScriptedModalRunner runner([&](QDialog* d) {
        auto* e = qobject_cast<TfrmRilevazioni*>(d);
        QVERIFY(e);
        seen = {child<QLabel>(e, "lblCognome")->text(),    child<QLabel>(e, "lblNome")->text(),
                child<QLabel>(e, "lblCodFisc")->text(),    child<QLabel>(e, "lblRecapito")->text(),
                child<QLabel>(e, "lblAssunzione")->text(), child<QLabel>(e, "lblScadenza")->text()};
        hiddenDuring = {child<QLabel>(acc_, "lblCognome")->text(), child<QLabel>(acc_, "lblCodFisc")->text()};
    });
    open();
    typePassword(Pw);
    child<QPushButton>(acc_, "btnAccedi")->setFocus(); // Enter in the field leads here
    accedi();

    if (shown.isEmpty()) {
        QCOMPARE(dialogs_->texts(), QStringList{NoMatch});
        QVERIFY(runner.classNames.isEmpty());
    } else {
        QCOMPARE(runner.classNames, QStringList{u"orv::TfrmRilevazioni"_qs});
        QCOMPARE(seen, shown);
        // While the entry screen is up, the login window itself shows the surname and fiscal code
        // of the card found.
        QCOMPARE(hiddenDuring, (QStringList{shown[0], shown[2]}));
        QVERIFY(dialogs_->shown.isEmpty()); // cancelled by the runner: nothing said, nothing written
        QVERIFY(folder_->attendanceFiles().isEmpty());
        QVERIFY(acc_->findChildren<TfrmRilevazioni*>().isEmpty()); // discarded
    }
    // Either way, once the lookup is over the field and labels are empty again.
    QCOMPARE(child<QLineEdit>(acc_, "txtPassword")->text(), QString());
    QCOMPARE(child<QLabel>(acc_, "lblCognome")->text(), QString());
    QCOMPARE(child<QLabel>(acc_, "lblScadenza")->text(), QString());
    // The next employee types straight into the field once the window is active again.
    QCOMPARE(acc_->focusWidget(), child<QLineEdit>(acc_, "txtPassword"));
    QApplication::setActiveWindow(acc_);
    QTRY_COMPARE(QApplication::focusWidget(), child<QLineEdit>(acc_, "txtPassword"));
    // Typing into whatever has focus shows that the field takes the next password.
    QTest::keyClicks(QApplication::focusWidget(), u"2"_qs);
    QCOMPARE(child<QLineEdit>(acc_, "txtPassword")->text(), u"2"_qs);
}

void TestAccesso::unreadableArchiveEndsSilently()
{
    // A directory named like the archive cannot be read as a file, so the lookup fails to read it.
    QVERIFY(QDir(folder_->path()).mkdir(Archive));
    ScriptedModalRunner runner;
    open();
    typePassword(Pw);
    child<QPushButton>(acc_, "btnAccedi")->setFocus();
    accedi();
    // Nothing is said or opened, and unlike a failed match the password stays.
    QVERIFY(dialogs_->shown.isEmpty());
    QVERIFY(runner.classNames.isEmpty());
    QCOMPARE(child<QLineEdit>(acc_, "txtPassword")->text(), Pw);
    QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(acc_, "txtPassword"));
}

// While the archive is read the window keeps turning but takes no second
// press, by mouse, by Enter or by a screen reader's direct press: one lookup,
// one entry screen.
void TestAccesso::aSecondPressDuringTheLookupStartsNothing()
{
    folder_->writeCards({{u"Rossi"_qs, u"Mario"_qs, u"RSSMRA80A01H501U"_qs, Pw}});
    ScriptedModalRunner runner;
    open();
    typePassword(Pw);
    auto* accedi = child<QPushButton>(acc_, "btnAccedi");
    // The lock is taken after typing and before the press, so the lookup the click starts waits on
    // it.
    ArchiveHeldElsewhere held(folder_->file(Archive));
    QVERIFY(held.held());

    QTest::mouseClick(accedi, Qt::LeftButton);
    // One lookup runs in the background, with the wait cursor on.
    QCOMPARE(backgroundTasksRunning(), 1);
    QVERIFY(QApplication::overrideCursor());
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    QTest::mouseClick(accedi, Qt::LeftButton);
    QTest::keyClick(accedi, Qt::Key_Return);
    QTest::keyClick(child<QLineEdit>(acc_, "txtPassword"), Qt::Key_Return);
    accedi->click(); // as a screen reader presses it
    // Still one: the four later presses (mouse, Enter on the button, Enter in the field and
    // click()) started nothing.
    QCOMPARE(backgroundTasksRunning(), 1);
    QVERIFY(runner.classNames.isEmpty());
    QCOMPARE(child<QLineEdit>(acc_, "txtPassword")->text(), Pw);

    // Releasing the lock lets the one waiting lookup finish and open its single entry screen.
    held.release();
    QVERIFY(backgroundSettled());
    QCOMPARE(runner.classNames, QStringList{u"orv::TfrmRilevazioni"_qs});
    QVERIFY(dialogs_->shown.isEmpty());
    // The wait cursor is gone once the lookup ends.
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(child<QLineEdit>(acc_, "txtPassword")->text(), QString());
    QCOMPARE(acc_->focusWidget(), child<QLineEdit>(acc_, "txtPassword"));
}

// A lookup that lasts shows its box over a window that still paints;
// "Annulla" ends it like a failed read: nothing said or opened, the typed
// text kept, the field focused, and the next press looks up again.
void TestAccesso::annullaDuringTheLookupKeepsThePassword()
{
    folder_->writeCards({{u"Rossi"_qs, u"Mario"_qs, u"RSSMRA80A01H501U"_qs, Pw}});
    ScriptedModalRunner runner;
    open();
    typePassword(Pw);
    child<QPushButton>(acc_, "btnAccedi")->setFocus();
    // 20 ms instead of 1000, so the box appears while the held lock keeps the lookup waiting.
    setProgressDelayMs(20);
    {
        // The end of this block drops the lock and sets the lock wait back to 5000 ms, after
        // Annulla has been pressed.
        ArchiveHeldElsewhere held(folder_->file(Archive));
        QVERIFY(held.held());
        child<QPushButton>(acc_, "btnAccedi")->click();
        QProgressDialog* box = nullptr;
        // The box is found by its object name and waited on until it is visible.
        QTRY_VERIFY((box = acc_->findChild<QProgressDialog*>(u"dlgAttendere"_qs)) && box->isVisible());
        QCOMPARE(box->labelText(), u"Ricerca del dipendente in corso..."_qs);
        auto* annulla = box->findChild<QPushButton*>();
        QVERIFY(annulla);
        QCOMPARE(annulla->text(), u"Annulla"_qs);
        QTest::mouseClick(annulla, Qt::LeftButton);
    }
    QVERIFY(backgroundSettled());
    QVERIFY(runner.classNames.isEmpty());
    QVERIFY(dialogs_->shown.isEmpty());
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(child<QLineEdit>(acc_, "txtPassword")->text(), Pw);
    QCOMPARE(acc_->focusWidget(), child<QLineEdit>(acc_, "txtPassword"));

    // Back to the usual delay. With the lock gone, the next press opens the entry screen.
    setProgressDelayMs(1000);
    accedi();
    QCOMPARE(runner.classNames, QStringList{u"orv::TfrmRilevazioni"_qs});
}

void TestAccesso::entryAndExitOfOneDay()
{
    folder_->writeCards({{u"Rossi"_qs, u"Mario"_qs, u"RSSMRA80A01H501U"_qs, Pw}});
    // First save: activity 1 ("Consegne a domicilio"), operation 0 and a note, at the clock's
    // 08:05:09.
    ScriptedModalRunner runner(saving(1, 0, u"Furgone 2"_qs));
    open();
    acc_->lnkWebClick(); // readable from now on

    typePassword(Pw);
    accedi();
    // Moved to 17:30:00 for the second save, the time the second record shows.
    clock_->set(Clock::rome(QDate(2025, 3, 7), QTime(17, 30, 0)));
    // Second save: activity 0 ("Magazzino"), operation 1 and no note.
    runner.script = saving(0, 1);
    typePassword(Pw);
    child<QPushButton>(acc_, "btnAccedi")->setFocus();
    accedi();

    QCOMPARE(dialogs_->texts(), (QStringList{Saved, Saved}));
    QCOMPARE(runner.classNames.size(), 2);
    // Operations are stored in a file named by fiscal code and year: RSSMRA80A01H501U_2025.rpd
    // here.
    const QByteArray file = folder_->read(u"RSSMRA80A01H501U_2025.rpd"_qs);
    // Two saved operations, 316 bytes each.
    QCOMPARE(file.size(), 2 * 316);
    QCOMPARE(field(file, 0, Att::Cognome), QByteArray("Rossi"));
    QCOMPARE(field(file, 0, Att::Operazione), QByteArray("INGRESSO"));
    QCOMPARE(field(file, 0, Att::Attivita), QByteArray("Consegne a domicilio"));
    QCOMPARE(field(file, 0, Att::Note), QByteArray("Furgone 2"));
    QCOMPARE(field(file, 0, Att::Ore), QByteArray("08:05:09"));
    QCOMPARE(field(file, 1, Att::Operazione), QByteArray("USCITA"));
    // The script never sets Mensa, yet the exit record holds No.
    QCOMPARE(field(file, 1, Att::Mensa), QByteArray("No"));
    QCOMPARE(field(file, 1, Att::Note), QByteArray());
    QCOMPARE(field(file, 1, Att::Ore), QByteArray("17:30:00"));

    // Ready for the next employee, the readable state kept.
    QCOMPARE(child<QLineEdit>(acc_, "txtPassword")->text(), QString());
    QCOMPARE(child<QLabel>(acc_, "lblCognome")->text(), QString());
    QCOMPARE(child<QLineEdit>(acc_, "txtPassword")->echoMode(), QLineEdit::Normal);
    QCOMPARE(acc_->focusWidget(), child<QLineEdit>(acc_, "txtPassword"));
}

void TestAccesso::cancelLeavesNoFile()
{
    folder_->writeCards({{u"Rossi"_qs, u"Mario"_qs, u"RSSMRA80A01H501U"_qs, Pw}});
    // Chooses an activity and then presses Annulla; the choice alone writes nothing.
    ScriptedModalRunner runner([](QDialog* d) {
        auto* e = qobject_cast<TfrmRilevazioni*>(d);
        child<QComboBox>(e, "lstRecords")->setCurrentIndex(0);
        child<QPushButton>(e, "btnAnnulla")->click();
    });
    open();
    typePassword(Pw);
    accedi();
    QCOMPARE(runner.classNames.size(), 1);
    QVERIFY(dialogs_->shown.isEmpty());
    QVERIFY(folder_->attendanceFiles().isEmpty());
    QCOMPARE(child<QLineEdit>(acc_, "txtPassword")->text(), QString());
    // The show/hide state was never changed here, so the field is still masked.
    QCOMPARE(child<QLineEdit>(acc_, "txtPassword")->echoMode(), QLineEdit::Password);
}

void TestAccesso::showHidePassword()
{
    open();
    // color() reports how the link looks: Pressed while the mouse is down, Rest otherwise.
    auto* link = child<LinkLabel>(acc_, "lnkWeb");
    QCOMPARE(link->color(), LinkLabel::Rest);

    QTest::mousePress(link, Qt::LeftButton);
    QCOMPARE(link->color(), LinkLabel::Pressed);
    QTest::mouseRelease(link, Qt::LeftButton);
    QCOMPARE(link->color(), LinkLabel::Rest);
    // The release is what toggles the field to readable.
    QCOMPARE(child<QLineEdit>(acc_, "txtPassword")->echoMode(), QLineEdit::Normal);

    // The icon beside the link presses the link too and toggles the field back.
    auto* icon = child<ClickableImage>(acc_, "cmdWeb");
    QTest::mousePress(icon, Qt::LeftButton);
    QCOMPARE(link->color(), LinkLabel::Pressed);
    QTest::mouseRelease(icon, Qt::LeftButton);
    QCOMPARE(link->color(), LinkLabel::Rest);
    QCOMPARE(child<QLineEdit>(acc_, "txtPassword")->echoMode(), QLineEdit::Password);
}

void TestAccesso::showEmptiesTheScreen()
{
    open();
    typePassword(u"123"_qs);
    // Typed text and a filled label, then the window is hidden and shown again.
    child<QLabel>(acc_, "lblCognome")->setText(u"Rossi"_qs);
    acc_->hide();
    acc_->show();
    // Showing the window empties both.
    QCOMPARE(child<QLineEdit>(acc_, "txtPassword")->text(), QString());
    QCOMPARE(child<QLabel>(acc_, "lblCognome")->text(), QString());
}

void TestAccesso::help()
{
    // RecordingHelp notes each topic asked for and the widget that owns the help.
    RecordingHelp help;
    open();
    QTest::mouseClick(child<ClickableImage>(acc_, "imgGuida"), Qt::LeftButton);
    QCOMPARE(help.topics, QList<HelpTopic>{HelpTopic::Accesso});
    QCOMPARE(help.owners, QList<QWidget*>{acc_});
}

void TestAccesso::closing()
{
    open();
    typePassword(u"2025"_qs);
    acc_->cmdWebClick();

    // The confirmation is answered No: close() returns false, and the window stays with its text
    // and readable state.
    dialogs_->answers = {false};
    QVERIFY(!acc_->close());
    QCOMPARE(dialogs_->texts(), QStringList{CloseText});
    QCOMPARE(dialogs_->shown[0].kind, DialogKind::Confirmation);
    QVERIFY(acc_->isVisible());
    QVERIFY(!forms_->terminated());
    QCOMPARE(child<QLineEdit>(acc_, "txtPassword")->text(), u"2025"_qs);
    QCOMPARE(child<QLineEdit>(acc_, "txtPassword")->echoMode(), QLineEdit::Normal);

    // Answered Yes: the window closes and Forms reports the program as terminated.
    dialogs_->answers = {true};
    QVERIFY(acc_->close());
    QVERIFY(forms_->terminated());
}

void TestAccesso::terminalClosingAsksTheAdministrator_data()
{
    QTest::addColumn<QString>("typed"); // in the closing window; empty: "Annulla"
    QTest::addColumn<bool>("closes");
    QTest::addColumn<QStringList>("said");
    // The store holds SEGRETA, so the match ignores blanks around the password and letter case.
    QTest::newRow("the administrator's password") << u" Segreta "_qs << true << QStringList{};
    QTest::newRow("a wrong one") << u"segreto"_qs << false << QStringList{u"Attenzione: password errata."_qs};
    // Empty means the script presses Annulla.
    QTest::newRow("Annulla") << QString() << false << QStringList{};
}

void TestAccesso::terminalClosingAsksTheAdministrator()
{
    QFETCH(QString, typed);
    QFETCH(bool, closes);
    // The administrator's password goes into the store file in the program folder.
    QVERIFY(PasswordStore::writePassword(folder_->file(QString::fromLatin1(PasswordStore::FileName)), u"SEGRETA"_qs));
    ScriptedModalRunner runner([&](QDialog* d) {
        QCOMPARE(d->windowTitle(), u" Chiusura del terminale"_qs);
        if (typed.isEmpty()) {
            child<QPushButton>(d, "cmdAnnulla")->click();
            return;
        }
        QTest::keyClicks(child<QLineEdit>(d, "txtPassword"), typed);
        QTest::keyClick(child<QLineEdit>(d, "txtPassword"), Qt::Key_Return);
    });
    open();
    // As a terminal, closing asks for the administrator's password in TfrmChiusura instead of the
    // Yes/No question.
    acc_->setTerminal(true);
    QCOMPARE(acc_->close(), closes);
    QCOMPARE(forms_->terminated(), closes);
    QCOMPARE(runner.classNames, QStringList{u"orv::TfrmChiusura"_qs});
    QTEST(dialogs_->texts(), "said"); // never the Yes/No of the employees' screen
}

void TestAccesso::thousandOperationsLeakNoDescriptor()
{
    // Rossi holds Pw and Bianchi the other password, so even n clocks in Rossi and odd n clocks in
    // Bianchi.
    folder_->writeCards({{u"Rossi"_qs, u"Mario"_qs, u"RSSMRA80A01H501U"_qs, Pw},
                         {u"Bianchi"_qs, u"Anna"_qs, u"BNCNNA80A41H501U"_qs, u"20240101120000"_qs}});
    int n = 0;
    ScriptedModalRunner runner([&](QDialog* d) {
        auto* e = static_cast<TfrmRilevazioni*>(d);
        child<QComboBox>(e, "lstRecords")->setCurrentIndex(n % 2);
        child<QComboBox>(e, "cboOperazione")->setCurrentIndex(n % 2);
        // Operations n = 9, 19, ..., 999 are cancelled. All of them are odd, so each cancelled one
        // is Bianchi's.
        if (n % 10 == 9)
            child<QPushButton>(e, "btnAnnulla")->click();
        else
            child<QPushButton>(e, "btnSalva")->click();
    });
    open();
    auto operation = [&] {
        typePassword(n % 2 ? u"20240101120000"_qs : Pw);
        accedi();
        ++n;
        clock_->advanceSecs(3 * 60); // an identical operation within two minutes is asked about
    };
    operation(); // first use: fonts, pictures and the like are loaded once
    // The first operation's confirmation is dropped, so only the operations that follow are
    // counted.
    dialogs_->clear();
    // Counted after the first operation, so loading done once is not taken for a leak.
    const int before = openDescriptors();
    // n runs from 1 to 1000 here: 1000 more operations, 1001 in all.
    while (n < 1001)
        operation();
    // Not one more than before; one the toolkit or a sanitizer closes meanwhile is no leak.
    const int after = openDescriptors();
    QVERIFY2(after <= before, qPrintable(QStringLiteral("%1 descriptors before, %2 after").arg(before).arg(after)));
    QCOMPARE(runner.classNames.size(), 1001);
    // Of n = 1 to 1000, the hundred with n % 10 == 9 were cancelled, so 1000 - 100 = 900
    // confirmations.
    QCOMPARE(dialogs_->shown.size(), 900); // a confirmation for every saved operation
    // No dialog is left behind as a child of the login window.
    QVERIFY(acc_->findChildren<QDialog*>().isEmpty());
    const qint64 saved = QFileInfo(folder_->file(u"RSSMRA80A01H501U_2025.rpd"_qs)).size() +
                         QFileInfo(folder_->file(u"BNCNNA80A41H501U_2025.rpd"_qs)).size();
    // The first save plus those 900, each 316 bytes, spread across the two files.
    QCOMPARE(saved, qint64(1 + 900) * 316);
}

void TestAccesso::wrongPasswordsLock_data()
{
    QTest::addColumn<int>("wrong");
    QTest::addColumn<bool>("restart"); // the program closed and opened again before the last one
    QTest::addColumn<bool>("blocked"); // the count's file cannot be written
    QTest::addColumn<bool>("locked");
    // Four wrong passwords do not lock; the fifth does.
    QTest::newRow("4 wrong") << 4 << false << false << false;
    QTest::newRow("5 wrong") << 5 << false << false << true;
    // The count outlives closing and reopening the window, so the fifth wrong password still
    // locks.
    QTest::newRow("5 wrong, a restart before the 5th") << 5 << true << false << true;
    // Told, and counted in memory for the rest of the run: the lock still holds.
    QTest::newRow("5 wrong, the count cannot be kept") << 5 << false << true << true;
}

void TestAccesso::wrongPasswordsLock()
{
    QFETCH(int, wrong);
    QFETCH(bool, restart);
    QFETCH(bool, blocked);
    QFETCH(bool, locked);
    folder_->writeCards({{u"Rossi"_qs, u"Mario"_qs, u"RSSMRA80A01H501U"_qs, Pw}});
    // The guard for the Accesso terminal of this folder. statePath names where the count is kept,
    // and load reads it back.
    const TerminalGuard guard(folder_->path(), u"Accesso"_qs);
    if (blocked)
        QVERIFY(QDir().mkdir(guard.statePath()));
    ScriptedModalRunner runner;
    open();
    for (int i = 0; i < wrong; ++i) {
        // The reopening comes just before the last wrong password.
        if (restart && i == wrong - 1) {
            forms_.reset();
            open();
        }
        typePassword(u"20000101000000"_qs);
        accedi();
        // Five seconds between tries on the fixed clock.
        clock_->advanceSecs(5);
    }
    const QString unsaved = u"Attenzione: il conteggio delle password errate di questo terminale non può essere "
                            u"registrato.\n\r\n\rSi prega di avvertire l'amministratore del sistema."_qs;
    // The warning about the unsaved count appears exactly when the state cannot be written.
    QCOMPARE(dialogs_->texts().contains(unsaved), blocked);
    auto* field = child<QLineEdit>(acc_, "txtPassword");
    auto* countdown = child<QLabel>(acc_, "lblBlocco");
    QCOMPARE(!field->isEnabled(), locked);
    QCOMPARE(countdown->isVisible(), locked);
    if (!locked)
        return;
    // QTRY waits until the countdown label shows 0:25 on the fixed clock.
    QTRY_COMPARE(countdown->text(), u"Troppe password errate: accesso bloccato, riprovare tra 0:25"_qs);
    QStringList log;
    // The lock is recorded once in the terminal's log.
    QVERIFY(TerminalGuard::readLog(folder_->path(), log));
    QCOMPARE(log.size(), 1);

    // Meanwhile not even the right password is looked up.
    dialogs_->clear();
    // setText goes around the disabled field, yet pressing Accedi still looks nothing up.
    field->setText(Pw);
    accedi();
    QVERIFY(runner.classNames.isEmpty());
    QVERIFY(dialogs_->shown.isEmpty());

    // Twenty-five more seconds end the lock: the field is enabled, the countdown hidden and the
    // focus back in the field.
    clock_->advanceSecs(25);
    QTRY_VERIFY(field->isEnabled());
    QVERIFY(!countdown->isVisible());
    QCOMPARE(QApplication::focusWidget(), field);
    field->setText(Pw);
    accedi();
    QCOMPARE(runner.classNames.size(), 1);
    QCOMPARE(guard.load().locks, 0); // a right password starts afresh
}

QTEST_MAIN(TestAccesso)
#include "tst_accesso.moc"
