// Start-up only: the application object, the windows, the event loop.
#include "platform/Forms.h"
#include "shell/StartUp.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    orv::Forms forms;
    orv::startProgram(forms);
    return QApplication::exec();
}
