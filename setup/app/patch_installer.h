#pragma once
// The patch window as start-up shows it (TYPE Patch), wired to the program's
// host, notices, return files and end.

namespace qvl::win32 {

// SilentLevel 0: the patch window, shown; the message loop runs it.
void ShowPatchInstaller();

// The silent levels: the patch window's Next, without the window. Ends the program.
[[noreturn]] void RunPatchInstallerSilently();

} // namespace qvl::win32
