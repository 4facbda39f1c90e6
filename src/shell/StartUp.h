#pragma once
// Start-up, everything before the event loop: format settings, the long-lived
// windows in table order, the login shown. main() and the start-up probe share it.
namespace orv {

class Forms;

void startUp(Forms& forms);

} // namespace orv
