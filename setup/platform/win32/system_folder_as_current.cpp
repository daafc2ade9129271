/*
 * Switches the current folder to the system folder for the length of one piece of work.
 */
#include "setup/platform/win32/system_folder_as_current.h"

#include "setup/platform/win32/win32_file_system.h"
#include "setup/platform/win32/win32_shell_folders.h"

namespace qvl::win32 {

void WithSystemFolderAsCurrent(const std::function<void()>& work) {
    Win32FileSystem files;
    const std::string current = files.GetCurrentFolder();
    const std::string system = Win32ShellFolders().GetSystemFolderPath();
    // An empty path or a failed switch leaves the folder as it was, and then nothing is put back
    // afterwards.
    const bool moved =
        !current.empty() && !system.empty() && files.SetCurrentFolder(system) == winerr::kSuccess;
    work();
    if (moved) files.SetCurrentFolder(current);
}

} // namespace qvl::win32
