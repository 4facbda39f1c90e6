// Start-up and the main menu: window order, what is shown, where each area
// leads, and how the program ends.
#include "Controls.h"
#include "TestFolder.h"
#include "archives/PasswordStore.h"
#include "platform/Dialogs.h"
#include "platform/Help.h"
#include "platform/Misc.h"
#include "platform/ModalRunner.h"
#include "platform/WidgetKit.h"
#include "shell/Avvio.h"
#include "shell/CambiaPassword.h"
#include "shell/Forms.h"
#include "shell/Password.h"
#include "shell/StartUp.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace orv;

namespace {

// The registered long-lived windows in the table's order.
QList<QWidget*> tableOrder(const Forms& forms)
{
    // Form values whose window has not been created are skipped, so the list matches
    // forms.windows() after a partial start too.
    QList<QWidget*> order;
    for (Form f :
         {Form::Password, Form::Avvio, Form::CambiaPassword, Form::Anagrafica, Form::Accesso, Form::MenuRiepilogo})
        if (QWidget* w = forms.widget(f))
            order << w;
    return order;
}

} // namespace

class TestFlow : public QObject {
    Q_OBJECT
private slots:
    void startUpCreatesInTableOrderAndShowsOnlyLogin();
    void programStartCreatesTheRestAfterTheLoginIsPainted();
    void loginUsedBeforeTheRestExistCreatesThem();
    void menuWindow();
    void areasOpenTheirWindow_data();
    void areasOpenTheirWindow();
    void areasWithoutWindowDoNothing();
    void menuCommandsOpenTheirWindows();
    void areasByKeyboard_data();
    void areasByKeyboard();
    void menuTabOrderAndArrows();
    void closingTheMenuEndsTheProgram_data();
    void closingTheMenuEndsTheProgram();
    void esciOnLoginEndsTheProgram();
};

void TestFlow::startUpCreatesInTableOrderAndShowsOnlyLogin()
{
    // Each test that starts the program gets its own program folder through the fixture.
    orvtest::ProgramFolderFixture folder;
    Forms forms;
    startUp(forms);
    // startUp creates every window at once, registered in the table's order, with the login first.
    QCOMPARE(forms.windows(), tableOrder(forms));
    QCOMPARE(forms.windows().value(0), static_cast<QWidget*>(forms.frmPassword));
    QCOMPARE(forms.widget(Form::Avvio), static_cast<QWidget*>(forms.frmAvvio));
    QCOMPARE(forms.widget(Form::CambiaPassword), static_cast<QWidget*>(forms.frmCambiaPassword));
    // Only the login window is shown; all the others exist but stay hidden.
    for (QWidget* w : forms.windows())
        QCOMPARE(w->isVisible(), w == forms.windows().first());
    // Qt's own dialogs and menus speak Italian; the windows carry the program's icon.
    QCOMPARE(QCoreApplication::translate("QLineEdit", "&Paste"), QStringLiteral("&Incolla"));
    QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Cerca in:"));
    // The desktop file name ties the windows to the program's desktop entry and icon.
    QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("orvalis"));
    QVERIFY(!forms.frmPassword->windowIcon().pixmap(32).isNull());
}

void TestFlow::programStartCreatesTheRestAfterTheLoginIsPainted()
{
    orvtest::ProgramFolderFixture folder;
    Forms forms;
    // startProgram creates only the login at first and defers the rest.
    startProgram(forms);
    QCOMPARE(forms.windows(), QList<QWidget*>{forms.frmPassword});
    QVERIFY(forms.frmPassword->isVisible());
    // QTRY_VERIFY keeps the event loop running until the deferred creation has made the remaining
    // windows.
    QTRY_VERIFY(forms.frmAvvio && forms.frmCambiaPassword);
    QCOMPARE(forms.windows(), tableOrder(forms));
    for (QWidget* w : forms.windows())
        QCOMPARE(w->isVisible(), w == forms.frmPassword);
}

void TestFlow::loginUsedBeforeTheRestExistCreatesThem()
{
    orvtest::ProgramFolderFixture folder;
    // The store is written before either start, so the typed first-access word unlocks the login.
    QVERIFY(PasswordStore::writePassword(folder.file(QStringLiteral("unins000.dll")), QStringLiteral("ORVALIS")));
    // One pass unlocks to the menu, the other goes to the password change; both happen before the
    // deferred creation has run.
    for (bool unlock : {true, false}) {
        Forms forms;
        startProgram(forms); // no event processed: nothing painted yet
        QVERIFY(!forms.frmAvvio);
        if (unlock) {
            child<QLineEdit>(forms.frmPassword, "txtPassword")->setText(QStringLiteral("orvalis"));
            // The slot is called directly, as a click would call it, so no event is processed
            // first.
            forms.frmPassword->cmdOKClick();
            QVERIFY(forms.frmAvvio && forms.frmAvvio->isVisible());
        } else {
            forms.frmPassword->btnCambiaPasswordClick();
            QVERIFY(forms.frmCambiaPassword && forms.frmCambiaPassword->isVisible());
        }
        // Using the login creates the remaining windows on the spot, still in the table's order.
        QCOMPARE(forms.windows(), tableOrder(forms));
        const qsizetype count = forms.windows().size();
        QTest::qWait(50); // the pending after-paint creation finds them made
        // An unchanged count shows that the deferred creation made no second copies.
        QCOMPARE(forms.windows().size(), count);
    }
}

void TestFlow::menuWindow()
{
    orvtest::ProgramFolderFixture folder;
    Forms forms;
    startUp(forms);
    TfrmAvvio& m = *forms.frmAvvio;
    QCOMPARE(m.windowTitle(), QStringLiteral(" Orvalis"));
    // The menu opens maximized, with a minimum size that holds the whole design panel.
    QVERIFY(m.windowState() & Qt::WindowMaximized);
    QCOMPARE(m.minimumSize(), QSize(1016, 713));
    QCOMPARE(child<DesignPanel>(&m, "panMenu")->size(), QSize(995, 692));
    struct Place {
        const char* name;
        QRect rect;
    };
    const Place places[] = {
        {"imgInfo", {18, 18, 30, 30}},           {"imgGuida", {946, 82, 29, 28}},
        {"imgDipendenti", {24, 194, 276, 228}},  {"imgRilevazione", {360, 194, 276, 228}},
        {"imgRiepilogo", {694, 194, 276, 228}},  {"btnDipendenti", {24, 430, 276, 34}},
        {"btnRilevazione", {360, 430, 276, 34}}, {"btnRiepilogo", {694, 430, 276, 34}},
        {"infDipendenti", {24, 472, 276, 116}},  {"infRilevazione", {360, 472, 276, 116}},
        {"infRiepilogo", {694, 472, 276, 116}},  {"imgCopyright", {22, 650, 23, 22}},
        {"imgSito", {257, 647, 476, 31}},        {"imgEsci", {960, 653, 17, 18}},
    };
    // Every clickable picture sits at its design place inside panMenu and shows the hand cursor.
    for (const Place& p : places) {
        auto* img = child<DesignPanel>(&m, "panMenu")->findChild<ClickableImage*>(QString::fromLatin1(p.name));
        QVERIFY2(img, p.name);
        QCOMPARE(img->geometry(), p.rect);
        QCOMPARE(img->cursor().shape(), Qt::PointingHandCursor);
    }
    m.show();
    // With a window larger than the design, the panel stays centred.
    m.resize(1400, 900);
    QCOMPARE(child<DesignPanel>(&m, "panMenu")->geometry().center(), m.rect().center());
}

void TestFlow::areasOpenTheirWindow_data()
{
    QTest::addColumn<QString>("picture");
    QTest::addColumn<int>("area");
    // Three kinds of control for each of three areas: picture, button and info text lead to the
    // same window, giving nine rows.
    for (const char* kind : {"img", "btn", "inf"}) {
        const QString k = QString::fromLatin1(kind);
        QTest::newRow(qPrintable(k + "Dipendenti")) << k + "Dipendenti" << int(Form::Anagrafica);
        QTest::newRow(qPrintable(k + "Rilevazione")) << k + "Rilevazione" << int(Form::Accesso);
        QTest::newRow(qPrintable(k + "Riepilogo")) << k + "Riepilogo" << int(Form::MenuRiepilogo);
    }
}

void TestFlow::areasOpenTheirWindow()
{
    QFETCH(QString, picture);
    QFETCH(int, area);
    orvtest::ProgramFolderFixture folder;
    Forms forms;
    // Only the menu is created; owning it registers it under Form::Avvio.
    forms.frmAvvio = forms.own(Form::Avvio, new TfrmAvvio(forms));
    QWidget standIn; // whatever window the area has, the switch is the same
    // A plain QWidget registered as the area's window, since the switch does not depend on which
    // window it is.
    forms.adopt(Form(area), &standIn, false);
    forms.frmAvvio->show();
    QTest::mouseClick(forms.frmAvvio->findChild<ClickableImage*>(picture), Qt::LeftButton);
    QVERIFY(standIn.isVisible());
    QVERIFY(!forms.frmAvvio->isVisible());
    // Coming back (what the area does when left) and going again works the same.
    forms.switchTo(Form::Avvio, &standIn);
    QTest::mouseClick(forms.frmAvvio->findChild<ClickableImage*>(picture), Qt::LeftButton);
    QVERIFY(standIn.isVisible() && !forms.frmAvvio->isVisible());
    // The area is given a null window again before standIn, declared after forms, is destroyed.
    forms.adopt(Form(area), nullptr, false);
}

void TestFlow::areasWithoutWindowDoNothing()
{
    Forms forms;
    // No window is registered for any area and there is no fixture.
    forms.frmAvvio = forms.own(Form::Avvio, new TfrmAvvio(forms));
    forms.frmAvvio->show();
    // One control of each kind and area; each click leaves the menu open and the program running.
    for (const char* name : {"imgDipendenti", "btnRilevazione", "infRiepilogo"}) {
        QTest::mouseClick(forms.frmAvvio->findChild<ClickableImage*>(QString::fromLatin1(name)), Qt::LeftButton);
        QVERIFY(forms.frmAvvio->isVisible());
    }
    QVERIFY(!forms.terminated());
}

void TestFlow::menuCommandsOpenTheirWindows()
{
    Forms forms;
    forms.frmAvvio = forms.own(Form::Avvio, new TfrmAvvio(forms));
    TfrmAvvio& m = *forms.frmAvvio;
    m.show();
    // The recorders are created after the menu is shown; opened links, help requests and modal
    // windows are read from them.
    RecordingOpener opener;
    RecordingHelp help;
    ScriptedModalRunner runner;
    QTest::mouseClick(child<ClickableImage>(&m, "imgInfo"), Qt::LeftButton);
    QTest::mouseClick(child<ClickableImage>(&m, "imgCopyright"), Qt::LeftButton);
    QCOMPARE(runner.classNames, QStringList({"orv::TfrmInfo", "orv::TfrmSplash"}));
    QTest::mouseClick(child<ClickableImage>(&m, "imgGuida"), Qt::LeftButton);
    // Help is asked for the menu's topic, with the menu as its owner.
    QCOMPARE(help.topics, QList<HelpTopic>{HelpTopic::Avvio});
    QCOMPARE(help.owners, QList<QWidget*>{&m});
    QTest::mouseClick(child<ClickableImage>(&m, "imgSito"), Qt::LeftButton);
    QCOMPARE(opener.targets, QStringList{"https://www.orvalis.example/"});
    // The site picture shows the same address it opens.
    QCOMPARE(child<ClickableImage>(&m, "imgSito")->text(), QStringLiteral("https://www.orvalis.example/"));
    QVERIFY(m.isVisible());
    QVERIFY(!forms.terminated());
}

// Every area without a mouse: its Alt+letter from anywhere in the menu, or
// Enter and Space on its button.
void TestFlow::areasByKeyboard_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("area");
    const struct {
        const char* name;
        Qt::Key letter;
        Form area;
    } areas[] = {{"Dipendenti", Qt::Key_A, Form::Anagrafica},
                 {"Rilevazione", Qt::Key_R, Form::Accesso},
                 {"Riepilogo", Qt::Key_P, Form::MenuRiepilogo}};
    for (const auto& a : areas) {
        const QString button = QStringLiteral("btn") + QLatin1String(a.name);
        QTest::newRow(qPrintable(button + " Alt")) << button << int(a.letter) << int(Qt::AltModifier) << int(a.area);
        QTest::newRow(qPrintable(button + " Enter"))
            << button << int(Qt::Key_Return) << int(Qt::NoModifier) << int(a.area);
        QTest::newRow(qPrintable(button + " Space"))
            << button << int(Qt::Key_Space) << int(Qt::NoModifier) << int(a.area);
    }
}

void TestFlow::areasByKeyboard()
{
    QFETCH(QString, button);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, area);
    Forms forms;
    forms.frmAvvio = forms.own(Form::Avvio, new TfrmAvvio(forms));
    QWidget standIn;
    forms.adopt(Form(area), &standIn, false);
    forms.frmAvvio->show();
    // Keys are sent only once the menu is the active window, because a shortcut would not fire
    // otherwise.
    QVERIFY(QTest::qWaitForWindowActive(forms.frmAvvio));
    auto* target = child<ClickableImage>(forms.frmAvvio, qPrintable(button));
    // A shortcut works wherever the focus is; Enter and Space on the button itself.
    QWidget* focus = modifiers == Qt::AltModifier ? child<ClickableImage>(forms.frmAvvio, "imgInfo") : target;
    focus->setFocus();
    QTest::keyClick(focus, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QVERIFY(standIn.isVisible());
    QVERIFY(!forms.frmAvvio->isVisible());
    forms.adopt(Form(area), nullptr, false);
}

void TestFlow::menuTabOrderAndArrows()
{
    Forms forms;
    forms.frmAvvio = forms.own(Form::Avvio, new TfrmAvvio(forms));
    TfrmAvvio& m = *forms.frmAvvio;
    m.show();
    QVERIFY(QTest::qWaitForWindowActive(&m));
    // The first area button has the focus when the menu opens.
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("btnDipendenti"));

    // One stop per command, in the order of the screen, round to the start.
    const QStringList order{"imgInfo",      "imgGuida",    "btnDipendenti", "btnRilevazione", "btnRiepilogo",
                            "imgCopyright", "imgRegistro", "imgSito",       "imgEsci"};
    // Tab is pressed once per stop, starting at imgInfo, so after nine presses the focus is back
    // at the start.
    child<ClickableImage>(&m, "imgInfo")->setFocus();
    QStringList seen;
    for (int i = 0; i < order.size(); ++i) {
        seen << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(seen, order);
    QCOMPARE(QApplication::focusWidget()->objectName(), order.first());

    // Left and Right step along the areas, round the row.
    child<ClickableImage>(&m, "btnDipendenti")->setFocus();
    // Right wraps from the last area to the first, and Left from the first back to the last.
    const std::pair<Qt::Key, const char*> steps[] = {{Qt::Key_Right, "btnRilevazione"},
                                                     {Qt::Key_Right, "btnRiepilogo"},
                                                     {Qt::Key_Right, "btnDipendenti"},
                                                     {Qt::Key_Left, "btnRiepilogo"}};
    for (const auto& [key, expected] : steps) {
        QTest::keyClick(QApplication::focusWidget(), key);
        QCOMPARE(QApplication::focusWidget()->objectName(), QLatin1String(expected));
    }

    // The footer's commands by their letters; the tooltips name them.
    RecordingOpener opener;
    ScriptedModalRunner runner;
    for (Qt::Key letter : {Qt::Key_I, Qt::Key_C, Qt::Key_W}) {
        m.activateWindow(); // back from the window the last key opened
        QVERIFY(QTest::qWaitForWindowActive(&m));
        QTest::keyClick(&m, letter, Qt::AltModifier);
    }
    QCOMPARE(runner.classNames, QStringList({"orv::TfrmInfo", "orv::TfrmSplash"}));
    // Only Alt+W opened a link.
    QCOMPARE(opener.targets.size(), 1);
    QCOMPARE(child<ClickableImage>(&m, "imgEsci")->toolTip(), QStringLiteral("Esci dal programma (Alt+U)"));
    // Alt+U, named in the exit picture's tooltip, ends the program.
    QTest::keyClick(&m, Qt::Key_U, Qt::AltModifier);
    QVERIFY(forms.terminated());
}

void TestFlow::closingTheMenuEndsTheProgram_data()
{
    QTest::addColumn<bool>("byExitPicture");
    QTest::newRow("exit picture") << true;
    QTest::newRow("close box") << false;
}

void TestFlow::closingTheMenuEndsTheProgram()
{
    QFETCH(bool, byExitPicture);
    orvtest::ProgramFolderFixture folder;
    Forms forms;
    startUp(forms);
    // Moves to the menu, which hides the login without destroying it.
    forms.switchTo(Form::Avvio, forms.frmPassword);
    QVERIFY(!forms.frmPassword->isVisible()); // the login exists, hidden
    if (byExitPicture)
        QTest::mouseClick(child<ClickableImage>(forms.frmAvvio, "imgEsci"), Qt::LeftButton);
    else
        forms.frmAvvio->close();
    QVERIFY(forms.terminated());
    QVERIFY(!forms.frmAvvio->isVisible());
}

void TestFlow::esciOnLoginEndsTheProgram()
{
    orvtest::ProgramFolderFixture folder;
    Forms forms;
    startUp(forms);
    // The login's exit button ends the program at once; both the login and the menu are left
    // hidden.
    QTest::mouseClick(child<QWidget>(forms.frmPassword, "cmdEsci"), Qt::LeftButton);
    QVERIFY(forms.terminated());
    QVERIFY(!forms.frmPassword->isVisible());
    QVERIFY(!forms.frmAvvio->isVisible());
}

QTEST_MAIN(TestFlow)
#include "tst_flow.moc"
