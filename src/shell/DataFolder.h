#pragma once
// Which folder holds the data, chosen once at start-up.
//
//   --cartella DIR   DIR (created when only its parent exists);
//   otherwise        the executable's folder when it is a portable folder
//                    (it holds the password store and can be written),
//                    else the user's own data folder (a system install).
//
// The chosen folder gets the first-access password store when it has none.
#include "archives/ProgramFolder.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace orv {

struct DataFolderChoice {
    enum Kind { Executable, Given, PerUser, Refused, Usage };
    Kind kind = Refused;
    QString folder;  // absolute, without the trailing '/'
    QString problem; // Refused: what to tell the user
};

// What the arguments after the program name ask, read before anything else.
struct Arguments {
    enum Kind { Run, Help, Version, Bad };
    Kind kind = Run;
    std::optional<QString> folder; // Run: the value of --cartella, if given
    QString problem;               // Bad: what is wrong, usage included
    bool terminal = false;         // --terminale: the clock-in alone, full screen
};
Arguments parseArguments(const QStringList& arguments);

// Before the application object exists, so without any window system:
// --help and --version print and give 0, a bad option prints the problem and
// the usage on stderr and gives 2; nullopt when the program is to run.
std::optional<int> answerCommandLine(const QStringList& arguments);

// Reads the arguments after the program name. `portable`: the executable's
// folder holds the password store and can be written. Looks at the file
// system only to judge a --cartella folder; changes nothing.
DataFolderChoice chooseDataFolder(const QStringList& arguments, const QString& executableFolder, bool portable,
                                  const QString& perUserFolder);

// Start-up: chooses the folder from the application's arguments (program
// name first), prepares it (folder and first-access store), makes it the
// ProgramFolder and tells the user, once, when the data go to the per-user
// folder. An exit code when the program must end instead (--help, or a
// folder it cannot use: the user has been told why, nothing was touched).
std::optional<int> openDataFolder(const QStringList& arguments);

// Printed by --help and after a bad option. `perUserFolder`: where the data go
// when the program runs from a system install; empty for a portable folder.
QString commandLineUsage(const QString& perUserFolder = {});

// The same, for the installation the program runs from (no application object needed).
QString commandLineUsageHere();

} // namespace orv
