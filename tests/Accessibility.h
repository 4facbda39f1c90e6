#pragma once
// What a screen reader would find wrong in a window: controls it cannot name,
// and clickable pictures it would not offer as buttons.
//
//   QCOMPARE(unnamedControls(&window), QStringList{});
//
// A control is what the keyboard reaches (it takes Tab) or the mouse clicks (a
// button, or anything with the hand cursor). Its name is what the accessibility
// interface reports: its accessible name, its caption, or the text of the
// label it is the buddy of. Pop-ups and the editor inside a combo or spin box
// belong to their owner and are not listed apart, as do the parts of a list
// or table view. A mouse-only copy of a command, hidden from screen readers,
// is not a control of theirs.
//
// What a screen reader offers, control by control, is checked against a list:
//
//   QCOMPARE(announced(&window), (QStringList{"button: Chiudi", "list: Mese"}));
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QStringList>
#include <QWidget>

namespace a11y {

inline bool isControl(const QWidget* w)
{
    if (qobject_cast<const QAbstractButton*>(w))
        return true;
    if (w->focusPolicy() & Qt::TabFocus)
        return true;
    return w->testAttribute(Qt::WA_SetCursor) && w->cursor().shape() == Qt::PointingHandCursor;
}

// Shown on screen, but kept out of a screen reader's reading.
inline bool hiddenFromScreenReaders(QWidget* w)
{
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w);
    return i && w->isVisible() && i->state().invisible;
}

inline bool isClickablePicture(const QWidget* w)
{
    return !qobject_cast<const QAbstractButton*>(w) && w->testAttribute(Qt::WA_SetCursor) &&
           w->cursor().shape() == Qt::PointingHandCursor;
}

// Every control of `window` (its own pop-ups excluded) in creation order.
inline QList<QWidget*> controls(const QWidget* window)
{
    QList<QWidget*> out;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->window() != window)
            continue;
        const QWidget* parent = w->parentWidget();
        // A list's or spin box's inner parts are its own, except the typing
        // field of an editable list, which a screen reader reaches as a control.
        const auto* combo = qobject_cast<const QComboBox*>(parent);
        if ((combo && w != combo->lineEdit()) || qobject_cast<const QAbstractSpinBox*>(parent))
            continue;
        bool insideView = false; // a view's headers, corner button and scroll bars are the view's
        for (const QWidget* up = parent; up && up != window && !insideView; up = up->parentWidget())
            insideView = qobject_cast<const QAbstractItemView*>(up);
        if (insideView)
            continue;
        if (isControl(w) && !hiddenFromScreenReaders(w))
            out.append(w);
    }
    return out;
}

// How a screen reader calls a role; the roles that are not listed are
// captions, panels and the like, read as text or passed through.
inline QString roleWord(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Button:
        return QStringLiteral("button");
    case QAccessible::CheckBox:
        return QStringLiteral("check box");
    case QAccessible::RadioButton:
        return QStringLiteral("radio button");
    case QAccessible::ComboBox:
        return QStringLiteral("list");
    case QAccessible::EditableText:
        return QStringLiteral("field");
    case QAccessible::List:
    case QAccessible::Table:
    case QAccessible::Tree:
        return QStringLiteral("table");
    case QAccessible::ScrollBar:
        return QStringLiteral("scroll bar");
    case QAccessible::Link:
        return QStringLiteral("link");
    case QAccessible::Graphic:
        return QStringLiteral("picture");
    case QAccessible::SpinBox:
        return QStringLiteral("spin box");
    case QAccessible::Slider:
        return QStringLiteral("slider");
    default:
        return {};
    }
}

inline void announce(QAccessibleInterface* i, QStringList& out)
{
    if (!i || i->state().invisible)
        return;
    const QAccessible::Role role = i->role();
    const QString word = roleWord(role);
    if (!word.isEmpty())
        out.append(word + QStringLiteral(": ") + i->text(QAccessible::Name).trimmed());
    // A list's rows and cells, a drop-down's items are its own.
    if (role == QAccessible::ComboBox || role == QAccessible::List || role == QAccessible::Table ||
        role == QAccessible::Tree)
        return;
    for (int c = 0; c < i->childCount(); ++c)
        announce(i->child(c), out);
}

inline QString describe(const QWidget* w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

inline QString accessibleName(QWidget* w)
{
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w);
    return i ? i->text(QAccessible::Name).trimmed() : QString();
}

} // namespace a11y

// The controls of `window` that a screen reader would announce without a name.
inline QStringList unnamedControls(const QWidget* window)
{
    QStringList out;
    for (QWidget* w : a11y::controls(window))
        if (a11y::accessibleName(w).isEmpty())
            out.append(a11y::describe(w));
    return out;
}

// The clickable pictures and links (hand cursor, not a button widget) that a
// screen reader would not offer as buttons or links it can press.
inline QStringList picturesNotButtons(const QWidget* window)
{
    QStringList out;
    for (QWidget* w : a11y::controls(window)) {
        if (!a11y::isClickablePicture(w))
            continue;
        QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w);
        if (!i || (i->role() != QAccessible::Button && i->role() != QAccessible::Link))
            out.append(a11y::describe(w));
    }
    return out;
}

// What a screen reader finds in `window` as it is now, in its own order: one
// "kind: name" for every control, scroll bar, link and picture it announces
// ("button: Chiudi", "list: Mese"); captions and what is hidden from it are
// left out.
inline QStringList announced(QWidget* window)
{
    QStringList out;
    QAccessibleInterface* root = QAccessible::queryAccessibleInterface(window);
    if (!root)
        return out;
    for (int c = 0; c < root->childCount(); ++c)
        a11y::announce(root->child(c), out);
    return out;
}
