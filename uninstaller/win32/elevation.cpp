// The token's elevation flag answers on Vista and later; earlier systems have
// no split token, so there is nothing to ask for.

#include "uninstaller/win32/elevation.h"

#include "setup/platform/win32/win32_handle.h"

#include <windows.h>

#include <shellapi.h>

namespace qvl::uninstaller::win32 {

using qvl::win32::FileHandle;

bool RunsElevated() {
    HANDLE raw = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &raw)) return true;
    FileHandle token(raw);
    TOKEN_ELEVATION elevation{};
    DWORD size = 0;
    if (!GetTokenInformation(token.Get(), TokenElevation, &elevation, sizeof elevation, &size)) {
        return true; // no such information: a system without elevation
    }
    return elevation.TokenIsElevated != 0;
}

std::optional<int> RunElevated(const std::string& arguments) {
    char self[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameA(nullptr, self, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return std::nullopt;
    SHELLEXECUTEINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_NOCLOSEPROCESS;
    info.lpVerb = "runas";
    info.lpFile = self;
    info.lpParameters = arguments.c_str();
    info.nShow = SW_SHOWNORMAL;
    if (!ShellExecuteExA(&info) || !info.hProcess) return std::nullopt;
    FileHandle process(info.hProcess);
    WaitForSingleObject(process.Get(), INFINITE);
    DWORD code = 2;
    GetExitCodeProcess(process.Get(), &code);
    return static_cast<int>(code);
}

} // namespace qvl::uninstaller::win32
