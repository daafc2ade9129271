/*
 * Gets short path names and schedules moves or deletions for the next restart, both on the path as
 * seen through ViewedPath.
 */
#include "setup/platform/win32/win32_restart_replacement.h"

#include "setup/platform/win32/win32_handle.h"
#include "setup/platform/win32/win32_wow64_view.h"

#include <windows.h>

namespace qvl::win32 {

std::string Win32RestartReplacement::ShortPathName(const std::string& path) {
    const std::string viewed = ViewedPath(path);
    DWORD needed = GetShortPathNameA(viewed.c_str(), nullptr, 0);
    if (needed == 0) return {};
    std::string text(needed, '\0');
    DWORD length = GetShortPathNameA(viewed.c_str(), text.data(), needed);
    // The first call counts the terminating NUL and the second does not; a length of needed or
    // more means the path changed in between, so nothing is returned.
    if (length == 0 || length >= needed) return {};
    text.resize(length);
    return text;
}

WinError Win32RestartReplacement::MoveAtRestart(const std::string& source,
                                                const std::string& target) {
    // An empty target schedules the source for deletion at restart.
    BOOL moved = target.empty()
                     ? MoveFileExA(ViewedPath(source).c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT)
                     : MoveFileExA(ViewedPath(source).c_str(), ViewedPath(target).c_str(),
                                   MOVEFILE_DELAY_UNTIL_REBOOT | MOVEFILE_REPLACE_EXISTING);
    return moved ? ERROR_SUCCESS : LastErrorOr(ERROR_ACCESS_DENIED);
}

} // namespace qvl::win32
