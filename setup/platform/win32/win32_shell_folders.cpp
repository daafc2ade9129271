#include "setup/platform/win32/win32_shell_folders.h"

#include <windows.h>

#include <shlobj.h>

#include "setup/platform/win32/win32_handle.h"
#include "setup/platform/win32/win32_wow64_view.h"

namespace qvl::win32 {

namespace {

// The text of a buffer up to its first NUL; the buffer may lack one.
std::string UpToNul(const char* buffer, size_t capacity) {
    size_t length = 0;
    while (length < capacity && buffer[length] != '\0')
        ++length;
    return std::string(buffer, length);
}

using DirectoryFn = UINT(WINAPI*)(LPSTR, UINT);

std::string AskForDirectory(DirectoryFn ask) {
    char buffer[256] = {};
    UINT length = ask(buffer, sizeof buffer);
    if (length == 0 || length >= sizeof buffer) return {};
    return UpToNul(buffer, sizeof buffer);
}

} // namespace

std::string Win32ShellFolders::GetSpecialFolderPath(int32_t number, WindowHandle owner) {
    CoTaskMemory<ITEMIDLIST_ABSOLUTE> list; // the shell allocates the item list
    const int32_t asked = ProcessWow64View().ShellFolder(number);
    if (FAILED(SHGetSpecialFolderLocation(reinterpret_cast<HWND>(owner), asked, list.Put())) ||
        list.Get() == nullptr)
        return {};
    char buffer[MAX_PATH] = {};
    if (!SHGetPathFromIDListA(list.Get(), buffer)) return {};
    return UpToNul(buffer, sizeof buffer);
}

std::string Win32ShellFolders::GetWindowsFolderPath() {
    return AskForDirectory(&GetWindowsDirectoryA);
}

std::string Win32ShellFolders::GetSystemFolderPath() {
    return AskForDirectory(&GetSystemDirectoryA);
}

std::string Win32ShellFolders::GetSystemWow64FolderPath() {
    // Absent before 64-bit XP; looked up so that the program loads everywhere.
    HMODULE kernel = GetModuleHandleA("kernel32.dll");
    if (kernel == nullptr) return {};
    auto ask = reinterpret_cast<DirectoryFn>(
        reinterpret_cast<void*>(GetProcAddress(kernel, "GetSystemWow64DirectoryA")));
    if (ask == nullptr) return {};
    return AskForDirectory(ask);
}

} // namespace qvl::win32
