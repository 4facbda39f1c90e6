// The floor: one empty widget shown, exit after its first paint.
#include "FirstPaint.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QuitAfterFirstPaint quit(QStringLiteral("bare"));
    QWidget w;
    w.setObjectName(QStringLiteral("bare"));
    w.resize(434, 419);
    w.show();
    return QApplication::exec();
}
