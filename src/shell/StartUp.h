#pragma once
// Start-up, everything before the event loop.
namespace orv {

class Forms;

// The program's start-up (main() and the start-up probe): format settings,
// the login created and shown. The other long-lived windows follow, in table
// order, as soon as the login has been painted once, so the login is on
// screen without waiting for windows the user cannot see yet; the login
// creates them itself if it needs one earlier.
void startProgram(Forms& forms);

// The same with every long-lived window created before it returns (tests and
// tools that drive the windows at once).
void startUp(Forms& forms);

// Qt's own texts (the buttons of message boxes, file and print dialogs, the
// edit fields' context menu) in Italian; once per run, whoever asks first.
// Start-up asks right after the login's first paint; a message shown before
// that asks for itself.
void installQtTranslations();

} // namespace orv
