#pragma once
// Which folder holds the data, chosen once at start-up.
//
//   --cartella DIR   DIR (created when only its parent exists);
//   otherwise        the executable's folder when it is a portable folder
//                    (it holds the password store and can be written),
//                    else the user's own data folder (a system install).
//
// The chosen folder gets the first-access password store when it has none.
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

// Reads the arguments after the program name. `portable`: the executable's
// folder holds the password store and can be written. Looks at the file
// system only to judge a --cartella folder; changes nothing.
DataFolderChoice chooseDataFolder(const QStringList& arguments, const QString& executableFolder, bool portable,
                                  const QString& perUserFolder);

// Whether `folder` is a portable program folder (see above).
bool isPortableFolder(const QString& folder);

// Start-up: chooses the folder from the application's arguments (program
// name first), prepares it (folder and first-access store), makes it the
// ProgramFolder and tells the user, once, when the data go to the per-user
// folder. An exit code when the program must end instead (--help, or a
// folder it cannot use: the user has been told why, nothing was touched).
std::optional<int> openDataFolder(const QStringList& arguments);

// Printed by --help and shown after a bad option.
QString commandLineUsage();

} // namespace orv
