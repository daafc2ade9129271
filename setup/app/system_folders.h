#pragma once
// Start-up's use of the system: the real file system and shell, the current
// folder, and the animation support program.

#include <optional>
#include <string>

#include "setup/base/run_state.h"
#include "setup/platform/file_system.h"

namespace qvl::win32 {

void FindSystemFolders(RunState& state);
// The argument text the process received, without the program's own name.
std::string GetCommandLineArguments();
// Makes the source folder current (drive, then folder; network paths too).
void SetCurrentSourceFolder(const std::string& folder);
// Runs the animation support program when the animation is wanted, and
// switches the animation off when its files did not appear.
void PrepareAnimation(RunState& state, FileSystem& files);

} // namespace qvl::win32
