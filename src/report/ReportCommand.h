#pragma once
// orvalis-report: the timecard, the monthly summary and who is at work now,
// from a shell, for a payroll office that runs them on a schedule. The same
// reading, pairing and tables as the windows, so a file written here is the
// file the window's export writes. Qt Core only: no display is needed.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <optional>

namespace orv::report {

struct Request {
    enum class Command { Timecard, Monthly, Present, Help, Version };
    enum class Format { Xlsx, Csv, Text };
    Command command = Command::Help;
    Format format = Format::Xlsx;
    QString codFisc;               // Timecard
    QDate from, to;                // Timecard
    int year = 0, month = 0;       // Monthly
    std::optional<QDateTime> at;   // Present: the moment asked, Rome time; now when absent
    std::optional<QString> output; // a path, or "-" for the standard output
    std::optional<QString> folder; // --cartella
};

struct Parsed {
    Request request;
    QString problem; // set when the arguments cannot be run: exit 2
};

// The arguments after the program name.
Parsed parseArguments(const QStringList& arguments);

QString usage();

// Where the data are when --cartella is not given: the executable's folder
// when it is a portable program folder, else the user's own data folder.
QString defaultDataFolder();

// Runs the arguments: 0 done, 1 failed (one line on `err`), 2 bad usage.
// `progress`: whether to show progress on `err` (a terminal).
int run(const QStringList& arguments, std::FILE* out, std::FILE* err, bool progress);

} // namespace orv::report
