#pragma once
#include <QString>

namespace orv {

// The folder that holds every data file, ending in '/': the executable's
// folder unless start-up chose another (--cartella, or the user's own data
// folder when the executable's cannot be written). Tests point it at a
// temporary folder with setOverride.
class ProgramFolder {
public:
    static QString path();
    static QString file(const QString& name) { return path() + name; }
    static void setOverride(const QString& folder); // empty restores the default
};

// The folder of the executable and of what is installed beside it (the
// guide), ending in '/'. The same as ProgramFolder for a portable folder.
class InstallFolder {
public:
    static QString path();
    static void setOverride(const QString& folder); // empty restores the default
};

// Whether `folder` is a portable program folder: one that can be written and
// holds the password store, so the data stay beside the executable.
bool isPortableFolder(const QString& folder);

} // namespace orv
