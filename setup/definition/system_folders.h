#pragma once
// The temporary, Windows and system folders of the run.

#include "setup/base/run_state.h"
#include "setup/platform/file_system.h"
#include "setup/platform/shell_folders.h"

namespace qvl {

// Fills state.tempFolder, windowsFolder and systemFolder; never fails: what
// the system does not tell becomes the classic default folder.
void FindSystemFolders(RunState& state, FileSystem& files, ShellFolders& shell, WindowHandle owner);

} // namespace qvl
