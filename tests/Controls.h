#pragma once
// Controls are private to their windows: tests reach them by object name, as
// the accessibility tools do. A missing control, or one of another kind, stops
// the test with its name instead of a null pointer further on.
#include <QObject>
#include <QString>
#include <QtGlobal>

template <class T = QObject>
T* child(const QObject* window, const char* name)
{
    T* found = window ? window->findChild<T*>(QString::fromLatin1(name)) : nullptr;
    if (!found)
        qFatal("no control \"%s\" of the expected kind in %s", name,
               window ? qPrintable(window->objectName()) : "a null window");
    return found;
}
