/*
 * Builds the process-wide WOW64 view: in the 64-bit build from the native system, 32-bit system
 * and Windows folders, otherwise a view that changes nothing.
 */
#include "setup/platform/win32/win32_wow64_view.h"

#include <windows.h>

namespace qvl::win32 {

#ifdef _WIN64

namespace {

std::string Folder(UINT(WINAPI* ask)(LPSTR, UINT)) {
    char buffer[MAX_PATH] = {};
    const UINT length = ask(buffer, MAX_PATH);
    // An empty folder comes back on failure or when the path would not fit in MAX_PATH.
    return length > 0 && length < MAX_PATH ? std::string(buffer, length) : std::string();
}

Wow64View As32BitProgram() {
    return Wow64View(Folder(&GetSystemDirectoryA), Folder(&GetSystemWow64DirectoryA),
                     Folder(&GetWindowsDirectoryA));
}

} // namespace

Wow64View& ProcessWow64View() {
    // Built once, on the first call, and shared by every later caller.
    static Wow64View view = As32BitProgram();
    return view;
}

#else

Wow64View& ProcessWow64View() {
    static Wow64View view;
    return view;
}

#endif

} // namespace qvl::win32
