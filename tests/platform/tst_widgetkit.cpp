// The widget kit every screen shares, driven with real key and mouse events.
#include "platform/Fonts.h"
#include "platform/Navigator.h"
#include "platform/PreRendered.h"
#include "platform/WidgetKit.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFontInfo>
#include <QLineEdit>
#include <QPainter>
#include <QSvgRenderer>
#include <QTest>

using namespace orv;

namespace {

// A window with a few fields, shown and active so focus changes are real.
struct Window {
    // Declared before the edits, so it exists when they take it as parent; it deletes them when
    // destroyed, so the raw pointers need no cleanup.
    QWidget w;
    QLineEdit* a = new QLineEdit(&w);
    QLineEdit* b = new QLineEdit(&w);
    QLineEdit* c = new QLineEdit(&w);
    Window()
    {
        // These are the same names the card screen gives its fields, so the helpers that derive
        // names from them see real input.
        a->setObjectName(QStringLiteral("txtCognome"));
        b->setObjectName(QStringLiteral("txtNome"));
        c->setObjectName(QStringLiteral("txtCodFisc"));
        // With the 4-pixel highlight margin, a's shape spans y 16 to 46 and b's spans 56 to 86, so
        // neighbouring highlights never overlap.
        a->setGeometry(20, 20, 100, 22);
        b->setGeometry(20, 60, 100, 22);
        c->setGeometry(20, 100, 100, 22);
        w.resize(300, 200);
        // The window is shown and activated before the constructor returns, so setFocus in each
        // test produces real focus-in and focus-out events. qWaitForWindowActive fails the test if
        // activation never arrives.
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
    }
};

// QTest::keyClicks knows only ASCII; accented letters go as text events.
void typeText(QWidget* w, const QString& text)
{
    // Each character is sent on its own. Code points under 128 go through keyClick as a Latin-1
    // char, and Qt derives the key from it. Any other character goes as a Key_unknown event that
    // carries the character as its text, which a QLineEdit still inserts.
    for (QChar ch : text) {
        if (ch.unicode() < 128)
            QTest::keyClick(w, ch.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

} // namespace

// Each private slot is one test case run by QTEST_MAIN. A slot ending in _data supplies rows for
// the slot of the same name without the suffix, which then runs once per row.
class TestWidgetKit : public QObject {
    Q_OBJECT
private slots:
    void focusHighlightFollowsFocus();
    void enterChainMovesFocusAndWraps();
    void upperCaseOnReleaseAndPaste();
    void digitsOnlyKeys_data();
    void digitsOnlyKeys();
    void digitsOnlyHoldsForPaste();
    void noTypingDiscardsTypedKeys();
    void statusHintsShowAndBackgroundClears();
    void clickableImageClicksOnlyInside();
    void clickableImageByKeyboardAndScreenReader();
    void preRenderedArtIsTheSvgDrawnNow();
    void linkColoursFollowButton();
    void gradientAndDesignPanel();
    void fontsMapToDebianFamilies();
    void formsSwitchShowsTargetFirstAndOwns();
};

void TestWidgetKit::focusHighlightFollowsFocus()
{
    Window win;
    // FocusHighlight::create replaces the field name's txt prefix with eff, so txtCognome gives
    // effCognome. It places the highlight 4 pixels outside the field on every side: the 100x22
    // field at 20,20 gives a 108x30 shape at 16,16.
    QWidget* eff = FocusHighlight::create(win.a);
    QCOMPARE(eff->objectName(), QStringLiteral("effCognome"));
    QCOMPARE(eff->geometry(), win.a->geometry().adjusted(-4, -4, 4, 4));
    win.b->setFocus();
    // The highlight shows only while its own field has focus. Moving focus to b hides it, and
    // focus back on a shows it again.
    QVERIFY(!eff->isVisible());
    win.a->setFocus();
    QVERIFY(eff->isVisible());
    // Behind the field: the field is found at its own centre, not the shape.
    QCOMPARE(win.w.childAt(win.a->geometry().center()), win.a);
    win.c->setFocus();
    QVERIFY(!eff->isVisible());
    // Moving the field to 40,30 must carry the highlight to 36,26, even while it is hidden.
    win.a->move(40, 30);
    QCOMPARE(eff->geometry(), win.a->geometry().adjusted(-4, -4, 4, 4));
}

void TestWidgetKit::enterChainMovesFocusAndWraps()
{
    Window win;
    // With wrap set to true, Enter on the last field of the chain goes back to the first.
    EnterChain::install({win.a, win.b, win.c}, true);
    win.a->setFocus();
    // This text is compared after the full cycle, so Enter must move focus without editing or
    // clearing the field it leaves.
    win.a->setText(QStringLiteral("x"));
    QTest::keyClick(win.a, Qt::Key_Return);
    QVERIFY(win.b->hasFocus());
    QTest::keyClick(win.b, Qt::Key_Enter); // keypad Enter too
    QVERIFY(win.c->hasFocus());
    QTest::keyClick(win.c, Qt::Key_Return);
    QVERIFY(win.a->hasFocus());
    QCOMPARE(win.a->text(), QStringLiteral("x"));

    // A second window whose chain is installed without the wrap argument, so the chain is open.
    Window open;
    EnterChain::install({open.a, open.b});
    open.b->setFocus();
    QTest::keyClick(open.b, Qt::Key_Return); // the last one without wrap stays
    QVERIFY(open.b->hasFocus());
}

void TestWidgetKit::upperCaseOnReleaseAndPaste()
{
    Window win;
    // The filter turns a-z into capitals and drops blanks at the ends. " rssmra" typed gives
    // RSSMRA, with the leading space gone.
    KeyFilters::upperCaseOnRelease(win.c);
    win.c->setFocus();
    QTest::keyClicks(win.c, QStringLiteral(" rssmra"));
    QCOMPARE(win.c->text(), QStringLiteral("RSSMRA"));
    // Accented letters are not letters a-z: they stay as typed.
    win.c->clear();
    // typeText is needed here because keyClicks sends only ASCII. The accented letter stays lower
    // case while b becomes B.
    typeText(win.c, QStringLiteral("àb"));
    QCOMPARE(win.c->text(), QStringLiteral("àB"));
    win.c->clear();
    // The filter works on a paste too. Spaces at the start and a space and tab at the end are
    // removed, and every letter comes out upper case.
    QGuiApplication::clipboard()->setText(QStringLiteral("  it60x0542811101000000123456 \t"));
    win.c->paste();
    QCOMPARE(win.c->text(), QStringLiteral("IT60X0542811101000000123456"));
}

void TestWidgetKit::digitsOnlyKeys_data()
{
    // Each row gives what is typed and what the field must then hold.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    // clang-format off
    QTest::newRow("digits") << "0123456789" << "0123456789";
    QTest::newRow("letters and signs dropped") << "1a2-3 4.5,6+" << "123456";
    QTest::newRow("accented dropped") << "7è8" << "78";
    // clang-format on
}

// Every row runs in a fresh Window, so text typed in an earlier row cannot carry over.
void TestWidgetKit::digitsOnlyKeys()
{
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    Window win;
    KeyFilters::digitsOnly(win.a);
    win.a->setFocus();
    typeText(win.a, typed);
    QCOMPARE(win.a->text(), expected);
}

// Besides filtering typed characters, digitsOnly must leave the editing keys working and filter
// pasted text as well.
void TestWidgetKit::digitsOnlyHoldsForPaste()
{
    Window win;
    KeyFilters::digitsOnly(win.a);
    win.a->setFocus();
    QTest::keyClicks(win.a, QStringLiteral("1234"));
    // Left puts the cursor between 3 and 4, so Backspace removes the 3 and 1234 becomes 124.
    // Delete then removes the 4 to the right of the cursor, leaving 12.
    QTest::keyClick(win.a, Qt::Key_Left);
    QTest::keyClick(win.a, Qt::Key_Backspace);
    QCOMPARE(win.a->text(), QStringLiteral("124"));
    QTest::keyClick(win.a, Qt::Key_Delete);
    QCOMPARE(win.a->text(), QStringLiteral("12"));
    // The editing keys work as in any field: Home, then Ctrl+V pastes there.
    QGuiApplication::clipboard()->setText(QStringLiteral("99"));
    QTest::keyClick(win.a, Qt::Key_Home);
    QTest::keyClick(win.a, Qt::Key_V, Qt::ControlModifier);
    // 99 is inserted at the start, giving 9912, and the cursor ends after the pasted text, at
    // position 2.
    QCOMPARE(win.a->text(), QStringLiteral("9912"));
    QCOMPARE(win.a->cursorPosition(), 2);
    // Shift+End selects, Ctrl+C copies, Ctrl+A and Delete empty it, Ctrl+Z brings it back.
    QTest::keyClick(win.a, Qt::Key_End, Qt::ShiftModifier);
    QCOMPARE(win.a->selectedText(), QStringLiteral("12"));
    QTest::keyClick(win.a, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("12"));
    QTest::keyClick(win.a, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(win.a, Qt::Key_Delete);
    QCOMPARE(win.a->text(), QString());
    QTest::keyClick(win.a, Qt::Key_Z, Qt::ControlModifier);
    // Undo brings back the whole text that the Ctrl+A and Delete removed.
    QCOMPARE(win.a->text(), QStringLiteral("9912"));
    // A paste, by key or from the context menu, keeps only the digits.
    QGuiApplication::clipboard()->setText(QStringLiteral("IT 20-24\n05"));
    QTest::keyClick(win.a, Qt::Key_End);
    QTest::keyClick(win.a, Qt::Key_V, Qt::ControlModifier);
    // Only the digits of the clipboard text, 202405, survive. They land after 9912 because End put
    // the cursor there.
    QCOMPARE(win.a->text(), QStringLiteral("9912202405"));
    win.a->paste();
    // QLineEdit::paste inserts at the cursor, which is now at the end, so the same six digits are
    // appended again.
    QCOMPARE(win.a->text(), QStringLiteral("9912202405202405"));
}

void TestWidgetKit::noTypingDiscardsTypedKeys()
{
    QWidget w;
    auto* combo = new QComboBox(&w);
    combo->addItems({QStringLiteral("INGRESSO"), QStringLiteral("USCITA")});
    KeyFilters::noTyping(combo);
    w.show();
    combo->setFocus();
    // Without the filter, a QComboBox would select the first item starting with the typed letter.
    // Here the key is dropped and the first item stays.
    QTest::keyClicks(combo, QStringLiteral("u"));
    QCOMPARE(combo->currentText(), QStringLiteral("INGRESSO"));
    QVERIFY(!combo->isEditable());
    // Arrow keys are not discarded, so the selection can still be changed from the keyboard.
    QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(combo->currentText(), QStringLiteral("USCITA"));
}

void TestWidgetKit::statusHintsShowAndBackgroundClears()
{
    QWidget w;
    w.resize(300, 200);
    auto* status = new QLabel(QStringLiteral("Pronto per salvare una nuova scheda..."), &w);
    status->setGeometry(0, 180, 300, 20);
    auto* save = new QWidget(&w);
    save->setGeometry(10, 10, 40, 40);
    auto* caption = new QLabel(QStringLiteral("Cognome:"), &w);
    caption->setGeometry(100, 10, 80, 20);
    // StatusHints writes a widget's hint into the status label when the pointer enters that
    // widget. It clears the label when the pointer is over a widget registered as background, and
    // the caption counts as background because it sits on it. The starting text stays until the
    // first hint.
    auto* hints = new StatusHints(status);
    hints->add({{save, QStringLiteral("Salva la scheda corrente in archivio.")}});
    hints->addBackground(&w);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));

    QCOMPARE(status->text(), QStringLiteral("Pronto per salvare una nuova scheda..."));
    QEvent enter(QEvent::Enter);
    // Sending QEvent::Enter directly triggers the hint without real pointer movement.
    QApplication::sendEvent(save, &enter);
    QCOMPARE(status->text(), QStringLiteral("Salva la scheda corrente in archivio."));
    QTest::mouseMove(&w, QPoint(30, 30)); // over the command: the hint stays
    QCOMPARE(status->text(), QStringLiteral("Salva la scheda corrente in archivio."));
    QTest::mouseMove(&w, QPoint(140, 20)); // over a caption, part of the background
    QVERIFY(status->text().isEmpty());
    // The hint is shown again and then cleared by an empty part of the background, not only by a
    // caption.
    QApplication::sendEvent(save, &enter);
    QTest::mouseMove(&w, QPoint(200, 100));
    QVERIFY(status->text().isEmpty());
    // hintOf returns the registered text whatever the label currently shows.
    QCOMPARE(hints->hintOf(save), QStringLiteral("Salva la scheda corrente in archivio."));
}

void TestWidgetKit::clickableImageClicksOnlyInside()
{
    ClickableImage img(QStringLiteral(":/shell/guida.svg"), QStringLiteral("imgGuida"));
    img.resize(29, 28);
    img.show();
    QCOMPARE(img.objectName(), QStringLiteral("imgGuida"));
    // The pointing-hand cursor comes from the constructor; the test sets no cursor.
    QCOMPARE(img.cursor().shape(), Qt::PointingHandCursor);
    int clicks = 0;
    connect(&img, &ClickableImage::clicked, [&] { ++clicks; });
    // clicked fires only when a left press and its release both fall inside the image. A release
    // outside, a right button and setClickable(false) each leave the count at 1.
    QTest::mouseClick(&img, Qt::LeftButton);
    QCOMPARE(clicks, 1);
    QTest::mousePress(&img, Qt::LeftButton);
    QTest::mouseRelease(&img, Qt::LeftButton, {}, QPoint(100, 100)); // released outside
    QCOMPARE(clicks, 1);
    QTest::mouseClick(&img, Qt::RightButton);
    QCOMPARE(clicks, 1);
    img.setClickable(false);
    QTest::mouseClick(&img, Qt::LeftButton);
    QCOMPARE(clicks, 1);
}

// The pictures drawn at build time must be what their SVG draws today.
// A picture that acts as a button: Tab reaches it, Enter and Space click it,
// its Alt+letter clicks it from anywhere in the window and is named in the
// hint, and a screen reader sees a button named by the hint that it can press.
void TestWidgetKit::clickableImageByKeyboardAndScreenReader()
{
    Window win;
    auto* status = new QLabel(&win.w);
    // makeImage places each picture at the given rectangle as a child of the window. The logo,
    // made non-clickable, is the negative case for both focus and accessibility.
    auto* save = makeImage(&win.w, QStringLiteral(":/shell/chiave.svg"), QStringLiteral("cmdSalva"), {130, 20, 32, 32});
    auto* logo = makeImage(&win.w, QStringLiteral(":/shell/chiave.svg"), QStringLiteral("imgLogo"), {170, 20, 32, 32});
    logo->setClickable(false);
    save->setShortcut(QKeySequence(Qt::ALT | Qt::Key_S));
    auto* hints = new StatusHints(status);
    // The status text shows this hint followed by the shortcut in parentheses, both on focus and
    // on hover.
    hints->add(save, QStringLiteral("Salva la scheda corrente in archivio."));
    save->show();
    logo->show();
    int clicks = 0;
    connect(save, &ClickableImage::clicked, [&] { ++clicks; });

    win.a->setFocus();
    // Three Tabs go from a to b, then to c, then to save. The images were created after the edits,
    // so they come later in the default tab order, and focus-in shows the hint.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), save); // after the three fields; the logo is never reached
    QCOMPARE(status->text(), QStringLiteral("Salva la scheda corrente in archivio. (Alt+S)")); // as the mouse shows it
    // Clearing the label means the later hover check proves the pointer rewrites the hint and does
    // not just find the one left by focus.
    status->clear();
    QTest::keyClick(save, Qt::Key_Return);
    QTest::keyClick(save, Qt::Key_Space);
    QCOMPARE(clicks, 2);
    QVERIFY(!save->grab().toImage().isNull()); // the focus frame paints
    win.b->setFocus();
    // The Alt+S shortcut clicks the image while b keeps focus, so it acts from anywhere in the
    // window.
    QTest::keyClick(win.b, Qt::Key_S, Qt::AltModifier);
    QCOMPARE(clicks, 3);
    QCOMPARE(QApplication::focusWidget(), win.b);

    QTest::mouseMove(save);
    // QTRY_COMPARE retries for a while, since the enter produced by mouseMove may be handled after
    // the call returns.
    QTRY_COMPARE(status->text(), QStringLiteral("Salva la scheda corrente in archivio. (Alt+S)"));

    // The accessible name is the hint without the shortcut suffix. The press action emits clicked
    // exactly as a mouse click does.
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(save);
    QVERIFY(a);
    QCOMPARE(a->role(), QAccessible::Button);
    QCOMPARE(a->text(QAccessible::Name), QStringLiteral("Salva la scheda corrente in archivio."));
    QVERIFY(a->actionInterface());
    a->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(clicks, 4);
    QVERIFY(QAccessible::queryAccessibleInterface(logo)->role() != QAccessible::Button);
}

void TestWidgetKit::preRenderedArtIsTheSvgDrawnNow()
{
    // Each entry of the build-time table must equal, pixel for pixel, what QSvgRenderer draws now
    // into a transparent premultiplied image of the same size with antialiasing.
    QVERIFY(preRenderedArtCount > 0);
    for (int i = 0; i < preRenderedArtCount; ++i) {
        const PreRenderedArt& art = preRenderedArt[i];
        // The table stores the resource path as UTF-16 data, so it is read back with fromUtf16.
        const QString resource = QString::fromUtf16(art.resource);
        const QSize size(art.width, art.height);
        QImage now(size, QImage::Format_ARGB32_Premultiplied);
        // A new QImage has undefined pixels, so without the transparent fill the comparison would
        // depend on leftover memory.
        now.fill(Qt::transparent);
        QPainter p(&now);
        p.setRenderHint(QPainter::Antialiasing);
        QSvgRenderer(resource).render(&p);
        // The painter is ended before the compare so that all drawing has reached the image.
        p.end();
        QCOMPARE(preRendered(resource, size), now);
        // Pictures are stored only at their exact size; one pixel wider yields a null image.
        QVERIFY(preRendered(resource, size + QSize(1, 0)).isNull());
    }
    // The login's banner, opaque, paints exactly the picture drawn at build time.
    ClickableImage banner(QStringLiteral(":/shell/login.svg"), QStringLiteral("imgLogo"));
    // At 434x100 the grabbed banner, converted to the same pixel format, must equal the stored
    // picture for that size.
    banner.resize(434, 100);
    QCOMPARE(banner.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
             preRendered(QStringLiteral(":/shell/login.svg"), banner.size()));
}

void TestWidgetKit::linkColoursFollowButton()
{
    QWidget w;
    auto* link = new LinkLabel(QStringLiteral("Visualizza guida in formato PDF"), QStringLiteral("lnkWeb"), &w);
    auto* icon = new ClickableImage(QStringLiteral(":/shell/pdf.svg"), QStringLiteral("imgPDF"), &w);
    icon->setGeometry(0, 40, 28, 32);
    link->setGeometry(40, 0, 300, 26);
    // pairWith links the icon to the label, so pressing the icon changes the label's colour and
    // clicks it too.
    link->pairWith(icon);
    w.show();
    int clicks = 0;
    connect(link, &LinkLabel::clicked, [&] { ++clicks; });

    // The label draws underlined text in its rest colour and switches to the pressed colour while
    // the button is held. It mirrors each colour into the palette's WindowText and emits clicked
    // once per press and release.
    QVERIFY(link->font().underline());
    QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(link->color(), QColor(0x00, 0x00, 0x8B));
    QCOMPARE(link->palette().color(QPalette::WindowText), QColor(0x00, 0x00, 0x8B));
    QTest::mousePress(link, Qt::LeftButton);
    QCOMPARE(link->color(), QColor(0xFF, 0xA5, 0x00));
    QCOMPARE(link->palette().color(QPalette::WindowText), QColor(0xFF, 0xA5, 0x00));
    QTest::mouseRelease(link, Qt::LeftButton);
    QCOMPARE(link->color(), QColor(0x00, 0x00, 0x8B));
    QCOMPARE(clicks, 1);

    QTest::mousePress(icon, Qt::LeftButton); // the icon colours its link too
    QCOMPARE(link->color(), QColor(0xFF, 0xA5, 0x00));
    QTest::mouseRelease(icon, Qt::LeftButton);
    QCOMPARE(link->color(), QColor(0x00, 0x00, 0x8B));
    QCOMPARE(clicks, 2);
}

void TestWidgetKit::gradientAndDesignPanel()
{
    QWidget w;
    // apply paints a vertical gradient with the first colour on the top row and the second on the
    // bottom row.
    GradientBackground::apply(&w, Qt::white, QColor(0xBC, 0xCA, 0xE5));
    // DesignPanel keeps its design size centred in the parent and makes that size the parent's
    // minimum. In a 600x400 window the 200x100 panel sits at (600-200)/2 = 200 and (400-100)/2 =
    // 150. At 800x500 it moves to 300,200.
    auto* panel = new DesignPanel({200, 100}, &w);
    w.resize(600, 400);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(panel->geometry(), QRect(200, 150, 200, 100));
    QCOMPARE(w.minimumSize(), QSize(200, 100));
    w.resize(800, 500);
    QCOMPARE(panel->pos(), QPoint(300, 200));

    const QImage image = w.grab().toImage();
    QCOMPARE(image.pixelColor(5, 0), QColor(Qt::white));
    const QColor bottom = image.pixelColor(5, image.height() - 1);
    // Only red and blue are checked, each within 2 units, which allows for rounding on the last
    // row of the gradient.
    QVERIFY2(qAbs(bottom.red() - 0xBC) <= 2 && qAbs(bottom.blue() - 0xE5) <= 2, qPrintable(bottom.name()));
}

void TestWidgetKit::fontsMapToDebianFamilies()
{
    struct Case {
        const char* name;
        const char* family;
    };
    for (const Case c : {Case{"Verdana", "DejaVu Sans"}, Case{"Tahoma", "DejaVu Sans"},
                         Case{"Arial", "Liberation Sans"}, Case{"Courier New", "Liberation Mono"}}) {
        // The third argument asks for bold. QFontInfo reports the family actually resolved on this
        // system, not the one requested.
        const QFont f = appFont(QString::fromLatin1(c.name), 14, true);
        QCOMPARE(QFontInfo(f).family(), QString::fromLatin1(c.family));
        QVERIFY(f.bold());
        // printFont keeps the given size as points, while appFont converts design units: 16 x 72 /
        // 96 = 12.
        QCOMPARE(printFont(QString::fromLatin1(c.name), 9).pointSizeF(), 9.0);
    }
    // Screens give sizes in design units (1/96 inch): 16 units are 12 points.
    QCOMPARE(appFont(QStringLiteral("Arial"), 16).pointSizeF(), 12.0);
}

void TestWidgetKit::formsSwitchShowsTargetFirstAndOwns()
{
    QStringList events;
    // Records every show and hide in the shared log, so the order of events during a switch can be
    // compared.
    struct Probe : QWidget {
        QStringList* log;
        QString name;
        Probe(QStringList* l, QString n) : log(l), name(std::move(n)) {}
        void showEvent(QShowEvent*) override { *log << name + QStringLiteral(" shown"); }
        void hideEvent(QHideEvent*) override { *log << name + QStringLiteral(" hidden"); }
    };
    // The program's table is the shell's business: any enum names a place.
    enum class Place { Menu, Card, Clock };
    // A QPointer becomes null when its widget is deleted. This lets the check after the block see
    // that the Navigator destroyed the menu it owned.
    QPointer<Probe> menu;
    {
        Navigator forms;
        forms.setHome(Place::Menu);
        menu = forms.own(Place::Menu, new Probe(&events, QStringLiteral("menu")));
        Probe card(&events, QStringLiteral("card"));
        // card lives on the stack, so it is adopted rather than owned.
        forms.adopt(Place::Card, &card, false);
        card.show();
        // Clearing here drops the event from card.show, so only the switch is recorded.
        events.clear();
        // goHome shows the home form before hiding the one being left, which is the order the log
        // must hold.
        QVERIFY(forms.goHome(&card));
        QCOMPARE(events, QStringList({"menu shown", "card hidden"}));
        QVERIFY(!forms.switchTo(Place::Clock, menu)); // nothing there: the menu stays
        QVERIFY(menu->isVisible());
        QCOMPARE(forms.windows(), QList<QWidget*>{menu.data()});
        QVERIFY(!forms.terminated());
        forms.terminate();
        QVERIFY(forms.terminated());
        // Registering nullptr for Card leaves the Navigator no pointer to the stack card. That
        // card is destroyed before the Navigator at the end of the block, since it was declared
        // after it.
        forms.adopt(Place::Card, nullptr, false); // the stand-in dies first
    }
    QVERIFY(menu.isNull()); // owned windows go with the Navigator
}

QTEST_MAIN(TestWidgetKit)
#include "tst_widgetkit.moc"
