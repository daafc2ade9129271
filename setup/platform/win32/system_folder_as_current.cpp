#include "setup/platform/win32/system_folder_as_current.h"

#include <windows.h>

#include "setup/platform/win32/win32_file_system.h"

namespace qvl::win32 {

void WithSystemFolderAsCurrent(const std::function<void()>& work) {
    Win32FileSystem files;
    const std::string current = files.GetCurrentFolder();
    char system[MAX_PATH + 1] = {};
    const UINT length = GetSystemDirectoryA(system, sizeof system);
    const bool moved = !current.empty() && length > 0 && length < sizeof system &&
                       files.SetCurrentFolder(system) == winerr::kSuccess;
    work();
    if (moved) files.SetCurrentFolder(current);
}

} // namespace qvl::win32
