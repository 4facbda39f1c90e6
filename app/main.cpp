// Start-up only: the application object, the data folder, the windows, the event loop.
#include "shell/DataFolder.h"
#include "shell/Forms.h"
#include "shell/StartUp.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char* argv[])
{
    // Fixed names: the per-user data folder and the desktop entry do not
    // depend on how the executable was reached.
    QApplication::setApplicationName(QStringLiteral("Orvalis"));
    // --help, --version and a mistyped option are answered on the terminal,
    // before anything asks for a display.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (const auto exitCode = orv::answerCommandLine(arguments))
        return *exitCode;
    if (const QString missing =
            orv::missingDisplay(arguments, [](const char* name) { return qEnvironmentVariable(name); });
        !missing.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(missing));
        return 1;
    }
    orv::DisplayGuard display;
    QApplication app(argc, argv);
    display.release();
    QGuiApplication::setDesktopFileName(QStringLiteral("orvalis"));
    if (const auto exitCode = orv::openDataFolder(QApplication::arguments()))
        return *exitCode;
    orv::Forms forms;
    if (orv::parseArguments(QApplication::arguments().mid(1)).terminal)
        orv::startTerminal(forms);
    else
        orv::startProgram(forms);
    return QApplication::exec();
}
