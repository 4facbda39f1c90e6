// orvalis-report: the payroll tables from a shell. Start-up only.
#include "report/ReportCommand.h"

#include <QCoreApplication>
#include <cstdio>
#include <unistd.h>

int main(int argc, char* argv[])
{
    // What goes wrong is told in one Italian line; the library's log lines, for
    // the program's own log, would only clutter a terminal or a cron mail.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtFatalMsg)
            std::fprintf(stderr, "%s\n", qUtf8Printable(text));
    });
    QCoreApplication app(argc, argv);
    // The same name as the program's, so the per-user data folder is the same.
    QCoreApplication::setApplicationName(QStringLiteral("Orvalis"));
    return orv::report::run(QCoreApplication::arguments().mid(1), stdout, stderr, ::isatty(STDERR_FILENO) == 1);
}
