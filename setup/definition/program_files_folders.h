#pragma once
// The Program Files and Common Files folders the product is installed under.

#include "setup/base/run_state.h"
#include "setup/platform/file_system.h"
#include "setup/platform/registry.h"
#include "setup/platform/shell_folders.h"

namespace qvl {

struct ProgramFilesQuestion {
    bool installAs64Bit = false; // INSTALLAS64BIT: the product wants the native folders
    bool is64BitWindows = false;
};

// Fills state.programFilesFolder and state.commonFilesFolder; never fails, a
// folder that cannot be found stays empty. A 64-bit product on 64-bit Windows
// gets the native folders even though the shell hands this 32-bit program the
// "(x86)" ones: from the registry's 64-bit view, or else by cutting " (x86)"
// from the shell's answer. The registry is read through a view of its own; the
// caller's registry view is left as it was.
void FindProgramFilesFolders(RunState& state, const ProgramFilesQuestion& question,
                             ShellFolders& shell, FileSystem& files, Registry& registry);

} // namespace qvl
