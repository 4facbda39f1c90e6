// The registry's windows without a mouse and through a screen reader: every
// control named, pictures offered as buttons, Tab through every command,
// Alt+letter on every picture, Escape closing every tool window.
#include "Accessibility.h"
#include "CardFixture.h"
#include "Controls.h"
#include "platform/Background.h"
#include "platform/Misc.h"
#include "platform/ModalRunner.h"
#include "registry/AllegaCartella.h"
#include "registry/Cartella.h"
#include "registry/ExpDipendenti.h"
#include "registry/ListaAttivita.h"
#include "registry/Scaduti.h"
#include "registry/TrovaDipendenti.h"

#include <QApplication>
#include <QPushButton>
#include <QRegularExpression>

using namespace orv;
using cardtest::CardFixture;

namespace {

// Drives each registry tool window and the card screen by keyboard and through accessibility
// queries, checking names, button roles, Tab order, Alt shortcuts and Escape. The Window enum tags
// each tool window: addWindows turns those tags into data rows, make builds the matching dialog
// for a row, and activate shows a widget and waits until it is the active window, which key events
// need in order to reach a focused control. Every test builds a CardFixture first. Tests that
// inspect a tool window's contents wait until backgroundTasksRunning reaches zero, so the checks
// see a settled window.
enum Window { Trova, Scaduti, ListaAttivita, ExpDipendenti, Cartella, AllegaCartella };

// Maps a Window value to a new dialog owned by the caller. Any value not matched by the first five
// cases, AllegaCartella included, falls to the default and yields TfrmAllegaCartella.
std::unique_ptr<QDialog> make(int kind)
{
    switch (kind) {
    case Trova:
        return std::make_unique<TfrmTrovaDipendenti>();
    case Scaduti:
        return std::make_unique<TfrmScaduti>();
    case ListaAttivita:
        return std::make_unique<TfrmListaAttivita>();
    case ExpDipendenti:
        return std::make_unique<TfrmExpDipendenti>();
    case Cartella:
        return std::make_unique<TfrmCartella>();
    default:
        return std::make_unique<TfrmAllegaCartella>();
    }
}

// Shared body of the *_data slots: one int column "kind" and six rows, one per Window value. The
// int casts match the column type that QFETCH(int, kind) reads back.
void addWindows()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("search") << int(Trova);
    QTest::newRow("expired contracts") << int(Scaduti);
    QTest::newRow("activity list") << int(ListaAttivita);
    QTest::newRow("export") << int(ExpDipendenti);
    QTest::newRow("folder") << int(Cartella);
    QTest::newRow("attached files") << int(AllegaCartella);
}

// Returns whether w became active within qWaitForWindowActive's wait. Callers wrap it in QVERIFY
// so that a window that never activates fails the test before any key is sent.
bool activate(QWidget* w)
{
    w->show();
    QApplication::setActiveWindow(w);
    return QTest::qWaitForWindowActive(w);
}

} // namespace

class TestKeyboard : public QObject {
    Q_OBJECT
private slots:
    void toolWindowsAreNamed_data() { addWindows(); }
    // For each tool window, both helpers must return an empty list: no control without an
    // accessible name and no picture exposed as anything but a button.
    void toolWindowsAreNamed()
    {
        QFETCH(int, kind);
        CardFixture fx;
        auto w = make(kind);
        w->show();
        // QTRY_COMPARE polls until the background work ends, so controls filled in late are
        // inspected too.
        QTRY_COMPARE(backgroundTasksRunning(), 0);
        QCOMPARE(unnamedControls(w.get()), QStringList{});
        QCOMPARE(picturesNotButtons(w.get()), QStringList{});
    }

    void escapeClosesToolWindows_data() { addWindows(); }
    // Escape must hide each tool window with the Rejected result. Nothing may be shown through the
    // fixture's dialogs, and nothing may be opened through the RecordingOpener.
    void escapeClosesToolWindows()
    {
        QFETCH(int, kind);
        CardFixture fx;
        RecordingOpener opener;
        auto w = make(kind);
        QVERIFY(activate(w.get()));
        QTRY_COMPARE(backgroundTasksRunning(), 0);
        // The key goes to the focused widget when there is one, and otherwise to the window, so
        // windows without a focusable child are covered as well.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w.get(), Qt::Key_Escape);
        QVERIFY(!w->isVisible());
        QCOMPARE(w->result(), int(QDialog::Rejected)); // left as its close command leaves it: nothing kept
        QVERIFY(fx.dialogs.shown.isEmpty());
        QVERIFY(opener.targets.isEmpty());
    }

    // The card screen is shown at its full client size before checking, so every control exists on
    // screen. Eight controls are then checked against their exact accessible names. For cmdSalva
    // that name is a whole sentence with its final full stop.
    void cardScreenIsNamed()
    {
        CardFixture fx;
        QVERIFY(showWhole(fx.card, {TfrmAnagrafica::ClientWidth, TfrmAnagrafica::ClientHeight}));
        QCOMPARE(unnamedControls(fx.card), QStringList{});
        QCOMPARE(picturesNotButtons(fx.card), QStringList{});
        const std::pair<const char*, const char*> names[] = {
            {"txtCognome", "Cognome"},
            {"txtCarta", "Carta di credito n."},
            {"txtProvNasc", "Provincia di nascita"},
            {"txtProvRes", "Provincia di residenza"},
            {"cmdFile", "Allega file"},
            {"cmdStampa", "Stampa scheda"},
            {"cmdSalva", "Salva la scheda corrente in archivio."},
            {"btnAttivita", "Gestisci elenco attività"},
        };
        // child<QWidget> looks each control up by object name; the expected text is read as UTF-8.
        for (const auto& [control, name] : names)
            QCOMPARE(a11y::accessibleName(child<QWidget>(fx.card, control)), QString::fromUtf8(name));
    }

    // Each picture has its own Alt+letter, and its hint names it.
    void cardPicturesHaveTheirOwnKeys()
    {
        CardFixture fx;
        QVERIFY(showWhole(fx.card, {TfrmAnagrafica::ClientWidth, TfrmAnagrafica::ClientHeight}));
        const auto* status = child<QLabel>(fx.card, "panInfo");
        const QRegularExpression altLetter(QStringLiteral("^Alt\\+[A-Z]$"));
        QStringList keys;
        // Pictures that are not clickable are skipped and do not count toward the total below.
        for (auto* picture : fx.card->findChildren<ClickableImage*>()) {
            if (!picture->isClickable())
                continue;
            // NativeText gives the shortcut as the platform writes it. The pattern then accepts
            // only Alt, a plus sign and one capital letter, such as "Alt+S".
            const QString key = picture->shortcut().toString(QKeySequence::NativeText);
            QVERIFY2(altLetter.match(key).hasMatch(), qPrintable(picture->objectName() + ": " + key));
            // keys holds the shortcuts seen so far, so a second picture with the same shortcut
            // fails with its object name.
            QVERIFY2(!keys.contains(key), qPrintable(picture->objectName() + ": " + key));
            keys << key;
            // The text that hover reads from panInfo must end with the key in parentheses, e.g.
            // "... (Alt+S)".
            QVERIFY2(hover(picture, status).endsWith(" (" + key + ')'), qPrintable(picture->objectName()));
        }
        // Twenty clickable pictures, the same 20 counted among the Tab stops in cardByKeyboard.
        QCOMPARE(keys.size(), 20);
    }

    // Tab visits every field and command once, each picture beside its field;
    // Enter, Space and Alt+letter fire them.
    void cardByKeyboard()
    {
        CardFixture fx;
        // Two seeded cards let Primo show position 1 and then Space on cmdAvanti move to 2.
        fx.seed(2);
        // The empty script lets modal windows be recorded without being worked through, so Alt+T
        // records a class name instead of waiting on the search window.
        ScriptedModalRunner runner([](QDialog*) {});
        QVERIFY(activate(fx.card));
        QCOMPARE(QApplication::focusWidget(), child<QWidget>(fx.card, "txtCognome"));
        QStringList order;
        // Tabbing stops when the first name recorded comes round again; a single entry is excluded
        // because its first and last are the same. The cap of 80 presses ends a Tab chain that
        // never returns.
        for (int i = 0; i < 80 && (order.isEmpty() || order.first() != order.last() || order.size() == 1); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* now = QApplication::focusWidget();
            // When focus lands inside a combo box, the combo's own name is recorded, so each combo
            // is one stop.
            order << (qobject_cast<QComboBox*>(now->parentWidget()) ? now->parentWidget() : now)->objectName();
        }
        QCOMPARE(order.last(), order.first()); // round the whole window
        // Dropping the repeated first entry leaves each stop once, e.g. 61 = 39 fields + 20
        // pictures + 2 buttons.
        order.removeLast();
        QCOMPARE(order.size(), 39 + 20 + 2); // fields but the password, pictures, two buttons
        QCOMPARE(order.indexOf("btnCodFisc"), order.indexOf("txtCodFisc") + 1);
        QCOMPARE(order.indexOf("btnCarta"), order.indexOf("txtCarta") + 1);
        QCOMPARE(order.indexOf("cmdNuovo"), order.indexOf("btnPassword") + 1);
        // Recording began after leaving txtCognome, so txtCognome is the last entry and cmdEsci
        // must sit just before it.
        QCOMPARE(order.indexOf("cmdEsci"), order.indexOf("txtCognome") - 1);

        QTest::keyClick(fx.card, Qt::Key_R, Qt::AltModifier); // Primo
        QCOMPARE(child<QLabel>(fx.card, "lblPosizione")->text(), QStringLiteral("1"));
        // Space on a focused button presses it, moving from card 1 to card 2.
        child<QWidget>(fx.card, "cmdAvanti")->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(child<QLabel>(fx.card, "lblPosizione")->text(), QStringLiteral("2"));
        child<QWidget>(fx.card, "cmdNuovo")->setFocus();
        // Return on cmdNuovo empties the position label and puts focus back on txtCognome.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(child<QLabel>(fx.card, "lblPosizione")->text(), QString());
        QCOMPARE(QApplication::focusWidget(), child<QWidget>(fx.card, "txtCognome"));
        // Sent to the card itself, Alt+T must open the search window through the modal runner.
        QTest::keyClick(fx.card, Qt::Key_T, Qt::AltModifier);
        QCOMPARE(runner.classNames, QStringList{"orv::TfrmTrovaDipendenti"});
    }

    // The clear pictures of the attached files: Alt+1 to Alt+3, and on the way of Tab.
    void attachedFilesByKeyboard()
    {
        CardFixture fx;
        TfrmAllegaCartella w;
        // Three paths with their descriptions fill the three slots.
        w.setAttachments({"/a", "/b", "/c"}, {"A", "B", "C"});
        QVERIFY(activate(&w));
        // Alt+2 clears only the second path; the first keeps "/a".
        QTest::keyClick(&w, Qt::Key_2, Qt::AltModifier);
        QCOMPARE(child<QLineEdit>(&w, "txtFile02")->text(), QString());
        QCOMPARE(child<QLineEdit>(&w, "txtFile01")->text(), QStringLiteral("/a"));
        child<QWidget>(&w, "txtFile01")->setFocus();
        // Tab from the first path lands on its clear picture, and Space then clears that path.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), child<QWidget>(&w, "imgCancella01"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(child<QLineEdit>(&w, "txtFile01")->text(), QString());
        // Each clear picture's name carries its slot's ordinal, here "3°".
        QCOMPARE(a11y::accessibleName(child<QWidget>(&w, "imgCancella03")),
                 QStringLiteral("Cancella il percorso del 3° file allegato"));
    }

    // Three slots of the same buttons: a screen reader names each with its
    // slot, once, and skips the logo.
    void attachedFilesAsAScreenReaderFindsThem()
    {
        CardFixture fx;
        TfrmAllegaCartella w;
        w.setAttachments({"/a", "/b", "/c"}, {"A", "B", "C"});
        QVERIFY(activate(&w));
        QStringList names;
        // Per slot, five entries in reading order: path, clear, browse, description, open. That
        // gives 3 × 5 = 15, plus Annulla and Applica e chiudi for 17, and no entry for the logo.
        for (const char* n : {"1°", "2°", "3°"}) {
            const QString slot = QString::fromUtf8(n) + QStringLiteral(" file allegato");
            names << QStringLiteral("field: Percorso %1").arg(slot)
                  << QStringLiteral("button: Cancella il percorso del %1").arg(slot)
                  << QStringLiteral("button: Sfoglia (%1)").arg(slot)
                  << QStringLiteral("field: Descrizione %1").arg(slot) << QStringLiteral("button: Apri (%1)").arg(slot);
        }
        names << QStringLiteral("button: Annulla") << QStringLiteral("button: Applica e chiudi");
        // The whole announced sequence must match exactly, so any extra, missing or reordered
        // entry fails.
        QCOMPARE(announced(&w), names);
    }
};

// QTEST_MAIN runs every private slot. The .moc include is needed because the Q_OBJECT class is
// declared in this .cpp.
QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
