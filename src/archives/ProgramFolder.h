#pragma once
#include <QString>

namespace orv {

// The folder that holds every data file: the executable's folder, ending in '/'.
// Tests point it at a temporary folder with setOverride.
class ProgramFolder {
public:
    static QString path();
    static QString file(const QString& name) { return path() + name; }
    static void setOverride(const QString& folder); // empty restores the default
};

} // namespace orv
