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

} // namespace orv
