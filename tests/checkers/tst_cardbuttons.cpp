// The card screen's check buttons: which checker opens, with what value, and
// the message a user then gets from "Controlla".
#include "Controls.h"
#include "archives/ProgramFolder.h"
#include "checkers/CheckerWindow.h"
#include "platform/Dialogs.h"
#include "platform/ModalRunner.h"
#include "platform/WidgetKit.h"
#include "registry/Anagrafica.h"
#include "shell/Forms.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace orv;

// A checker's one field, whatever its name.
static QLineEdit* fieldOf(const QWidget* checker) { return checker->findChild<QLineEdit*>(); }

// Each test builds its own TfrmAnagrafica on a fresh Forms, so rows share nothing but the program
// folder override set up once for the run.
class TestCardButtons : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void opensChecker_data();
    void opensChecker();
    void hints_data();
    void hints();

private:
    // Temporary directory created with the test object and deleted with it; it is used as the
    // program folder for the whole run.
    QTemporaryDir dir_;
};

void TestCardButtons::initTestCase()
{
    QVERIFY(dir_.isValid());
    // Redirects ProgramFolder before any card is built, with a trailing slash added to the
    // directory path.
    ProgramFolder::setOverride(dir_.path() + u'/');
}

// An empty string clears the override once every row has run.
void TestCardButtons::cleanupTestCase() { ProgramFolder::setOverride(QString()); }

void TestCardButtons::opensChecker_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("handed");  // the text the checker receives
    QTest::addColumn<QString>("message"); // after "Controlla"

    // Each row appends the office name taken from the three digits after the seventh: 010 in
    // 12345670108 gives Genova 1, and 120 in 12345671205 gives Bologna 2.
    const QString ivaValid = QStringLiteral(
        "Il numero di partita IVA digitato risulta VALIDO.\n\nE' stato rilasciato dall'Ufficio IVA del Comune di ");
    const QString ivaLength =
        QStringLiteral("Attenzione: la partita IVA deve essere composta da 11 caratteri numerici.");
    const QString cfLength =
        QStringLiteral("Attenzione: il codice fiscale deve essere composto da 16 caratteri alfanumerici.");

    // clang-format off
    QTest::newRow("fiscal code of digits: VAT checker")
        << "btnCodFisc" << "txtCodFisc" << " 12345670108 " << "orv::TfrmPartitaIva" << "12345670108"
        << ivaValid + "Genova 1.";
    // Surrounding blanks are trimmed before the checker is chosen and before the text is handed
    // on. As the first row shows, eleven digits in the fiscal code field go to the VAT checker,
    // and anything else goes to the fiscal code checker.
    QTest::newRow("fiscal code: fiscal code checker")
        << "btnCodFisc" << "txtCodFisc" << "AAAAAA00A00A000I  " << "orv::TfrmCodFisc" << "AAAAAA00A00A000I"
        << "Il codice fiscale digitato è VALIDO.";
    // Blanks alone trim to an empty text, which still opens the fiscal code checker and draws its
    // 16-character warning.
    QTest::newRow("empty fiscal code: fiscal code checker")
        << "btnCodFisc" << "txtCodFisc" << "   " << "orv::TfrmCodFisc" << "" << cfLength;
    // An inner blank is kept, so the text is no longer all digits and the fiscal code checker gets
    // it, 12 characters long.
    QTest::newRow("digits and a blank: fiscal code checker")
        << "btnCodFisc" << "txtCodFisc" << "12345 670108" << "orv::TfrmCodFisc" << "12345 670108" << cfLength;
    // Longer than a VAT number: handed whole, so the length test catches it
    // instead of the first eleven digits being checked.
    QTest::newRow("13 digits: handed whole")
        << "btnCodFisc" << "txtCodFisc" << "1234567010899" << "orv::TfrmPartitaIva" << "1234567010899"
        << ivaLength;
    QTest::newRow("VAT number")
        << "btnIva" << "txtIva" << "12345671205" << "orv::TfrmPartitaIva" << "12345671205"
        << ivaValid + "Bologna 2.";
    // This IBAN ends in 2 instead of 1, which leaves remainder 28 modulo 97, so the checker
    // reports it wrong.
    QTest::newRow("IBAN")
        << "btnIban" << "txtIban" << "IT77A0123456789000000000002" << "orv::TfrmIban"
        << "IT77A0123456789000000000002" << "Attenzione: l'IBAN digitato è ERRATO!";
    // Only the trailing blank is trimmed; the hyphens reach the card checker, which skips them and
    // names the brand from the leading 4.
    QTest::newRow("card number")
        << "btnCarta" << "txtCarta" << "4000-0000-0000-0002 " << "orv::TfrmCarta" << "4000-0000-0000-0002"
        << "Il numero di carta di credito 4000-0000-0000-0002 risulta valido.\n\n"
           "La carta di credito è del tipo Visa.";
    // clang-format on
}

void TestCardButtons::opensChecker()
{
    QFETCH(QString, button);
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, window);
    QFETCH(QString, handed);
    QFETCH(QString, message);

    Forms forms;
    TfrmAnagrafica card(forms);
    ScriptedDialogs dialogs;
    card.show();
    // Clears whatever messages showing the card may have raised, so the final comparison sees only
    // what follows the click.
    dialogs.clear();
    auto* edit = card.findChild<QLineEdit*>(field);
    QVERIFY(edit);
    edit->setText(value);

    QString received;
    QWidget* parent = nullptr;
    // Runs in place of the modal loop for each dialog the click opens. It records the checker's
    // field text and parent, then presses Controlla so the checker raises its message through the
    // scripted dialogs.
    ScriptedModalRunner runner([&](QDialog* d) {
        auto* checker = qobject_cast<CheckerWindow*>(d);
        QVERIFY(checker);
        received = fieldOf(checker)->text();
        parent = d->parentWidget();
        child<QPushButton>(checker, "btnControlla")->click();
    });
    auto* command = card.findChild<QWidget*>(button);
    QVERIFY(command);
    // A real mouse click, so the button's own click handling opens the checker.
    QTest::mouseClick(command, Qt::LeftButton);

    // Exactly one dialog must have run, and it must be of the expected checker class.
    QCOMPARE(runner.classNames, QStringList{window});
    QCOMPARE(received, handed);
    // The checker must be parented to the card itself.
    QCOMPARE(parent, &card);
    QCOMPARE(dialogs.texts(), QStringList{message});
    // A fresh window each time, gone once closed.
    QVERIFY(card.findChildren<CheckerWindow*>().isEmpty());
}

void TestCardButtons::hints_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("hint");
    // clang-format off
    QTest::newRow("btnCodFisc") << "btnCodFisc" << "Controlla il codice fiscale. (Alt+F)";
    QTest::newRow("btnIva") << "btnIva" << "Controlla il numero di partita IVA. (Alt+A)";
    QTest::newRow("btnIban") << "btnIban" << "Controlla l'IBAN. (Alt+B)";
    QTest::newRow("btnCarta") << "btnCarta" << "Controlla il numero di carta di credito. (Alt+K)";
    // clang-format on
}

void TestCardButtons::hints()
{
    QFETCH(QString, button);
    QFETCH(QString, hint);
    Forms forms;
    TfrmAnagrafica card(forms);
    // Shows the card at its full client size so every button is on screen before hovering.
    QVERIFY(showWhole(&card, {TfrmAnagrafica::ClientWidth, TfrmAnagrafica::ClientHeight}));
    // Hovering a check button must put its hint, shortcut included, into the panInfo label.
    QCOMPARE(hover(child<QWidget>(&card, qPrintable(button)), child<QLabel>(&card, "panInfo")), hint);
}

QTEST_MAIN(TestCardButtons)
#include "tst_cardbuttons.moc"
