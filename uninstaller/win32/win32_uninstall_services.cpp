// Started programs are waited for with the message loop running; the
// registration program of the component's bitness does the registering, so a
// 32-bit uninstaller can register 64-bit components too.

#include "uninstaller/win32/win32_uninstall_services.h"

#include "setup/platform/win32/win32_handle.h"
#include "setup/platform/win32/win32_start_process.h"
#include "setup/platform/win32/win32_wow64_view.h"

#include <windows.h>

#include <shellapi.h>
#include <shlobj.h>

#include <vector>

namespace qvl::uninstaller::win32 {
namespace {

using qvl::win32::FileHandle;

// A 64-bit build is always on 64-bit Windows; a 32-bit build counts as 64-bit only when it runs
// under WOW64, and a failed IsWow64Process call counts as 32-bit.
bool Is64BitWindows() {
#if defined(_WIN64)
    return true;
#else
    BOOL wow64 = FALSE;
    return IsWow64Process(GetCurrentProcess(), &wow64) && wow64;
#endif
}

// The API returns 0 on failure and the needed size when the buffer is too small, so both cases
// give an empty string.
std::string FolderFrom(UINT(WINAPI* get)(LPSTR, UINT)) {
    char buffer[MAX_PATH] = {};
    const UINT length = get(buffer, MAX_PATH);
    return length > 0 && length < MAX_PATH ? std::string(buffer, length) : std::string();
}

UINT WINAPI WindowsFolder(LPSTR buffer, UINT size) {
    return GetWindowsDirectoryA(buffer, size);
}
UINT WINAPI SystemFolder(LPSTR buffer, UINT size) {
    return GetSystemDirectoryA(buffer, size);
}
UINT WINAPI Wow64Folder(LPSTR buffer, UINT size) {
    return GetSystemWow64DirectoryA(buffer, size);
}

std::string Quoted(const std::string& path) {
    return "\"" + path + "\"";
}

} // namespace

UninstallMachine ReadMachine() {
    UninstallMachine machine;
    const bool is64 = Is64BitWindows();
    // On 64-bit Windows the 32-bit system folder is the WOW64 one, so systemFolder always names
    // the 32-bit registration program's folder.
    machine.systemFolder = is64 ? FolderFrom(Wow64Folder) : FolderFrom(SystemFolder);
    // A 32-bit process reaches the native folder through its alias, and so
    // does the 64-bit build, which takes a 32-bit program's paths
    // (setup/platform/win32/win32_wow64_view.h).
    if (is64) machine.systemFolder64 = FolderFrom(WindowsFolder) + "\\Sysnative";
    OSVERSIONINFOA version{};
    version.dwOSVersionInfoSize = sizeof version;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    // Major version 6 or above; when GetVersionExA fails the machine is treated as older and gets
    // no VirtualStore folder.
    const bool vistaOrLater = GetVersionExA(&version) && version.dwMajorVersion >= 6;
#pragma GCC diagnostic pop
    char localAppData[MAX_PATH] = {};
    if (vistaOrLater &&
        SUCCEEDED(SHGetFolderPathA(nullptr, CSIDL_LOCAL_APPDATA, nullptr, 0, localAppData))) {
        machine.virtualStoreFolder = std::string(localAppData) + "\\VirtualStore";
    }
    return machine;
}

// Empty when the program could not start; without waiting, 0 is returned at once and the exit code
// is never read.
std::optional<uint32_t> Win32UninstallServices::Run(const ProgramCommand& command, bool wait) {
    const qvl::win32::StartedProcess started = qvl::win32::StartProcess(command, SW_SHOWNORMAL);
    if (started.error != ERROR_SUCCESS) return std::nullopt;
    const PROCESS_INFORMATION& process = started.handles;
    FileHandle processHandle(process.hProcess);
    FileHandle threadHandle(process.hThread);
    if (!wait) return 0u;
    HANDLE handle = processHandle.Get();
    // Any other result means input arrived, so the pump runs and the wait resumes until the
    // process handle is signalled.
    while (MsgWaitForMultipleObjects(1, &handle, FALSE, INFINITE, QS_ALLINPUT) != WAIT_OBJECT_0) {
        if (pump_) pump_();
    }
    // Stays 0 if GetExitCodeProcess fails, which reads as success.
    DWORD code = 0;
    GetExitCodeProcess(handle, &code);
    return static_cast<uint32_t>(code);
}

bool Win32UninstallServices::OpenDocument(const std::string& document, const std::string& folder) {
    const HINSTANCE result =
        ShellExecuteA(nullptr, nullptr, document.c_str(), nullptr,
                      folder.empty() ? nullptr : folder.c_str(), SW_SHOWNORMAL);
    // ShellExecuteA reports success with a value greater than 32; smaller values are error codes.
    return reinterpret_cast<INT_PTR>(result) > 32;
}

WinError Win32UninstallServices::DeleteAtRestart(const std::string& path) {
    return MoveFileExA(qvl::win32::ViewedPath(path).c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT)
               ? winerr::kSuccess
               : qvl::win32::LastErrorOr(ERROR_ACCESS_DENIED);
}

WinError Win32UninstallServices::ReplaceAtRestart(const std::string& source,
                                                  const std::string& target) {
    // The replace flag lets the source overwrite a target that still exists when the restart
    // comes.
    return MoveFileExA(qvl::win32::ViewedPath(source).c_str(),
                       qvl::win32::ViewedPath(target).c_str(),
                       MOVEFILE_DELAY_UNTIL_REBOOT | MOVEFILE_REPLACE_EXISTING)
               ? winerr::kSuccess
               : qvl::win32::LastErrorOr(ERROR_ACCESS_DENIED);
}

bool Win32UninstallServices::RegisterComponent(const std::string& path, bool is64Bit) {
    // systemFolder64 is empty on 32-bit Windows, so a 64-bit component cannot be registered there
    // and false is returned.
    const std::string& folder = is64Bit ? machine_.systemFolder64 : machine_.systemFolder;
    if (folder.empty()) return false;
    // Counts as registered only when the program started, was waited for and ended with exit code
    // 0.
    const auto code = Run({folder + "\\regsvr32.exe", "/s " + Quoted(path)}, true);
    return code && *code == 0;
}

void Win32UninstallServices::RefreshShell() {
    // Tells the shell that file associations changed, so it refreshes icons and associations.
    SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
}

} // namespace qvl::uninstaller::win32
