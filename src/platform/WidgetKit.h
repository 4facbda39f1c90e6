#pragma once
// The pieces every screen shares. Each is attached with one call and owned by
// the widget it serves (no manual cleanup).
//
//   FocusHighlight  the "eff" shape: 4 px larger than its field on every side,
//                   behind it, visible only while the field has the focus.
//   EnterChain      Enter/Return in a control moves the focus to the next one of
//                   a fixed order. It never saves anything.
//   KeyFilters      upper-casing fields, digit-only fields, list-only combos.
//   StatusHints     hovering a command writes its hint into a status label;
//                   moving over a background empties it.
//   ClickableImage  a picture from an SVG resource, hand cursor, clicked().
//   LinkLabel       underlined link text with its rest/pressed colours.
//   GradientBackground  vertical gradient painted behind a window's contents.
//   DesignPanel     a fixed design-size panel kept centred in a (maximised) window.
#include <QColor>
#include <QIcon>
#include <QKeySequence>
#include <QLabel>
#include <QList>
#include <QPair>
#include <QString>

class QComboBox;
class QLineEdit;
class QPushButton;
class QSvgRenderer;

namespace orv {

class FocusHighlight {
public:
    static constexpr int Margin = 4;
    static inline const QColor Yellow = QColor(0xFF, 0xFF, 0x00);

    // Places `eff` 4 px around `field`, stacks it under the field, hides it, and
    // shows it while the field has the focus. Follows the field's moves/resizes.
    // Both must share the same parent.
    static void attach(QWidget* field, QWidget* eff);
    // Creates the shape in the field's parent, named "eff" + the field's name
    // without its "txt"/"cbo"/"lst" prefix (txtCognome -> effCognome), attaches it
    // and returns it.
    static QWidget* create(QWidget* field, const QColor& color = Yellow);
};

class EnterChain {
public:
    // Enter (Return or the keypad's Enter) in order[i] moves the focus to
    // order[i + 1]. With `wrap`, Enter in the last goes back to the first;
    // otherwise the last control is left alone. The key is consumed.
    static void install(const QList<QWidget*>& order, bool wrap = false);
    // One link of a chain: Enter in `from` focuses `to`.
    static void link(QWidget* from, QWidget* to);
};

// From now on, Enter on any focused push button presses it, as Space does
// (Qt leaves Enter to a dialog's default buttons). Called once at start-up.
void enterPressesButtons();
// A button that is never the window's default, so that Enter in a field does
// not press it by accident; Enter on the button itself still does.
void notDefault(QPushButton* button);

class KeyFilters {
public:
    // The text becomes its trimmed ASCII upper-case form on every key release
    // and after every edit (so pasted or dropped text too). Accented letters
    // stay as they are.
    static void upperCaseOnRelease(QLineEdit* field);
    // Typed characters: digits only. Editing and moving keys pass (Backspace,
    // Delete, arrows, Home, End, with Shift to select), so do the editing
    // shortcuts (Ctrl+C, Ctrl+V, Ctrl+X, Ctrl+A, Ctrl+Z) and the window's Tab,
    // Enter and Escape. Text arriving otherwise (a paste, a drop) keeps only its digits.
    static void digitsOnly(QLineEdit* field);
    // The same typed-key filter without touching pasted or dropped text: a
    // checker judges what was pasted as it is (letters included).
    static void digitKeys(QLineEdit* field);
    // A non-editable combo whose value comes from its list: typed characters
    // are discarded (no type-ahead). Arrow keys still move through the list.
    static void noTyping(QComboBox* combo);
};

class StatusHints : public QObject {
    Q_OBJECT
public:
    // `status` is the label that shows the hints; the object is owned by it.
    explicit StatusHints(QLabel* status);

    // Hovering `command`, or the focus reaching it when it is a picture
    // button, shows `hint`, followed by its shortcut if it has one ("... (Alt+S)"). The hint is also the command's
    // accessible description, and the accessible name of a picture without a caption.
    void add(QWidget* command, const QString& hint);
    void add(const QList<QPair<QWidget*, QString>>& table);
    // Moving the mouse over `background`, or over a caption label inside it
    // that is not a command, empties the status text (captions are
    // part of the background; fields and buttons are not). Typically the
    // window and its design panel.
    void addBackground(QWidget* background);

    QString hintOf(const QWidget* command) const; // as shown, shortcut included

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool overBackground(QWidget* target) const;
    QLabel* status_;
    QList<QPair<QWidget*, QString>> hints_;
    QList<QWidget*> backgrounds_;
};

class ClickableImage : public QLabel {
    Q_OBJECT
public:
    // `resource` is an SVG (":/shell/logo.svg") painted to fill the widget,
    // sharp at any size; other image formats are scaled. Hand cursor. It acts
    // as a button for the keyboard too: it takes the focus with Tab, shows it
    // with a frame, clicks on Enter and Space, and screen readers see a button
    // named by its accessible name (its hint, given through StatusHints).
    // Made plain (setClickable(false)), screen readers read its caption as
    // text, or skip it when it has none.
    // The label's text, if any, is painted over the SVG as real text (use
    // setText, setFont, setAlignment, setWordWrap, setMargin as on any QLabel).
    // `name` becomes the objectName (the control name, e.g. "imgGuida").
    ClickableImage(const QString& resource, const QString& name, QWidget* parent = nullptr);
    void setResource(const QString& resource);
    QString resource() const { return resource_; }
    // Without the hand cursor, focus and click (a plain picture, e.g. a logo).
    void setClickable(bool on);
    bool isClickable() const { return clickable_; }
    // A key (Alt+letter) that clicks it while its window is active; StatusHints
    // names it at the end of the hint.
    void setShortcut(const QKeySequence& key);
    QKeySequence shortcut() const { return shortcut_; }
    // What pressing it by keyboard or mouse does: pressed, released, clicked.
    void click();

signals:
    void pressed();
    void released();
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void paintPicture(QPaintEvent* event);

    QString resource_;
    QKeySequence shortcut_;
    QSvgRenderer* svg_ = nullptr; // parsed on the first paint that needs it
    bool isSvg_ = false;
    bool clickable_ = true;
    bool down_ = false;
};

class LinkLabel : public QLabel {
    Q_OBJECT
public:
    static inline const QColor Rest = QColor(0x00, 0x00, 0x8B);    // dark blue
    static inline const QColor Pressed = QColor(0xFF, 0xA5, 0x00); // orange

    // Underlined Tahoma 14, dark blue, hand cursor.
    LinkLabel(const QString& text, const QString& name, QWidget* parent = nullptr);

    QColor color() const { return color_; }
    void setColor(const QColor& c);
    // The icon beside the link: pressing it colours the link too, and its click
    // is the link's click.
    void pairWith(ClickableImage* icon);

signals:
    void pressed();  // mouse button down on the link (colour: orange)
    void released(); // button up (colour: dark blue)
    void clicked();  // after released, when the button went up on the link

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QColor color_;
    bool down_ = false;
};

class GradientBackground : public QObject {
    Q_OBJECT
public:
    // Paints `top` to `bottom` behind everything else of `window` (owned by it).
    static GradientBackground* apply(QWidget* window, const QColor& top, const QColor& bottom);

    QColor top() const { return top_; }
    QColor bottom() const { return bottom_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    GradientBackground(QWidget* window, const QColor& top, const QColor& bottom);
    QColor top_;
    QColor bottom_;
};

class DesignPanel : public QWidget {
    Q_OBJECT
public:
    // A child of `window` of exactly `design` size, kept centred in it; place the
    // controls in it at their design coordinates. The window's minimum size is
    // the panel's, so nothing is ever cut.
    DesignPanel(const QSize& design, QWidget* window, const QString& name = QStringLiteral("panDesign"));

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void centre();
};

// A fixed-size window's client area: `size` exactly, not resizable.
void setFixedClientSize(QWidget* window, const QSize& size);
// A title bar without buttons (no close box, no minimise/maximise), so the
// window can be left only through its own commands.
void removeTitleBarButtons(QWidget* window);
// Centres a top-level window on its screen's available area.
void centreOnScreen(QWidget* window);
// Marks a window maximised and sizes it to the screen's available area too,
// so it fills the screen even in a session without a window manager.
void maximise(QWidget* window);
// An icon drawn from an SVG resource at `size` (and twice that for high-DPI
// screens), without going through the icon-engine plugin.
QIcon svgIcon(const QString& resource, const QSize& size);
// A plain label at a design place, in `font`; named `name`.
QLabel* makeLabel(QWidget* parent, const QString& name, const QString& text, const QRect& place, const QFont& font,
                  const QColor& color = QColor());
// A push button at a design place in the screens' button face (bold Verdana 11),
// with the hand cursor unless `pointing` is false; named `name`.
QPushButton* makeButton(QWidget* parent, const QString& name, const QString& text, const QRect& place,
                        bool pointing = true);
// A hidden label named `name`: it only holds a value for the window's own logic.
QLabel* makeHiddenLabel(QWidget* parent, const QString& name);
// A line edit at a design place, in `font`; named `name`.
QLineEdit* makeEdit(QWidget* parent, const QString& name, const QRect& place, const QFont& font);
// Names `field` for screen readers after its caption label, without the
// closing colon ("Cognome:" -> "Cognome"), and makes the label its buddy.
void nameAfterCaption(QWidget* field, QLabel* caption);
// Keeps `w` out of what a screen reader reads: a mouse-only copy of a command
// that has its own keyboard stop, or a decoration. Call it before the window
// is first shown. A plain picture without a caption is decoration already.
void hideFromScreenReaders(QWidget* w);
// A plain widget at a design place filled with `color`; named `name`.
QWidget* makePanel(QWidget* parent, const QString& name, const QRect& place, const QColor& color);
// A drop-down list at a design place holding `items`, in `font`; named `name`.
QComboBox* makeCombo(QWidget* parent, const QString& name, const QStringList& items, const QRect& place,
                     const QFont& font);
// A ClickableImage of `resource` at a design place; named `name`.
ClickableImage* makeImage(QWidget* parent, const QString& resource, const QString& name, const QRect& place);

} // namespace orv
