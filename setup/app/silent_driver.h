#pragma once
// The silent driver: at the silent levels, and for every package under /QUIET,
// it confirms the installation the way a user of the window would who
// accepted the proposed folder, the link options and the agreement.

namespace qvl::win32 {

// Installs and ends the program.
[[noreturn]] void RunSilently();

} // namespace qvl::win32
