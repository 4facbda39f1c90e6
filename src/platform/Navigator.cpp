#include "Navigator.h"

#include <QApplication>
#include <QWidget>

namespace orv {

Navigator::Navigator() = default;

Navigator::~Navigator()
{
    for (qsizetype i = owned_.size() - 1; i >= 0; --i)
        delete owned_[i];
}

void Navigator::adoptAt(int id, QWidget* window, bool owned)
{
    widgets_.insert(id, window);
    if (owned && window && !owned_.contains(window))
        owned_.append(window);
}

bool Navigator::switchToWidget(QWidget* target, QWidget* from)
{
    if (!target)
        return false;
    target->show();
    target->raise();
    target->activateWindow();
    if (from && from != target)
        from->hide();
    return true;
}

void Navigator::terminate()
{
    terminated_ = true;
    // exit(), not quit(): quit() first asks every visible window to close, and
    // a window that refuses (the login has no close box) would cancel it.
    QCoreApplication::exit(0);
}

} // namespace orv
