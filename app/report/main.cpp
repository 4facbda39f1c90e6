// orvalis-report: the payroll tables from a shell. Start-up only.
#include "report/ReportCommand.h"

#include <QCoreApplication>
#include <unistd.h>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    // The same name as the program's, so the per-user data folder is the same.
    QCoreApplication::setApplicationName(QStringLiteral("Orvalis"));
    return orv::report::run(QCoreApplication::arguments().mid(1), stdout, stderr, ::isatty(STDERR_FILENO) == 1);
}
