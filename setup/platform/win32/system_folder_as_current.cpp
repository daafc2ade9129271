#include "setup/platform/win32/system_folder_as_current.h"

#include <windows.h>

#include <string>

namespace qvl::win32 {

namespace {

std::string CurrentFolder() {
    const DWORD needed = GetCurrentDirectoryA(0, nullptr);
    if (needed == 0) return {};
    std::string folder(needed, '\0');
    const DWORD length = GetCurrentDirectoryA(needed, folder.data());
    if (length == 0 || length >= needed) return {};
    folder.resize(length);
    return folder;
}

} // namespace

void WithSystemFolderAsCurrent(const std::function<void()>& work) {
    const std::string current = CurrentFolder();
    char system[MAX_PATH + 1] = {};
    const UINT length = GetSystemDirectoryA(system, sizeof system);
    const bool moved =
        !current.empty() && length > 0 && length < sizeof system && SetCurrentDirectoryA(system);
    work();
    if (moved) SetCurrentDirectoryA(current.c_str());
}

} // namespace qvl::win32
