// The windows of the shell, the clock-in, the summaries and the hours for a user without
// a mouse or with a screen reader: every control has a name, and Escape
// closes every tool window as its own close command does.
#include "Accessibility.h"
#include "Controls.h"
#include "TestFolder.h"
#include "attendance/Accesso.h"
#include "attendance/Rilevazioni.h"
#include "platform/Background.h"
#include "platform/Dialogs.h"
#include "platform/WidgetKit.h"
#include "shell/Avvio.h"
#include "shell/CambiaPassword.h"
#include "shell/Forms.h"
#include "shell/Guida.h"
#include "shell/HelpTopics.h"
#include "shell/Info.h"
#include "shell/Password.h"
#include "shell/Splash.h"
#include "summaries/CorreggiGiorno.h"
#include "summaries/ExpPresenze.h"
#include "summaries/Impostazioni.h"
#include "summaries/MenuRiepilogo.h"
#include "summaries/OreLavorate.h"
#include "summaries/PresentiOra.h"
#include "summaries/Riepilogo.h"
#include "summaries/RiepilogoMensile.h"

#include <QApplication>
#include <QDialog>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <functional>
#include <memory>

using namespace orv;

namespace {

const QString CF = QStringLiteral("RSSMRA80A01H501U");

// One row of the window table. `name` tags the test rows and is what `screenReaderNames` searches
// for. `make` builds the window from the shared `Forms` and the opener widget, and each window
// uses one or the other. `closeCommand` is the object name of the child that closes it.
struct Window {
    const char* name;
    std::function<QWidget*(Forms&, QWidget* opener)> make;
    const char* closeCommand; // nullptr: not a tool window
};

// Test rows refer to entries here by position. `screenReaderNames_data` refers to them by name, so
// names must stay unique and match those rows exactly. Entries with a null close command are left
// out of the Escape test.
const Window windows[] = {
    {"login", [](Forms& f, QWidget*) -> QWidget* { return new TfrmPassword(f); }, nullptr},
    {"main menu", [](Forms& f, QWidget*) -> QWidget* { return new TfrmAvvio(f); }, nullptr},
    {"password change", [](Forms& f, QWidget*) -> QWidget* { return new TfrmCambiaPassword(f); }, "cmdEsci"},
    {"guide", [](Forms&, QWidget* o) -> QWidget* { return new TfrmGuida(o); }, "btnChiudi"},
    {"about", [](Forms&, QWidget* o) -> QWidget* { return new TfrmInfo(o); }, "btnChiudi"},
    {"credits", [](Forms&, QWidget* o) -> QWidget* { return new TfrmSplash(o); }, "btnChiudi"},
    {"clock-in", [](Forms& f, QWidget*) -> QWidget* { return new TfrmAccesso(f); }, nullptr},
    {"attendance entry", [](Forms&, QWidget* o) -> QWidget* { return new TfrmRilevazioni(o); }, "btnAnnulla"},
    {"summary request", [](Forms& f, QWidget*) -> QWidget* { return new TfrmMenuRiepilogo(f); }, nullptr},
    {"summary view",
     [](Forms&, QWidget* o) -> QWidget* {
         // A fixed query over January 2025 for the employee in `CF`, so the window opens on a
         // known range without any user input.
         return new TfrmRiepilogo(
             o, SummaryQuery{CF, QStringLiteral("2025"), QStringLiteral("01/01/2025"), QStringLiteral("31/01/2025")});
     },
     "btnEsci"},
    {"attendance export",
     [](Forms&, QWidget* o) -> QWidget* { return new TfrmExpPresenze(o, CF, QStringLiteral("2025")); }, "cmdEsci"},
    {"worked hours",
     [](Forms&, QWidget* o) -> QWidget* { return new TfrmOreLavorate(o, CF, QDate(2025, 1, 1), QDate(2025, 1, 31)); },
     "btnEsci"},
    {"day correction",
     [](Forms&, QWidget* o) -> QWidget* {
         // Default-constructed payroll settings are enough here, because only the controls are
         // inspected.
         return new TfrmCorreggiGiorno(o, CF, QStringLiteral("ROSSI MARIO"), QDate(2025, 1, 10), PayrollSettings{});
     },
     "btnChiudi"},
    {"monthly summary", [](Forms&, QWidget* o) -> QWidget* { return new TfrmRiepilogoMensile(o, 2025, 1); }, "btnEsci"},
    {"present now", [](Forms&, QWidget* o) -> QWidget* { return new TfrmPresentiOra(o); }, "btnEsci"},
    {"payroll settings", [](Forms&, QWidget* o) -> QWidget* { return new TfrmImpostazioni(o); }, "btnAnnulla"},
};

} // namespace

// `QTest` runs `init` before and `cleanup` after every test function and every data row, so each
// window opens on a fresh program folder, dialog script, opener and `Forms`.
class TestKeyboard : public QObject {
    Q_OBJECT
private slots:
    // Created in this order so that `cleanup` can release them in reverse. `forms_` is made last
    // and dropped first.
    void init()
    {
        folder_ = std::make_unique<orvtest::ProgramFolderFixture>();
        dialogs_ = std::make_unique<ScriptedDialogs>();
        opener_ = std::make_unique<QWidget>();
        forms_ = std::make_unique<Forms>();
    }
    void cleanup()
    {
        // Waits until no background task is running, so none outlives the objects released below.
        // If tasks remain past the default timeout, the test fails here.
        QTRY_COMPARE(backgroundTasksRunning(), 0);
        forms_.reset();
        opener_.reset();
        dialogs_.reset();
        folder_.reset();
    }

    void everyControlIsNamed_data();
    void everyControlIsNamed();
    void escapeIsTheCloseCommand_data();
    void escapeIsTheCloseCommand();
    void anUnnamedPictureIsFound();
    void aPictureMadePlainIsNotAButton();
    void screenReaderNames_data();
    void screenReaderNames();

private:
    // Builds the window, shows it, then waits for it to become active and for background work to
    // settle. Both waits only warn, so a slow window still reaches the test's own checks, which
    // then fail with a clearer message. The caller owns the window, and it is deleted when the
    // returned pointer goes out of scope.
    std::unique_ptr<QWidget> open(int index)
    {
        std::unique_ptr<QWidget> w(windows[index].make(*forms_, opener_.get()));
        w->show();
        if (!QTest::qWaitForWindowActive(w.get()))
            qWarning("window not active");
        // Waits up to 5000 ms for background tasks to reach zero.
        if (!QTest::qWaitFor([] { return backgroundTasksRunning() == 0; }, 5000))
            qWarning("background work still running");
        return w;
    }

    // Program folder fixture for the run, released last.
    std::unique_ptr<orvtest::ProgramFolderFixture> folder_;
    // Records the text of every dialog shown. The Escape test expects it to stay empty.
    std::unique_ptr<ScriptedDialogs> dialogs_;
    // Parent passed to the tool windows.
    std::unique_ptr<QWidget> opener_;
    std::unique_ptr<Forms> forms_;
};

void TestKeyboard::everyControlIsNamed_data()
{
    // One row per table entry, named after the window, carrying its index.
    QTest::addColumn<int>("index");
    for (int i = 0; i < int(std::size(windows)); ++i)
        QTest::newRow(windows[i].name) << i;
}

void TestKeyboard::everyControlIsNamed()
{
    QFETCH(int, index);
    const auto w = open(index);
    // Joining with commas and comparing against an empty string makes a failure print the object
    // names that were found.
    QCOMPARE(unnamedControls(w.get()).join(u','), QString());
    QCOMPARE(picturesNotButtons(w.get()).join(u','), QString());
}

void TestKeyboard::escapeIsTheCloseCommand_data()
{
    QTest::addColumn<int>("index");
    // Only tool windows, those with a close command, get a row.
    for (int i = 0; i < int(std::size(windows)); ++i)
        if (windows[i].closeCommand)
            QTest::newRow(windows[i].name) << i;
}

// Escape from wherever the focus is ends the window exactly as its close
// command does: hidden, with the same result, nothing said.
void TestKeyboard::escapeIsTheCloseCommand()
{
    QFETCH(int, index);
    // Stays -1 for windows that are not dialogs, so the final comparison then only checks that
    // both passes ran.
    int results[2] = {-1, -1};
    // The first pass uses the close command and the second uses Escape. Each pass opens a fresh
    // window, so the first close cannot affect the second.
    for (bool byEscape : {false, true}) {
        const auto w = open(index);
        QVERIFY(w->isVisible());
        if (byEscape) {
            // Escape goes to the focused control rather than the window, so it has to reach the
            // window from wherever focus starts. The check below makes sure the focus is inside
            // this window.
            QWidget* focus = QApplication::focusWidget();
            QVERIFY(focus && focus->window() == w.get());
            QTest::keyClick(focus, Qt::Key_Escape);
        } else {
            QWidget* close = child<QWidget>(w.get(), windows[index].closeCommand);
            if (auto* button = qobject_cast<QPushButton*>(close))
                QTest::mouseClick(button, Qt::LeftButton);
            else
                QTest::mouseClick(close, Qt::LeftButton);
        }
        QVERIFY(!w->isVisible());
        if (auto* d = qobject_cast<QDialog*>(w.get()))
            results[byEscape] = d->result();
    }
    QCOMPARE(results[1], results[0]);
    // Neither way of closing may show any dialog.
    QCOMPARE(dialogs_->texts(), QStringList());
}

// Window by window, what a screen reader offers: each control once, named
// for what it is and not for its current value, and no decoration.
void TestKeyboard::screenReaderNames_data()
{
    // Each row names a table entry and the exact, ordered list the screen reader is expected to
    // announce for it.
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("names");
    // clang-format off
    QTest::newRow("main menu") << "main menu" << QStringList{
        "button: Informazioni su Orvalis", "button: Guida", "button: Anagrafica Dipendenti",
        "button: Rilevazione Presenze", "button: Riepilogo Presenze", "button: Crediti",
        "button: Registro del terminale", "button: https://www.orvalis.example/", "button: Esci dal programma"};
    // The scroll bar is only present because the test loads a long topic first; see
    // `screenReaderNames`.
    QTest::newRow("guide") << "guide" << QStringList{
        "field: Testo della guida", "scroll bar: Scorrimento della guida", "button: Visualizza guida in formato PDF",
        "button: Chiudi"};
    QTest::newRow("monthly summary") << "monthly summary" << QStringList{
        "button: Guida", "list: Mese", "table: Ore del mese per dipendente", "button: Esporta in Excel",
        "button: Esporta in CSV", "button: Stampa elenco", "button: Esci"};
    QTest::newRow("day correction") << "day correction" << QStringList{
        "table: Operazioni registrate nel giorno", "table: Correzioni del giorno", "list: Nuova correzione",
        "list: Operazione", "check box: del giorno dopo", "field: Ora", "field: Motivo", "button: Salva correzione",
        "button: Chiudi"};
    // clang-format on
}

void TestKeyboard::screenReaderNames()
{
    QFETCH(QString, window);
    QFETCH(QStringList, names);
    int index = 0;
    // Looks the window up by name, which must match a table entry.
    while (QString::fromLatin1(windows[index].name) != window)
        ++index;
    const auto w = open(index);
    if (auto* guide = qobject_cast<TfrmGuida*>(w.get())) { // long enough to scroll
        // Loads a topic so the text overflows, and then waits until the scroll bar actually shows
        // before reading the names.
        guide->setTopic(HelpTopic::OreLavorate);
        auto* text = child<QPlainTextEdit>(guide, "txtGuida");
        QTRY_VERIFY(text->verticalScrollBar()->isVisible());
    }
    if (window == u"monthly summary") // the month is read off the window's thread
        QTRY_VERIFY(!child<QWidget>(w.get(), "btnAnnulla")->isVisible());
    // Compared as an ordered list, so the order of announcement matters as well as each name.
    QCOMPARE(announced(w.get()), names);
}

// A screen reader that asked about a picture while it was still clickable (as
// it does for every widget made while it runs) is told what it is now: the
// title is text, the logo nothing at all.
void TestKeyboard::aPictureMadePlainIsNotAButton()
{
    // Both pictures are made while clickable. Their interfaces are queried first so that the later
    // changes must update what is already cached.
    QWidget w;
    auto* title = new ClickableImage(QStringLiteral(":/shell/menu_titolo.svg"), QStringLiteral("imgTitolo"), &w);
    auto* logo = new ClickableImage(QStringLiteral(":/shell/logo.svg"), QStringLiteral("imgLogo"), &w);
    // While clickable, each picture reports the button role.
    for (ClickableImage* picture : {title, logo})
        QCOMPARE(QAccessible::queryAccessibleInterface(picture)->role(), QAccessible::Button);
    // After the text is set and clicking is turned off, the title should read as static text with
    // that name and no actions.
    title->setText(QStringLiteral("Orvalis"));
    for (ClickableImage* picture : {title, logo})
        picture->setClickable(false);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(title);
    QCOMPARE(i->role(), QAccessible::StaticText);
    QCOMPARE(i->text(QAccessible::Name), QStringLiteral("Orvalis"));
    QVERIFY(i->actionInterface()->actionNames().isEmpty());
    // The logo has no text, so once plain it must be reported as invisible.
    QVERIFY(QAccessible::queryAccessibleInterface(logo)->state().invisible);
    // Plain text and hidden pictures count as decoration, so nothing in this window is announced.
    QCOMPARE(announced(&w), QStringList{});
}

// The walk itself finds what it must: a picture button nobody named.
void TestKeyboard::anUnnamedPictureIsFound()
{
    // Three pictures: an unnamed clickable one, a named clickable one, and one made plain. Only
    // the first may be reported, and it is reported by its object name.
    QWidget w;
    new ClickableImage(QStringLiteral(":/shell/guida.svg"), QStringLiteral("imgSenzaNome"), &w);
    auto* named = new ClickableImage(QStringLiteral(":/shell/guida.svg"), QStringLiteral("imgGuida"), &w);
    named->setAccessibleName(QStringLiteral("Guida"));
    auto* plain = new ClickableImage(QStringLiteral(":/shell/logo.svg"), QStringLiteral("imgLogo"), &w);
    plain->setClickable(false);
    QCOMPARE(unnamedControls(&w), QStringList{QStringLiteral("imgSenzaNome")});
}

// Supplies `main`, which creates the `QApplication` that the widgets need and runs the test slots.
QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
