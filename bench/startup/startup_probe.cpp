// Exactly what the program does at start-up, up to the first paint of the
// login, then exits.
#include "FirstPaint.h"
#include "shell/Forms.h"
#include "shell/StartUp.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QuitAfterFirstPaint quit(QStringLiteral("frmPassword"));
    orv::Forms forms;
    orv::startProgram(forms);
    return QApplication::exec();
}
