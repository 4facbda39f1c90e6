/*
 * Supplies the behaviours the screens share, mostly as QObject event filters parented to the
 * widget they watch, so each goes away with that widget. Focus highlights, Enter chains and key
 * filters react to the focus, move and key events of single fields. StatusHints watches its
 * commands and, once a background is registered, every event of the application, to set or empty a
 * status label. ClickableImage, LinkLabel, hidden widgets and combo boxes get their screen-reader
 * answers from one accessibility factory, installed on first use by their constructors or helpers.
 * Pictures and svgIcon use PreRendered art when the exact pixel size exists and parse the SVG only
 * otherwise; the make* helpers place and name plain Qt widgets at design coordinates.
 */
#include "WidgetKit.h"

#include "Fonts.h"
#include "PreRendered.h"
#include "archives/Text.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSvgRenderer>
#include <optional>

namespace orv {

// ---------------------------------------------------------------- FocusHighlight

namespace {

// Parented to the field, so it is deleted with it; the shape is held through QPointer, so a
// deleted shape turns every event into a no-op instead of a dangling call.
class HighlightFollower : public QObject {
public:
    // Placing once here fits the shape before any move or resize event arrives.
    HighlightFollower(QWidget* field, QWidget* eff) : QObject(field), field_(field), eff_(eff) { place(); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The shape is gone: the field still gets the event untouched.
        if (!eff_)
            return false;
        switch (event->type()) {
        case QEvent::FocusIn:
            // Placing again before showing also stacks the shape under the field again.
            place();
            eff_->show();
            break;
        case QEvent::FocusOut:
            eff_->hide();
            break;
        case QEvent::Move:
        case QEvent::Resize:
            place();
            break;
        // A field hidden while focused would otherwise leave its shape showing on its own.
        case QEvent::Hide:
            eff_->hide();
            break;
        default:
            break;
        }
        // The filter only watches; the field always receives the event too.
        return false;
    }

private:
    // The field's geometry is in its parent's coordinates, so the rect lands around the field only
    // when the shape shares that parent; with m = 4, a field at (10,20) sized 100x24 gives a shape
    // at (6,16) sized 108x32.
    void place()
    {
        const int m = FocusHighlight::Margin;
        eff_->setGeometry(field_->geometry().adjusted(-m, -m, m, m));
        // Stacking under keeps the field painted on top, so only the 4-px rim of the shape shows.
        eff_->stackUnder(field_);
    }

    QWidget* field_;
    QPointer<QWidget> eff_;
};

} // namespace

void FocusHighlight::attach(QWidget* field, QWidget* eff)
{
    // Clicks on the rim go through to whatever lies below, and Tab never stops on the shape.
    eff->setAttribute(Qt::WA_TransparentForMouseEvents);
    eff->setFocusPolicy(Qt::NoFocus);
    // The follower is owned by the field, and its constructor already places the shape.
    auto* follower = new HighlightFollower(field, eff);
    field->installEventFilter(follower);
    // A field that already has the focus will not get another FocusIn, so the starting visibility
    // is set from the current focus.
    eff->setVisible(field->hasFocus());
}

QWidget* FocusHighlight::create(QWidget* field, const QColor& color)
{
    // Created in the field's parent, which satisfies attach's rule that both share one parent.
    auto* eff = new QWidget(field->parentWidget());
    QString base = field->objectName();
    // Only the first matching prefix is cut: "txtCognome" becomes "Cognome"; a name with none of
    // the four prefixes is used whole, so "Nome" gives "effNome".
    for (const char* prefix : {"txt", "cbo", "lst", "mem"})
        if (base.startsWith(QLatin1String(prefix))) {
            base = base.mid(3);
            break;
        }
    eff->setObjectName(QStringLiteral("eff") + base);
    // A plain QWidget paints its palette's Window colour only with auto-fill on.
    eff->setAutoFillBackground(true);
    QPalette pal = eff->palette();
    pal.setColor(QPalette::Window, color);
    eff->setPalette(pal);
    attach(field, eff);
    return eff;
}

// ---------------------------------------------------------------- EnterChain

namespace {

// Owned by the source control; the target is held weakly, so a deleted target makes Enter pass
// through to `from` again.
class EnterLink : public QObject {
public:
    EnterLink(QWidget* from, QWidget* to) : QObject(from), to_(to) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !to_)
            return false;
        // Only Return and the keypad's Enter move on; every other key reaches `from` as usual.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        // The Tab reason makes the move look like Tab to receivers: StatusHints shows a picture
        // button's hint for it, as it does for Tab.
        to_->setFocus(Qt::TabFocusReason);
        // Consuming the key keeps `from` from acting on Enter itself.
        return true;
    }

private:
    QPointer<QWidget> to_;
};

} // namespace

void EnterChain::link(QWidget* from, QWidget* to) { from->installEventFilter(new EnterLink(from, to)); }

namespace {
// Enter on a focused push button presses it, as Space does. Qt does so only
// for a dialog's default buttons; the windows here make few buttons default,
// so that Enter in a field never presses one by accident.
class EnterPresses : public QObject {
public:
    using QObject::QObject;

protected:
    // Installed on the application, so it sees every key press of every object; only qualifying
    // push buttons are acted on.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* button = qobject_cast<QPushButton*>(watched);
        const auto* k = static_cast<QKeyEvent*>(event);
        // Buttons Qt already presses on Enter (default or auto-default) and disabled ones are left
        // alone. Masking out KeypadModifier lets the keypad's Enter through, while Ctrl+Enter or
        // Shift+Return is not handled here.
        if (!button || button->autoDefault() || button->isDefault() || !button->isEnabled() ||
            (k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter) || k->modifiers() & ~Qt::KeypadModifier)
            return false;
        button->click();
        return true;
    }
};
} // namespace

void enterPressesButtons()
{
    // The static pointer keeps the filter to one instance; before QApplication exists nothing is
    // installed, and a later call installs it.
    static QPointer<EnterPresses> filter;
    if (!filter && qApp) {
        filter = new EnterPresses(qApp);
        qApp->installEventFilter(filter);
    }
}

void notDefault(QPushButton* button)
{
    // Clearing both flags is what lets EnterPresses, which skips default and auto-default buttons,
    // handle Enter on this button.
    button->setAutoDefault(false);
    button->setDefault(false);
    enterPressesButtons();
}

void EnterChain::install(const QList<QWidget*>& order, bool wrap)
{
    // Writing the bound as i + 1 < size keeps an empty list from underflowing; for {a, b, c} this
    // links a->b and b->c.
    for (qsizetype i = 0; i + 1 < order.size(); ++i)
        link(order[i], order[i + 1]);
    // With more than one control and `wrap`, c->a closes the ring; a single control is never
    // linked to itself.
    if (wrap && order.size() > 1)
        link(order.last(), order.first());
}

// ---------------------------------------------------------------- KeyFilters

namespace {

// Rewrites only when something changes, because setText resets the cursor. For " ab" with the
// cursor at 3, the text becomes "AB" and the cursor is clamped to 2. setText does not emit
// textEdited, so the connection made in upperCaseOnRelease does not call this again.
void normaliseUpper(QLineEdit* field)
{
    const QString text = field->text();
    const QString upper = trimmed(asciiUpper(text));
    if (upper == text)
        return;
    const int pos = field->cursorPosition();
    field->setText(upper);
    field->setCursorPosition(qMin(pos, int(upper.size())));
}

// Keeps ASCII 0-9 only. For "12a3" with the cursor at 4, the text becomes "123" and the cursor is
// clamped to 3; the cursor is not shifted for characters removed before it.
void keepDigits(QLineEdit* field)
{
    const QString text = field->text();
    QString digits;
    digits.reserve(text.size());
    for (QChar c : text)
        if (c >= u'0' && c <= u'9')
            digits += c;
    if (digits == text)
        return;
    const int pos = field->cursorPosition();
    field->setText(digits);
    field->setCursorPosition(qMin(pos, int(digits.size())));
}

// Upper-cases after each key release, which comes once the key's text is already in the field.
class UpperOnRelease : public QObject {
public:
    explicit UpperOnRelease(QLineEdit* field) : QObject(field), field_(field) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Never consumes the release, so the field's own key handling is unchanged.
        if (event->type() == QEvent::KeyRelease)
            normaliseUpper(field_);
        return false;
    }

private:
    QLineEdit* field_;
};

// Owned by the field it filters; it returns true to swallow a key press.
class DigitKeys : public QObject {
public:
    explicit DigitKeys(QObject* parent) : QObject(parent) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* k = static_cast<QKeyEvent*>(event);
        // These keys pass whatever their modifiers, so Shift with Left, Right, Home or End still
        // selects. Keys missing from this list, such as Up, Down or the F-keys, fall through to
        // the digit test below and are swallowed.
        switch (k->key()) {
        // Editing and moving, with or without Shift to select; Tab, Enter and
        // Escape belong to the window.
        case Qt::Key_Backspace:
        case Qt::Key_Delete:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
            return false;
        default:
            break;
        }
        // The editing shortcuts (copy, paste, cut, select all, undo): what a
        // paste brings is judged like any other text that arrives.
        if ((k->modifiers() & Qt::ControlModifier) && !(k->modifiers() & Qt::AltModifier))
            return false;
        // Both the key code and the produced text must be a single digit, with no Alt. The
        // keypad's 5 passes (Key_5 with text "5"), while a key whose text is empty or not a digit
        // is swallowed.
        const bool digit = k->key() >= Qt::Key_0 && k->key() <= Qt::Key_9 && k->text().size() == 1 &&
                           k->text()[0].isDigit() && !(k->modifiers() & Qt::AltModifier);
        // True swallows the key: letters, punctuation, space and keys without text never reach the
        // field.
        return !digit;
    }
};

// Swallows every key press whose text starts with a printable character, including space. Arrows,
// Enter and Escape produce empty or non-printable text and pass through.
class NoTypingKeys : public QObject {
public:
    explicit NoTypingKeys(QObject* parent) : QObject(parent) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const QString text = static_cast<QKeyEvent*>(event)->text();
        return !text.isEmpty() && text[0].isPrint();
    }
};

} // namespace

void KeyFilters::upperCaseOnRelease(QLineEdit* field)
{
    field->installEventFilter(new UpperOnRelease(field));
    // The release filter covers typing; textEdited covers what the keyboard does not, such as a
    // paste or drop.
    QObject::connect(field, &QLineEdit::textEdited, field, [field] { normaliseUpper(field); });
}

void KeyFilters::digitsOnly(QLineEdit* field)
{
    // The typed-key filter first; the textEdited connection then strips whatever a paste or drop
    // brought.
    digitKeys(field);
    QObject::connect(field, &QLineEdit::textEdited, field, [field] { keepDigits(field); });
}

void KeyFilters::digitKeys(QLineEdit* field) { field->installEventFilter(new DigitKeys(field)); }

void KeyFilters::noTyping(QComboBox* combo)
{
    // An editable combo would take typing in its own line edit, which this filter does not watch.
    combo->setEditable(false);
    auto* filter = new NoTypingKeys(combo);
    combo->installEventFilter(filter);
    // The open popup's list view receives the keys while it is shown, so the same filter, owned by
    // the combo, is installed on it too.
    combo->view()->installEventFilter(filter);
}

// ---------------------------------------------------------------- StatusHints

StatusHints::StatusHints(QLabel* status) : QObject(status), status_(status) {}

void StatusHints::add(QWidget* command, const QString& hint)
{
    // Entries are appended without a duplicate check; hintOf and the Enter handler both use the
    // first entry for a widget.
    hints_.append({command, hint});
    // The command's own Enter and FocusIn events reach eventFilter through this.
    command->installEventFilter(this);
    command->setAccessibleDescription(hint);
    // Only a picture with no caption and no accessible name of its own is named by the hint; a
    // captioned one is read by its caption through PictureAccessible.
    if (auto* image = qobject_cast<ClickableImage*>(command); image && image->text().isEmpty())
        if (image->accessibleName().isEmpty())
            image->setAccessibleName(hint);
}

void StatusHints::add(const QList<QPair<QWidget*, QString>>& table)
{
    for (const auto& [w, hint] : table)
        add(w, hint);
}

void StatusHints::addBackground(QWidget* background)
{
    // findChildren walks all descendants present at this moment, so parts created later are not
    // registered.
    backgrounds_.append(background);
    // A grid or list is background as a whole: its viewport, column headers
    // and scroll bars too, so the pointer leaving a command for any of them
    // empties the status text.
    if (qobject_cast<QAbstractScrollArea*>(background))
        for (QWidget* part : background->findChildren<QWidget*>())
            if (!backgrounds_.contains(part))
                backgrounds_.append(part);
    // Moves over widgets without mouse tracking are dropped before any widget
    // filter sees them, but application filters still get them.
    if (backgrounds_.size() == 1)
        qApp->installEventFilter(this);
}

namespace {
// Only a ClickableImage's shortcut is appended, written as the platform writes it: "Salva" with
// Alt+S gives "Salva (Alt+S)". Any other widget gets the hint as it is.
QString withShortcut(const QWidget* command, const QString& hint)
{
    const auto* image = qobject_cast<const ClickableImage*>(command);
    if (!image || image->shortcut().isEmpty())
        return hint;
    return hint + QStringLiteral(" (") + image->shortcut().toString(QKeySequence::NativeText) + u')';
}
} // namespace

// A linear search that returns the first entry for the widget, with its shortcut added as in the
// status label.
QString StatusHints::hintOf(const QWidget* command) const
{
    for (const auto& [w, hint] : hints_)
        if (w == command)
            return withShortcut(w, hint);
    return {};
}

// A registered background counts at once, and any other widget that is not a label does not. A
// label walks up its parents: at each level a command stops the walk first (false), then a
// background (true). A ClickableImage is a QLabel, so an unregistered picture inside the design
// panel counts as background, while a registered one does not.
bool StatusHints::overBackground(QWidget* target) const
{
    if (backgrounds_.contains(target))
        return true;
    // Captions count as background; fields and buttons do not.
    if (!qobject_cast<QLabel*>(target))
        return false;
    for (QWidget* w = target; w; w = w->parentWidget()) {
        for (const auto& entry : hints_)
            if (entry.first == w)
                return false;
        if (backgrounds_.contains(w))
            return true;
    }
    return false;
}

// Gets the events of each command, and after the first addBackground the events of every object in
// the application.
bool StatusHints::eventFilter(QObject* watched, QEvent* event)
{
    // A picture button that the keyboard moves the focus to shows its hint
    // as the mouse over it does: the keyboard user learns its Alt+letter too.
    // The focus a window gives at opening leaves the design-time text alone.
    bool focusedPicture = false;
    if (event->type() == QEvent::FocusIn && qobject_cast<ClickableImage*>(watched)) {
        const Qt::FocusReason why = static_cast<QFocusEvent*>(event)->reason();
        // The focus a window gives when it opens arrives with another reason, so it leaves the
        // status text alone.
        focusedPicture = why == Qt::TabFocusReason || why == Qt::BacktabFocusReason || why == Qt::ShortcutFocusReason;
    }
    // No Leave handling: a hint stays until the pointer moves over a background or another
    // command.
    if (event->type() == QEvent::Enter || focusedPicture) {
        for (const auto& [w, hint] : hints_)
            if (w == watched) {
                status_->setText(withShortcut(w, hint));
                return false;
            }
    } else if (event->type() == QEvent::MouseMove && watched->isWidgetType()) {
        if (overBackground(static_cast<QWidget*>(watched)))
            status_->clear();
    }
    // Never consumes an event, so every widget still gets its own.
    return false;
}

// ---------------------------------------------------------------- ClickableImage

namespace {

// The property that keeps a widget out of a screen reader's reading.
constexpr char HiddenProperty[] = "orvHiddenFromScreenReaders";

// An unset property reads as an invalid QVariant, whose toBool is false.
bool hiddenFromScreenReaders(const QObject* o) { return o->property(HiddenProperty).toBool(); }

// A picture as a screen reader finds it, asked again every time (the answer is
// kept for the widget's life, and a picture is often made plain or given its
// caption after it was first asked): a clickable one is a push button it can
// press; a plain one with a caption is that text; a plain one without is
// decoration, hidden like the mouse-only copies of a command.
class PictureAccessible : public QAccessibleWidget {
public:
    // The Button role passed here is only a starting value; role() works it out again on every
    // call.
    explicit PictureAccessible(ClickableImage* image) : QAccessibleWidget(image, QAccessible::Button) {}
    const ClickableImage* image() const { return static_cast<const ClickableImage*>(object()); }
    // Clickable -> Button, plain with a caption -> StaticText, plain without a caption -> Graphic.
    QAccessible::Role role() const override
    {
        if (image()->isClickable())
            return QAccessible::Button;
        return image()->text().isEmpty() ? QAccessible::Graphic : QAccessible::StaticText;
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        // Invisible when marked hidden, or when it is a plain picture without a caption.
        if (hiddenFromScreenReaders(image()) || (!image()->isClickable() && image()->text().isEmpty()))
            s.invisible = true;
        return s;
    }
    QString text(QAccessible::Text t) const override
    {
        // An accessible name set on the widget (such as a StatusHints hint) wins over the caption.
        if (t == QAccessible::Name) {
            const QString name = QAccessibleWidget::text(t);
            return name.isEmpty() ? image()->text() : name;
        }
        // For example "Alt+S" for a clickable picture; a plain one reports no accelerator even if
        // it has a shortcut.
        if (t == QAccessible::Accelerator)
            return image()->isClickable() ? image()->shortcut().toString(QKeySequence::NativeText) : QString();
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override
    {
        return image()->isClickable() ? QStringList{pressAction()} : QStringList{};
    }
    void doAction(const QString& action) override
    {
        // Clickability is checked again, as the picture may have been made plain after the reader
        // listed the action.
        if (action == pressAction() && image()->isClickable())
            static_cast<ClickableImage*>(object())->click();
    }
};

// Any other widget kept out of a screen reader's reading.
class HiddenAccessible : public QAccessibleWidget {
public:
    using QAccessibleWidget::QAccessibleWidget;
    // Keeps every other answer of QAccessibleWidget and only adds the invisible flag.
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.invisible = true;
        return s;
    }
};

// A drop-down list named for what it is ("Mese"), as every other field: Qt's
// own gives its current value ("Dicembre") as its name on this platform. The
// value stays its value; the parts are Qt's: the list that drops down, and
// the typing field of an editable one.
class ComboAccessible : public QAccessibleWidget {
public:
    explicit ComboAccessible(QComboBox* combo) : QAccessibleWidget(combo, QAccessible::ComboBox)
    {
        addControllingSignal(QStringLiteral("activated(int)"));
        addControllingSignal(QStringLiteral("currentIndexChanged(int)"));
    }
    QComboBox* combo() const { return static_cast<QComboBox*>(object()); }
    QString text(QAccessible::Text t) const override
    {
        // An editable combo reports what is typed in its field, a non-editable one its current
        // item's text.
        if (t == QAccessible::Value)
            return combo()->isEditable() ? combo()->lineEdit()->text() : combo()->currentText();
        if (t == QAccessible::Name) {
            const QString name = QAccessibleWidget::text(t);
            // Without a name of its own the combo is named by its value, as Qt's own does.
            return name.isEmpty() ? text(QAccessible::Value) : name;
        }
        return QAccessibleWidget::text(t);
    }
    // Child 0 is always the popup list and child 1 exists only when editable; child and
    // indexOfChild must keep this same numbering.
    int childCount() const override { return combo()->isEditable() ? 2 : 1; }
    QAccessibleInterface* child(int index) const override
    {
        if (index == 0)
            return QAccessible::queryAccessibleInterface(combo()->view());
        if (index == 1 && combo()->isEditable())
            return QAccessible::queryAccessibleInterface(combo()->lineEdit());
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (child->object() == combo()->view())
            return 0;
        if (combo()->isEditable() && child->object() == combo()->lineEdit())
            return 1;
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        if (combo()->isEditable() && combo()->lineEdit()->rect().contains(x, y))
            return child(1);
        return nullptr;
    }
    // An editable combo reports its typing field as holding the focus.
    QAccessibleInterface* focusChild() const override { return combo()->isEditable() ? child(1) : nullptr; }
    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
    // Both actions toggle the popup: hidden -> shown, shown -> hidden.
    void doAction(const QString& action) override
    {
        if (action != showMenuAction() && action != pressAction())
            return;
        if (combo()->view()->isVisible())
            combo()->hidePopup();
        else
            combo()->showPopup();
    }
    // No key bindings are reported for any action.
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
};

// A link label is a link a screen reader can follow.
class LinkAccessible : public QAccessibleWidget {
public:
    explicit LinkAccessible(LinkLabel* link) : QAccessibleWidget(link, QAccessible::Link) {}
    QString text(QAccessible::Text t) const override
    {
        const QString own = QAccessibleWidget::text(t);
        // The label's own text names it when no accessible name is set.
        return t == QAccessible::Name && own.isEmpty() ? static_cast<const LinkLabel*>(object())->text() : own;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override
    {
        // Emits clicked only, without pressed and released, so the link's colour does not change.
        if (action == pressAction())
            emit static_cast<LinkLabel*>(object())->clicked();
    }
};

// Returning null leaves the object to Qt's own interfaces. Pictures are matched before the
// hidden-property test because PictureAccessible reads that property itself.
QAccessibleInterface* accessibleFor(const QString& className, QObject* object)
{
    if (className == QLatin1String("orv::ClickableImage"))
        return new PictureAccessible(static_cast<ClickableImage*>(object));
    if (!object->isWidgetType())
        return nullptr;
    if (hiddenFromScreenReaders(object))
        return new HiddenAccessible(static_cast<QWidget*>(object));
    if (className == QLatin1String("orv::LinkLabel"))
        return new LinkAccessible(static_cast<LinkLabel*>(object));
    if (className == QLatin1String("QComboBox"))
        return new ComboAccessible(static_cast<QComboBox*>(object));
    return nullptr;
}

} // namespace

// Our accessibility answers, before Qt's own; asked for by every widget kind they serve.
static void installAccessibleFactory()
{
    // A function-local static initialised by a lambda runs it once per process, so the factory is
    // installed at most once however many widgets call this.
    static const bool factory = [] {
        QAccessible::installFactory(accessibleFor);
        return true;
    }();
    (void)factory;
}

ClickableImage::ClickableImage(const QString& resource, const QString& name, QWidget* parent) : QLabel(parent)
{
    // Installed before the widget can be asked for its accessible interface.
    installAccessibleFactory();
    setObjectName(name);
    setCursor(Qt::PointingHandCursor);
    // Tab reaches the picture by default; setClickable(false) removes that.
    setFocusPolicy(Qt::StrongFocus);
    setResource(resource);
}

void ClickableImage::setShortcut(const QKeySequence& key)
{
    shortcut_ = key;
    auto* sc = new QShortcut(key, this);
    // Fires while the picture's window is active, wherever the focus is inside it.
    sc->setContext(Qt::WindowShortcut);
    connect(sc, &QShortcut::activated, this, [this] {
        // Tested when the key fires, so a plain, hidden or disabled picture ignores its shortcut.
        if (clickable_ && isVisible() && isEnabled())
            click();
    });
}

// The same three signals as a mouse click, so a link paired through LinkLabel::pairWith turns
// orange and then dark blue for a keyboard press too.
void ClickableImage::click()
{
    emit pressed();
    emit released();
    emit clicked();
}

void ClickableImage::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // Auto-repeat is ignored, so holding Enter clicks once; a plain picture leaves every key to
    // QLabel.
    if (clickable_ && !event->isAutoRepeat() &&
        (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
        click();
        return;
    }
    QLabel::keyPressEvent(event);
}

void ClickableImage::focusInEvent(QFocusEvent* event)
{
    QLabel::focusInEvent(event);
    // A repaint draws or removes the focus frame, which paintEvent draws only while the picture
    // has the focus.
    update();
}

void ClickableImage::focusOutEvent(QFocusEvent* event)
{
    QLabel::focusOutEvent(event);
    update();
}

void ClickableImage::setResource(const QString& resource)
{
    resource_ = resource;
    // Dropping the old renderer makes the next paint parse the new file.
    delete svg_;
    svg_ = nullptr;
    // The extension alone decides, case-insensitively, so "Logo.SVG" counts as SVG.
    isSvg_ = resource.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive);
    if (!isSvg_ && !resource.isEmpty()) {
        // A non-SVG file becomes the label's pixmap, stretched to the widget.
        setPixmap(QPixmap(resource));
        setScaledContents(true);
    }
    update();
}

void ClickableImage::setClickable(bool on)
{
    clickable_ = on;
    // Focus policy and cursor follow the flag; the accessibility answers read isClickable on every
    // query.
    setFocusPolicy(on ? Qt::StrongFocus : Qt::NoFocus);
    if (on)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

namespace {
// The keyboard focus on a picture: a dotted frame inside its edge.
void paintFocusFrame(QWidget* w)
{
    QPainter p(w);
    QPen pen(w->palette().color(QPalette::Highlight), 2, Qt::DotLine);
    p.setPen(pen);
    // A 2-px pen is centred on its line, so a rectangle inset by 1 px keeps the whole dotted frame
    // inside the widget.
    p.drawRect(QRectF(w->rect()).adjusted(1, 1, -1, -1));
}
} // namespace

void ClickableImage::paintEvent(QPaintEvent* event)
{
    paintPicture(event);
    // The frame is drawn after the picture, so it shows on top of it.
    if (clickable_ && hasFocus())
        paintFocusFrame(this);
}

void ClickableImage::paintPicture(QPaintEvent* event)
{
    // QLabel draws a non-SVG picture as its scaled pixmap.
    if (!isSvg_)
        return QLabel::paintEvent(event);
    // Drawn at build time at this very size, or parsed (once) and drawn now.
    const QImage art = preRendered(resource_, (QSizeF(size()) * devicePixelRatioF()).toSize());
    // The renderer is made only when no art exists, is owned by the widget and is kept for later
    // paints.
    if (art.isNull() && !svg_)
        svg_ = new QSvgRenderer(resource_, this);
    // Testing art first means svg_, still null when art was found, is never dereferenced. An SVG
    // that fails to load falls back to QLabel, so a caption still shows.
    if (art.isNull() && !svg_->isValid())
        return QLabel::paintEvent(event);
    QPainter p(this);
    if (!art.isNull()) {
        // The art's pixel size is the widget's size times the ratio, so stretching it to the rect
        // maps one image pixel to one device pixel.
        p.drawImage(QRectF(rect()), art);
    } else {
        p.setRenderHint(QPainter::Antialiasing);
        svg_->render(&p, QRectF(rect()));
    }
    // The painter must end before QLabel::paintEvent opens its own on the same widget.
    p.end();
    if (!text().isEmpty())
        QLabel::paintEvent(event); // a caption painted as real text over the picture
}

void ClickableImage::mousePressEvent(QMouseEvent* event)
{
    // Only a left press on a clickable picture starts a press; down_ remembers it for the matching
    // release.
    if (!clickable_ || event->button() != Qt::LeftButton)
        return QLabel::mousePressEvent(event);
    down_ = true;
    emit pressed();
}

void ClickableImage::mouseReleaseEvent(QMouseEvent* event)
{
    if (!down_ || event->button() != Qt::LeftButton)
        return QLabel::mouseReleaseEvent(event);
    down_ = false;
    emit released();
    // Releasing outside cancels the click, but released is still emitted so a paired link returns
    // to its rest colour.
    if (rect().contains(event->position().toPoint()))
        emit clicked();
}

// ---------------------------------------------------------------- LinkLabel

LinkLabel::LinkLabel(const QString& text, const QString& name, QWidget* parent) : QLabel(text, parent)
{
    // Installed so a screen reader gets LinkAccessible for this label.
    installAccessibleFactory();
    setObjectName(name);
    QFont f = appFont(QStringLiteral("Tahoma"), 14);
    f.setUnderline(true);
    setFont(f);
    setCursor(Qt::PointingHandCursor);
    setColor(Rest);
}

void LinkLabel::setColor(const QColor& c)
{
    color_ = c;
    QPalette pal = palette();
    // QLabel draws its text in the WindowText palette colour.
    pal.setColor(QPalette::WindowText, c);
    setPalette(pal);
}

void LinkLabel::pairWith(ClickableImage* icon)
{
    connect(icon, &ClickableImage::pressed, this, [this] { setColor(Pressed); });
    connect(icon, &ClickableImage::released, this, [this] { setColor(Rest); });
    // The icon's click becomes the link's clicked; the link's own pressed and released are not
    // emitted for it.
    connect(icon, &ClickableImage::clicked, this, &LinkLabel::clicked);
}

void LinkLabel::mousePressEvent(QMouseEvent* event)
{
    // Any left press counts, since a link has no plain state.
    if (event->button() != Qt::LeftButton)
        return QLabel::mousePressEvent(event);
    down_ = true;
    setColor(Pressed);
    emit pressed();
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event)
{
    if (!down_ || event->button() != Qt::LeftButton)
        return QLabel::mouseReleaseEvent(event);
    down_ = false;
    setColor(Rest);
    emit released();
    // Dragging off before release cancels clicked, but the colour is reset all the same.
    if (rect().contains(event->position().toPoint()))
        emit clicked();
}

// ---------------------------------------------------------------- GradientBackground

GradientBackground::GradientBackground(QWidget* window, const QColor& top, const QColor& bottom)
    : QObject(window), top_(top), bottom_(bottom)
{
}

GradientBackground* GradientBackground::apply(QWidget* window, const QColor& top, const QColor& bottom)
{
    auto* g = new GradientBackground(window, top, bottom);
    window->installEventFilter(g);
    // Requests a repaint so the gradient appears without waiting for the next paint.
    window->update();
    return g;
}

bool GradientBackground::eventFilter(QObject* watched, QEvent* event)
{
    // Event filters run before the window's own handler: the gradient is painted first, and
    // returning false lets the window and its children paint over it.
    if (event->type() == QEvent::Paint) {
        auto* w = static_cast<QWidget*>(watched);
        QPainter p(w);
        // Vertical from y = 0 to the current height, worked out on every paint, so a resized
        // window keeps top_ at the top edge and bottom_ at the bottom.
        QLinearGradient g(0, 0, 0, w->height());
        g.setColorAt(0, top_);
        g.setColorAt(1, bottom_);
        // The painter is destroyed at the end of this block, before the window opens its own.
        p.fillRect(w->rect(), g);
    }
    return false;
}

// ---------------------------------------------------------------- DesignPanel

DesignPanel::DesignPanel(const QSize& design, QWidget* window, const QString& name) : QWidget(window)
{
    setObjectName(name);
    setFixedSize(design);
    // The minimum only grows: an existing 300x900 with an 800x600 design becomes 800x900.
    window->setMinimumSize(window->minimumSize().expandedTo(design));
    // Watching the window lets the panel re-centre on every resize and show.
    window->installEventFilter(this);
    centre();
}

bool DesignPanel::eventFilter(QObject*, QEvent* event)
{
    if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
        centre();
    return false;
}

void DesignPanel::centre()
{
    const QWidget* w = parentWidget();
    // Integer halves clamped at 0: a 1000x700 window and an 800x600 panel give (100, 50), and a
    // window smaller than the panel puts it at (0, 0) instead of a negative place.
    move(qMax(0, (w->width() - width()) / 2), qMax(0, (w->height() - height()) / 2));
}

// A top-level widget's size excludes its frame, so the fixed size is the client area.
void setFixedClientSize(QWidget* window, const QSize& size) { window->setFixedSize(size); }

void removeTitleBarButtons(QWidget* window)
{
    // Only the window-type bits are kept. With CustomizeWindowHint, just the title hint leaves a
    // bar without close, minimise or maximise; setWindowFlags hides a visible window, so it must
    // be shown again if already on screen.
    const Qt::WindowFlags kind = window->windowFlags() & Qt::WindowType_Mask;
    window->setWindowFlags(kind | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

void centreOnScreen(QWidget* window)
{
    // The window's own screen, else the primary; with no screen at all the window stays where it
    // is.
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The frame geometry includes the title bar, so the whole window is centred, not just its
    // client area.
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

void maximise(QWidget* window)
{
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window->resize(screen->availableGeometry().size().expandedTo(window->minimumSize()));
    window->setWindowState(Qt::WindowMaximized);
}

QIcon svgIcon(const QString& resource, const QSize& size)
{
    std::optional<QSvgRenderer> svg; // parsed only for a size not drawn at build time
    QIcon icon;
    // Scale 1 and 2: a 16x16 request gives 16x16 and 32x32 pixmaps, each from art when it exists,
    // otherwise from the SVG.
    for (int scale : {1, 2}) {
        QPixmap pixmap;
        if (const QImage art = preRendered(resource, size * scale); !art.isNull()) {
            pixmap = QPixmap::fromImage(art);
        } else {
            // The SVG is parsed at most once, and only if some scale has no art.
            if (!svg)
                svg.emplace(resource);
            pixmap = QPixmap(size * scale);
            // A new QPixmap's content is undefined, so it is cleared to transparent before the SVG
            // is rendered over the whole pixmap.
            pixmap.fill(Qt::transparent);
            QPainter p(&pixmap);
            p.setRenderHint(QPainter::Antialiasing);
            svg->render(&p);
        }
        // With ratio 2 the 32x32 pixmap counts as 16x16 logical pixels, so QIcon chooses it on a
        // high-density screen.
        pixmap.setDevicePixelRatio(scale);
        icon.addPixmap(pixmap);
    }
    return icon;
}

QLabel* makeLabel(QWidget* parent, const QString& name, const QString& text, const QRect& place, const QFont& font,
                  const QColor& color)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(place);
    label->setFont(font);
    // The default invalid colour leaves the palette's text colour as it is.
    if (color.isValid()) {
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, color);
        label->setPalette(pal);
    }
    return label;
}

QPushButton* makeButton(QWidget* parent, const QString& name, const QString& text, const QRect& place, bool pointing)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setGeometry(place);
    button->setFont(appFont(QStringLiteral("Verdana"), 11, true));
    // The hand cursor is the default; false leaves the button's usual cursor.
    if (pointing)
        button->setCursor(Qt::PointingHandCursor);
    return button;
}

QLabel* makeHiddenLabel(QWidget* parent, const QString& name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    // Never shown; it only holds text for the window's logic.
    label->hide();
    return label;
}

QLineEdit* makeEdit(QWidget* parent, const QString& name, const QRect& place, const QFont& font)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setGeometry(place);
    edit->setFont(font);
    return edit;
}

void nameAfterCaption(QWidget* field, QLabel* caption)
{
    // Installed here too, as the name set below is read through the accessibility interfaces.
    installAccessibleFactory();
    QString name = caption->text().trimmed();
    // One trailing colon is cut and the rest trimmed again, so "Cognome :" also gives "Cognome".
    if (name.endsWith(u':'))
        name.chop(1);
    field->setAccessibleName(name.trimmed());
    // The buddy makes the caption's mnemonic move the focus to the field.
    caption->setBuddy(field);
}

void hideFromScreenReaders(QWidget* w)
{
    installAccessibleFactory();
    // Read by accessibleFor when the widget's interface is first created, which is why this must
    // come before the window is shown.
    w->setProperty(HiddenProperty, true);
}

QWidget* makePanel(QWidget* parent, const QString& name, const QRect& place, const QColor& color)
{
    auto* panel = new QWidget(parent);
    panel->setObjectName(name);
    panel->setGeometry(place);
    // Auto-fill makes the plain widget paint the Window colour set below.
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, color);
    panel->setPalette(pal);
    return panel;
}

QComboBox* makeCombo(QWidget* parent, const QString& name, const QStringList& items, const QRect& place,
                     const QFont& font)
{
    // Installed before the combo exists, so its first accessible interface is ComboAccessible.
    installAccessibleFactory();
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->addItems(items);
    combo->setGeometry(place);
    combo->setFont(font);
    return combo;
}

ClickableImage* makeImage(QWidget* parent, const QString& resource, const QString& name, const QRect& place)
{
    auto* image = new ClickableImage(resource, name, parent);
    // The constructor has already named the picture and set its resource; only the geometry is
    // left to set.
    image->setGeometry(place);
    return image;
}

} // namespace orv
