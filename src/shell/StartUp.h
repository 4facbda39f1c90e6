#pragma once
// Start-up, everything before the event loop.
#include <QString>
#include <QStringList>

namespace orv {

class Forms;

// The program's start-up (main() and the start-up probe): format settings,
// the login created and shown. The other long-lived windows follow, in table
// order, as soon as the login has been painted once, so the login is on
// screen without waiting for windows the user cannot see yet; the login
// creates them itself if it needs one earlier.
void startProgram(Forms& forms);
// The attendance terminal: the clock-in alone, full screen, with no way to
// the main menu; closing it asks for the administrator's password.
void startTerminal(Forms& forms);

// The same with every long-lived window created before it returns (tests and
// tools that drive the windows at once).
void startUp(Forms& forms);

// Qt's own texts (the buttons of message boxes, file and print dialogs, the
// edit fields' context menu) in Italian; once per run, whoever asks first.
// Start-up asks right after the login's first paint; a message shown before
// that asks for itself.
void installQtTranslations();

// Why no window can be opened, as one line for the terminal, before
// QApplication tries and aborts in English: no platform named (QT_QPA_PLATFORM,
// -platform), no X display, no Wayland display and no Wayland session. Empty
// when a screen may be there. `env` reads an environment variable.
QString missingDisplay(const QStringList& arguments, QString (*env)(const char*));

// While it lives, a display that is named but cannot be opened (Qt would
// abort with "could not connect to display") ends the program with one
// Italian line on the terminal and exit status 1. Qt's own start-up
// warnings about the display are kept back, and passed on once it is let go.
class DisplayGuard {
public:
    DisplayGuard();
    ~DisplayGuard();
    void release();
    DisplayGuard(const DisplayGuard&) = delete;
    DisplayGuard& operator=(const DisplayGuard&) = delete;

private:
    bool active_ = true;
};

} // namespace orv
