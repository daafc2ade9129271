#pragma once
// Start-up in two halves: the Load event of the welcome form (command line,
// definition file, settings, language, splash) and the Load event of the
// classic window's state, then the choice of window.

namespace qvl::win32 {

// Runs the first half; the message loop then carries the splash timers.
void StartSetup();

// Runs the second half of start-up again (the installer's state is loaded
// anew), after an install that must start over with another folder.
void ReloadInstaller();

} // namespace qvl::win32
