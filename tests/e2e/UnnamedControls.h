#pragma once
// The controls of a window that a screen reader could not name: every visible,
// enabled widget that takes the focus or acts on a click and has no name, its
// own or one Qt gives it (a button's caption, a label's text, the caption
// label set as a field's buddy).
#include "platform/WidgetKit.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QComboBox>
#include <QStringList>
#include <QWidget>

namespace orvtest {

inline bool actsOnClick(const QWidget* w)
{
    if (const auto* image = qobject_cast<const orv::ClickableImage*>(w))
        return image->isClickable();
    return qobject_cast<const orv::LinkLabel*>(w) || qobject_cast<const QAbstractButton*>(w);
}

inline bool named(QWidget* w)
{
    if (!w->accessibleName().trimmed().isEmpty())
        return true;
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
    if (!face)
        return false;
    // A closed list's accessible name is its current item on some systems: not a name.
    if (!qobject_cast<QComboBox*>(w) && !face->text(QAccessible::Name).trimmed().isEmpty())
        return true;
    for (const auto& [label, relation] : face->relations(QAccessible::Label))
        if (label && !label->text(QAccessible::Name).trimmed().isEmpty())
            return true;
    return false;
}

// "objectName (ClassName)" of every unnamed control of `window`.
inline QStringList unnamedControls(QWidget* window)
{
    QStringList out;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window) || !w->isEnabled())
            continue;
        const bool focusable = (w->focusPolicy() & Qt::TabFocus) != 0 && !w->focusProxy();
        if ((focusable || actsOnClick(w)) && !named(w))
            out << w->objectName() + QStringLiteral(" (") + QLatin1String(w->metaObject()->className()) + u')';
    }
    return out;
}

} // namespace orvtest
