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
// or table view.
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
        if (isControl(w))
            out.append(w);
    }
    return out;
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
