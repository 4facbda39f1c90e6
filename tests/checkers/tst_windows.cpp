// The four checker windows driven as a user would: text in the field,
// "Controlla", and the message that follows; keys typed into the field.
#include "Accessibility.h"
#include "Controls.h"
#include "checkers/Carta.h"
#include "checkers/CodFisc.h"
#include "checkers/Iban.h"
#include "checkers/PartitaIva.h"
#include "platform/Dialogs.h"
#include "platform/ModalRunner.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

using namespace orv;

// A checker's one field, whatever its name.
static QLineEdit* fieldOf(const QWidget* checker) { return checker->findChild<QLineEdit*>(); }

namespace {

// The enumerators are used as plain ints in every data table below; make() turns them back into a
// window, and any value outside the first three falls through to the IBAN window.
enum Window { PartitaIva, CodFisc, Carta, Iban };

// Returns a fresh window owned by the caller, so each data row starts from an untouched field and
// no dialog state carries over between rows.
std::unique_ptr<CheckerWindow> make(int kind)
{
    switch (kind) {
    case PartitaIva:
        return std::make_unique<TfrmPartitaIva>();
    case CodFisc:
        return std::make_unique<TfrmCodFisc>();
    case Carta:
        return std::make_unique<TfrmCarta>();
    default:
        return std::make_unique<TfrmIban>();
    }
}

// The valid message stops right after "del Comune di ": the controlla rows append the office name
// and a full stop, or only the full stop when the number has no office, as in "IVA valid, no
// office".
const QString kIvaValid = QStringLiteral(
    "Il numero di partita IVA digitato risulta VALIDO.\n\nE' stato rilasciato dall'Ufficio IVA del Comune di ");
const QString kIvaWrong =
    QStringLiteral("Attenzione: il numero di partita IVA digitato risulta ERRATO!\n\n"
                   "Non è quindi possibile fornire informazioni relative all'Ufficio IVA che lo ha rilasciato.");
const QString kIvaLength = QStringLiteral("Attenzione: la partita IVA deve essere composta da 11 caratteri numerici.");
const QString kCfValid = QStringLiteral("Il codice fiscale digitato è VALIDO.");
const QString kCfWrong = QStringLiteral("Attenzione: il codice fiscale digitato è ERRATO.");
const QString kCfLength =
    QStringLiteral("Attenzione: il codice fiscale deve essere composto da 16 caratteri alfanumerici.");
// Shared by every wrong card number, whatever its first digit, Luhn result or length, so these
// rows tell failures apart only by their input.
const QString kCardWrong =
    QStringLiteral("Attenzione: il numero digitato risulta ERRATO!\n\n"
                   "Non è quindi possibile fornire informazioni relative al tipo di carta di credito.");
const QString kCardEmpty =
    QStringLiteral("Attenzione: immettere il numero di carta di credito prima di premere il pulsante di controllo.");
const QString kIbanValid = QStringLiteral("L'IBAN digitato è VALIDO.");
const QString kIbanWrong = QStringLiteral("Attenzione: l'IBAN digitato è ERRATO!");
const QString kIbanLength = QStringLiteral("Attenzione: l'IBAN deve essere composto da 27 caratteri alfanumerici.");

// Builds the valid-card message from the number exactly as it reached the check and the brand
// name. The "card with hyphens" row passes the number without its outer blanks, and the "card
// longer than the field" row passes all 35 characters.
QString cardValid(const QString& number, const QString& brand)
{
    return QStringLiteral("Il numero di carta di credito %1 risulta valido.\n\nLa carta di credito è del tipo %2.")
        .arg(number, brand);
}

} // namespace

// QFETCH and addColumn need DialogKind registered as a metatype before the controlla table can
// hold it.
Q_DECLARE_METATYPE(orv::DialogKind)

class TestWindows : public QObject {
    Q_OBJECT

private slots:
    void layout_data();
    void layout();
    void controlla_data();
    void controlla();
    void enterMovesToControlla_data();
    void enterMovesToControlla();
    void typedKeys_data();
    void typedKeys();
    void pastedTextReachesTheCheck_data();
    void pastedTextReachesTheCheck();
    void chiudiCloses();
    void byKeyboardAndScreenReader_data();
    void byKeyboardAndScreenReader();
};

// One row per window with the fixed layout each must show: caption, client size, the field's
// object name, its character limit and the prompt text of the title label.
void TestWindows::layout_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QSize>("client");
    QTest::addColumn<QString>("fieldName");
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<QString>("prompt");
    // clang-format off
    QTest::newRow("partita IVA") << int(PartitaIva) << " Controllo partita IVA" << QSize(480, 254)
                                 << "txtPartitaIva" << 11
                                 << "Immettere il numero di partita IVA e premere il pulsante di controllo.";
    QTest::newRow("codice fiscale") << int(CodFisc) << " Controllo codice fiscale" << QSize(478, 254)
                                    << "txtCodFisc" << 16
                                    << "Immettere il codice fiscale e premere il pulsante di controllo.";
    QTest::newRow("carta") << int(Carta) << " Controllo carta di credito" << QSize(519, 254) << "txtNumero"
                           << 30
                           << "Immettere il numero di carta di credito e premere il pulsante di controllo.";
    QTest::newRow("IBAN") << int(Iban) << " Controllo IBAN" << QSize(608, 270) << "txtIban" << 27
                          << "Immettere l'IBAN e premere il pulsante di controllo.";
    // clang-format on
}

// Equal size, minimum size and maximum size mean the window cannot be resized. The field must use
// a fixed-pitch bold font, and each named direct child must fit inside the client rectangle.
void TestWindows::layout()
{
    QFETCH(int, kind);
    QFETCH(QString, caption);
    QFETCH(QSize, client);
    QFETCH(QString, fieldName);
    QFETCH(int, maxLength);
    QFETCH(QString, prompt);
    auto w = make(kind);
    QCOMPARE(w->windowTitle(), caption);
    QCOMPARE(w->size(), client);
    QCOMPARE(w->minimumSize(), client);
    QCOMPARE(w->maximumSize(), client);
    QCOMPARE(fieldOf(w.get())->objectName(), fieldName);
    QCOMPARE(w->findChildren<QLineEdit*>().size(), 1); // the one field under test
    QCOMPARE(fieldOf(w.get())->maxLength(), maxLength);
    QVERIFY(QFontInfo(fieldOf(w.get())->font()).fixedPitch());
    QVERIFY(fieldOf(w.get())->font().bold());
    QCOMPARE(w->findChild<QLabel*>("lblTitolo")->text(), prompt);
    QCOMPARE(w->findChild<QPushButton*>("btnControlla")->text(), QString("Controlla"));
    QCOMPARE(w->findChild<QPushButton*>("btnChiudi")->text(), QString("Chiudi"));
    QVERIFY(w->findChild<QWidget*>("imgLogo"));
    // Every control lies inside the client area.
    for (QWidget* child : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // Top-level children and children with an empty object name are skipped, so only the
        // designed controls are held to the client-area rule.
        if (!child->isWindow() && !child->objectName().isEmpty())
            QVERIFY2(w->rect().contains(child->geometry()), qPrintable(child->objectName()));
    }
}

// Each row gives the text placed in the field, the kind and exact text of the one message
// expected, and whether the window stays open afterwards. A length error keeps it open, while any
// full check, valid or wrong, closes it.
void TestWindows::controlla_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("input");
    QTest::addColumn<DialogKind>("dialog");
    QTest::addColumn<QString>("text"); // empty: no dialog at all
    QTest::addColumn<bool>("staysOpen");
    const auto info = DialogKind::Information;
    const auto warn = DialogKind::Warning;

    // clang-format off
    QTest::newRow("IVA valid, Genova 1") << int(PartitaIva) << "12345670108" << info << kIvaValid + "Genova 1." << false;
    QTest::newRow("IVA valid, Bologna 2") << int(PartitaIva) << "12345671205" << info << kIvaValid + "Bologna 2." << false;
    QTest::newRow("IVA valid, no office") << int(PartitaIva) << "12345678903" << info << kIvaValid + "." << false;
    QTest::newRow("IVA wrong digit") << int(PartitaIva) << "12345670107" << warn << kIvaWrong << false;
    QTest::newRow("IVA with a letter") << int(PartitaIva) << "1234567010A" << warn << kIvaWrong << false;
    QTest::newRow("IVA empty") << int(PartitaIva) << "" << warn << kIvaLength << true;
    // The text is set whole rather than typed, so all 13 digits reach the check and the length
    // message appears; typed, the same keys would stop at 11, as typedKeys shows.
    QTest::newRow("IVA 13 digits handed over") << int(PartitaIva) << "1234567010899" << warn << kIvaLength << true;
    QTest::newRow("IVA 10 digits") << int(PartitaIva) << "1234567010" << warn << kIvaLength << true;
    // clang-format on

    QTest::newRow("CF valid") << int(CodFisc) << "AAAAAA00A00A000I" << info << kCfValid << false;
    QTest::newRow("CF zeros valid") << int(CodFisc) << "000000000000000I" << info << kCfValid << false;
    // Lower-case input is accepted as valid, so the check compares letters without regard to case.
    QTest::newRow("CF small letters") << int(CodFisc) << "aaaaaa00a00a000i" << info << kCfValid << false;
    QTest::newRow("CF wrong letter") << int(CodFisc) << "AAAAAA00A00A000J" << warn << kCfWrong << false;
    QTest::newRow("CF blank inside") << int(CodFisc) << "AAAAAA 0A00A000I" << warn << kCfWrong << false;
    QTest::newRow("CF accented") << int(CodFisc) << QString::fromUtf8("AAAAAA00A00A000È") << warn << kCfWrong << false;
    QTest::newRow("CF 15") << int(CodFisc) << "AAAAAA00A00A000" << warn << kCfLength << true;
    QTest::newRow("CF empty") << int(CodFisc) << "" << warn << kCfLength << true;

    // clang-format off
    QTest::newRow("card Visa") << int(Carta) << "4000000000000002" << info << cardValid("4000000000000002", "Visa") << false;
    QTest::newRow("card MasterCard") << int(Carta) << "5000000000000009" << info << cardValid("5000000000000009", "MasterCard") << false;
    QTest::newRow("card Discover") << int(Carta) << "6000000000000007" << info << cardValid("6000000000000007", "Discover") << false;
    QTest::newRow("card Amex") << int(Carta) << "340000000000009" << info << cardValid("340000000000009", "American Express") << false;
    QTest::newRow("card Diners") << int(Carta) << "300000000000007" << info << cardValid("300000000000007", "Diner's Club / Carte Blanche") << false;
    QTest::newRow("card JCB") << int(Carta) << "350000000000006" << info << cardValid("350000000000006", "JCB") << false;
    // The outer blanks are gone from the quoted number while the hyphens stay, so the message
    // shows the text after trimming.
    QTest::newRow("card with hyphens") << int(Carta) << " 4000-0000-0000-0002 " << info << cardValid("4000-0000-0000-0002", "Visa") << false;
    // The input has 35 characters against a field limit of 30, yet the message quotes all 35, so
    // text set this way is not cut to the field's maximum length.
    QTest::newRow("card longer than the field") << int(Carta) << "4000 0000 0000 0002 / 12-2030 / 123"
                                                << info << cardValid("4000 0000 0000 0002 / 12-2030 / 123", "Visa") << false;
    // A number with this prefix produces no message at all, and the window still closes.
    QTest::newRow("card prefix 32") << int(Carta) << "320000000000003" << info << "" << false;
    QTest::newRow("card first digit 2") << int(Carta) << "200000000000008" << warn << kCardWrong << false;
    QTest::newRow("card first digit 7") << int(Carta) << "700000000000003" << warn << kCardWrong << false;
    QTest::newRow("card fails Luhn") << int(Carta) << "4000000000000001" << warn << kCardWrong << false;
    // A single digit goes to the wrong-number message, not to the empty-field message; only empty
    // or all-blank input gets kCardEmpty.
    QTest::newRow("card single 0") << int(Carta) << "0" << warn << kCardWrong << false;
    QTest::newRow("card empty") << int(Carta) << "" << warn << kCardEmpty << true;
    QTest::newRow("card blanks") << int(Carta) << "   " << warn << kCardEmpty << true;
    // clang-format on

    QTest::newRow("IBAN valid") << int(Iban) << "IT77A0123456789000000000001" << info << kIbanValid << false;
    QTest::newRow("IBAN last digit 2") << int(Iban) << "IT77A0123456789000000000002" << warn << kIbanWrong << false;
    QTest::newRow("IBAN small letters") << int(Iban) << "it77a0123456789000000000001" << info << kIbanValid << false;
    QTest::newRow("IBAN other country") << int(Iban) << "FR1420041010050500013M02606" << info << kIbanValid << false;
    // 26 characters and one blank: 27 for the length, then tested without it.
    QTest::newRow("IBAN blank inside") << int(Iban) << "SM21 X054281110100000012345" << info << kIbanValid << false;
    QTest::newRow("IBAN slash") << int(Iban) << "IT77A0123456789/00000000001" << warn << kIbanWrong << false;
    QTest::newRow("IBAN 22") << int(Iban) << "GB82WEST12345698765432" << warn << kIbanLength << true;
    QTest::newRow("IBAN empty") << int(Iban) << "" << warn << kIbanLength << true;
}

// runModal hands the window to the scripted runner's callback, which plays the user while the
// window is open. The callback first checks that the field holds the focus on opening, moves the
// focus to "Controlla" and clicks it. It then records whether the window is still visible and
// which widget has the focus.
void TestWindows::controlla()
{
    QFETCH(int, kind);
    QFETCH(QString, input);
    QFETCH(DialogKind, dialog);
    QFETCH(QString, text);
    QFETCH(bool, staysOpen);

    ScriptedDialogs dialogs;
    auto w = make(kind);
    w->setInitialText(input); // as the card screen fills it
    bool openAfter = false;
    QWidget* focusAfter = nullptr;
    ScriptedModalRunner runner([&](QDialog* d) {
        QCOMPARE(d->focusWidget(), fieldOf(w.get()));
        child<QPushButton>(w, "btnControlla")->setFocus();
        child<QPushButton>(w, "btnControlla")->click();
        openAfter = d->isVisible();
        focusAfter = d->focusWidget();
    });
    runModal(w.get());

    // An empty expected text means the check must show nothing; otherwise exactly one message must
    // appear, with exactly this text and kind.
    if (text.isEmpty()) {
        QVERIFY(dialogs.shown.isEmpty());
    } else {
        QCOMPARE(dialogs.texts(), QStringList{text});
        QCOMPARE(dialogs.shown.first().kind, dialog);
    }
    QCOMPARE(openAfter, staysOpen);
    // When a length error keeps the window open, the focus must be back in the field so the user
    // can correct the text at once.
    if (staysOpen)
        QCOMPARE(focusAfter, fieldOf(w.get()));
}

// One valid input per window, so Enter on "Controlla" always ends with a single Information
// message and a closed window.
void TestWindows::enterMovesToControlla_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("input");
    QTest::newRow("partita IVA") << int(PartitaIva) << "12345670108";
    QTest::newRow("codice fiscale") << int(CodFisc) << "AAAAAA00A00A000I";
    QTest::newRow("carta") << int(Carta) << "4000000000000002";
    QTest::newRow("IBAN") << int(Iban) << "IT77A0123456789000000000001";
}

// Enter in the field only moves on; Enter on "Controlla" then checks.
void TestWindows::enterMovesToControlla()
{
    QFETCH(int, kind);
    QFETCH(QString, input);
    ScriptedDialogs dialogs;
    auto w = make(kind);
    // Focus and key handling need a real, active top-level window. QTRY_COMPARE waits because the
    // field may receive the focus only after activation has been processed.
    w->show();
    QApplication::setActiveWindow(w.get());
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    QTRY_COMPARE(QApplication::focusWidget(), fieldOf(w.get()));
    QTest::keyClicks(fieldOf(w.get()), input);
    QTest::keyClick(fieldOf(w.get()), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), child<QPushButton>(w, "btnControlla"));
    QVERIFY(dialogs.shown.isEmpty());
    QVERIFY(w->isVisible());
    QTest::keyClick(child<QPushButton>(w, "btnControlla"), Qt::Key_Return);
    QCOMPARE(dialogs.shown.size(), 1);
    QCOMPARE(dialogs.shown.first().kind, DialogKind::Information);
    QVERIFY(!w->isVisible());
}

// Each row types keys one by one and gives the field text that must result. For example,
// "4000-0000 ab0002" keeps only its 12 digits, "400000000002", in the card field.
void TestWindows::typedKeys_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    // clang-format off
    QTest::newRow("IVA: digits only") << int(PartitaIva) << "12a3 -4.5x" << "12345";
    QTest::newRow("IVA: at most 11") << int(PartitaIva) << "123456789012345" << "12345678901";
    QTest::newRow("card: digits only") << int(Carta) << "4000-0000 ab0002" << "400000000002";
    QTest::newRow("CF: upper-cased") << int(CodFisc) << "rssmra85t10a562s" << "RSSMRA85T10A562S";
    QTest::newRow("CF: outer blanks go") << int(CodFisc) << "  abc " << "ABC";
    QTest::newRow("IBAN: upper-cased") << int(Iban) << " it77a01 " << "IT77A01";
    // clang-format on
}

// No window is shown, since key clicks go straight to the field widget and the filtering happens
// per key.
void TestWindows::typedKeys()
{
    QFETCH(int, kind);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    auto w = make(kind);
    QTest::keyClicks(fieldOf(w.get()), typed);
    QCOMPARE(fieldOf(w.get())->text(), expected);
}

// Pasting skips the key filter but not the length limit. "12 34-ab56" stays whole, and at 10
// characters it fails the 11-character rule; "123456701089" is cut to its first 11 characters,
// which form a valid number.
void TestWindows::pastedTextReachesTheCheck_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    // clang-format off
    QTest::newRow("IVA with a letter") << int(PartitaIva) << "1234567010A" << "1234567010A" << kIvaWrong;
    QTest::newRow("IVA with blanks") << int(PartitaIva) << "12 34-ab56" << "12 34-ab56" << kIvaLength;
    QTest::newRow("IVA cut at 11") << int(PartitaIva) << "123456701089" << "12345670108" << kIvaValid + "Genova 1.";
    QTest::newRow("card with hyphens") << int(Carta) << "4000-0000-0000-0002" << "4000-0000-0000-0002"
                                       << cardValid("4000-0000-0000-0002", "Visa");
    // clang-format on
}

// The clipboard is checked by reading it back first, because some test platforms have no clipboard
// and would make the comparison fail for an unrelated reason.
void TestWindows::pastedTextReachesTheCheck()
{
    QFETCH(int, kind);
    QFETCH(QString, pasted);
    QFETCH(QString, field);
    QFETCH(QString, text);
    ScriptedDialogs dialogs;
    auto w = make(kind);
    QApplication::clipboard()->setText(pasted);
    if (QApplication::clipboard()->text() != pasted)
        QSKIP("no clipboard on this platform");
    fieldOf(w.get())->paste();
    QCOMPARE(fieldOf(w.get())->text(), field);
    child<QPushButton>(w, "btnControlla")->click();
    QCOMPARE(dialogs.texts(), QStringList{text});
    // Typed keys are still filtered, and the editing keys work on what is there.
    fieldOf(w.get())->setFocus();
    // Worked through with the cursor at the end of "123456": Left puts it before 6, Backspace
    // removes 5 giving "12346", Home and Delete remove 1 giving "2346", and the typed "x-" is
    // rejected in every window.
    fieldOf(w.get())->setText(QStringLiteral("123456"));
    QTest::keyClick(fieldOf(w.get()), Qt::Key_Left);
    QTest::keyClick(fieldOf(w.get()), Qt::Key_Backspace);
    QTest::keyClick(fieldOf(w.get()), Qt::Key_Home); // to the start, as in any field
    QTest::keyClick(fieldOf(w.get()), Qt::Key_Delete);
    QTest::keyClicks(fieldOf(w.get()), QStringLiteral("x-"));
    QCOMPARE(fieldOf(w.get())->text(), QString("2346"));
}

// "Chiudi" closes the window without running a check, even when the field holds a valid IBAN.
void TestWindows::chiudiCloses()
{
    ScriptedDialogs dialogs;
    TfrmIban w;
    w.show();
    child<QLineEdit>(&w, "txtIban")->setText(QStringLiteral("IT77A0123456789000000000001"));
    child<QPushButton>(&w, "btnChiudi")->click();
    QVERIFY(!w.isVisible());
    QVERIFY(dialogs.shown.isEmpty());
}

// The expected accessible name of each field is the window's prompt text, the same string the
// layout rows expect on lblTitolo.
void TestWindows::byKeyboardAndScreenReader_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("fieldName"); // what a screen reader calls the field
    QTest::newRow("partita IVA") << int(PartitaIva)
                                 << "Immettere il numero di partita IVA e premere il pulsante di controllo.";
    QTest::newRow("codice fiscale") << int(CodFisc)
                                    << "Immettere il codice fiscale e premere il pulsante di controllo.";
    QTest::newRow("carta") << int(Carta)
                           << "Immettere il numero di carta di credito e premere il pulsante di controllo.";
    QTest::newRow("IBAN") << int(Iban) << "Immettere l'IBAN e premere il pulsante di controllo.";
}

// Every control named; Tab from the field to "Controlla" and "Chiudi"; Escape closes as "Chiudi".
void TestWindows::byKeyboardAndScreenReader()
{
    // unnamedControls lists every focusable or clickable visible control with no accessible name,
    // so an empty list means a screen reader can name all of them.
    QFETCH(int, kind);
    QFETCH(QString, fieldName);
    ScriptedDialogs dialogs;
    auto w = make(kind);
    w->show();
    QApplication::setActiveWindow(w.get());
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    QCOMPARE(unnamedControls(w.get()), QStringList{});
    QCOMPARE(a11y::accessibleName(fieldOf(w.get())), fieldName);
    QTRY_COMPARE(QApplication::focusWidget(), fieldOf(w.get()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), child<QPushButton>(w, "btnControlla"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), child<QPushButton>(w, "btnChiudi"));
    // Escape from "Chiudi" must close the window without any message, just as a click on "Chiudi"
    // does.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!w->isVisible());
    QVERIFY(dialogs.shown.isEmpty());
}

QTEST_MAIN(TestWindows)
#include "tst_windows.moc"
