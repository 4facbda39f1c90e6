#pragma once
// The busy cursor: shown while the program waits, so a click that takes a
// moment (another workstation holding an archive) does not look like a hang.

namespace orv {

// The busy cursor while it lives, the previous cursor afterwards.
class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// Every archive operation on the window's thread that waits for another
// workstation's lock shows the busy cursor for as long as it waits.
void showBusyCursorWhileWaitingForLocks();

} // namespace orv
