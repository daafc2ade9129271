// The private folder is made fresh under the temp folder, so the copy never
// runs over a file someone else placed there.

#include "uninstaller/win32/self_relocation.h"

#include "setup/platform/win32/win32_handle.h"
#include "setup/platform/win32/win32_start_process.h"

#include <windows.h>

#include <vector>

namespace qvl::uninstaller::win32 {
namespace {

using qvl::win32::FileHandle;

constexpr const char* kMutexName = "QVLUNINSTALL";
constexpr DWORD kHandOverLimitMs = 30000;
constexpr DWORD kOriginalEndLimitMs = 30000;
constexpr const char* kPrivateFolderMark = "\\QVLUninstall-";

std::string OwnPath() {
    std::vector<char> buffer(MAX_PATH);
    for (;;) {
        const DWORD length = GetModuleFileNameA(nullptr, buffer.data(), DWORD(buffer.size()));
        if (length == 0) return {};
        if (length < buffer.size()) return std::string(buffer.data(), length);
        buffer.resize(buffer.size() * 2);
    }
}

std::string NameOf(const std::string& path) {
    return path.substr(path.find_last_of('\\') + 1);
}

std::string FolderOf(const std::string& path) {
    return path.substr(0, path.find_last_of('\\'));
}

std::string TempFolder() {
    char buffer[MAX_PATH + 1] = {};
    const DWORD length = GetTempPathA(sizeof buffer, buffer);
    if (length == 0 || length > MAX_PATH) return {};
    std::string folder(buffer, length);
    while (!folder.empty() && folder.back() == '\\')
        folder.pop_back();
    return folder;
}

// A folder that did not exist before, so nothing else is in it.
std::string MakePrivateFolder() {
    const std::string temp = TempFolder();
    if (temp.empty()) return {};
    for (int n = 0; n < 100; ++n) {
        const std::string folder = temp + kPrivateFolderMark +
                                   std::to_string(GetCurrentProcessId()) +
                                   (n ? "-" + std::to_string(n) : std::string());
        if (CreateDirectoryA(folder.c_str(), nullptr)) return folder;
        if (GetLastError() != ERROR_ALREADY_EXISTS) return {};
    }
    return {};
}

bool MutexHeld() {
    FileHandle mutex(OpenMutexA(SYNCHRONIZE, FALSE, kMutexName));
    return mutex.Valid();
}

bool IsPrivateCopy(const std::string& path) {
    return path.find(kPrivateFolderMark) != std::string::npos;
}

} // namespace

std::optional<int> HandOverToPrivateCopy(const std::string& arguments) {
    const std::string self = OwnPath();
    if (self.empty() || IsPrivateCopy(self)) return std::nullopt;
    const std::string folder = MakePrivateFolder();
    if (folder.empty()) return std::nullopt;
    const std::string copy = folder + "\\" + NameOf(self);
    if (!CopyFileA(self.c_str(), copy.c_str(), TRUE)) {
        RemoveDirectoryA(folder.c_str());
        return std::nullopt;
    }
    std::string commandLine =
        "\"" + copy + "\" " + arguments + " /RELOCATED:" + std::to_string(GetCurrentProcessId());
    std::vector<char> mutableLine(commandLine.begin(), commandLine.end());
    mutableLine.push_back('\0');
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // The copy's folder is the temp folder, so ours can be removed.
    if (!CreateProcessA(copy.c_str(), mutableLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        folder.c_str(), &startup, &process)) {
        DeleteFileA(copy.c_str());
        RemoveDirectoryA(folder.c_str());
        return std::nullopt;
    }
    FileHandle processHandle(process.hProcess);
    FileHandle threadHandle(process.hThread);
    // Whoever waits for us then waits for the mutex, which the copy holds.
    for (DWORD waited = 0; waited < kHandOverLimitMs; waited += 50) {
        if (WaitForSingleObject(processHandle.Get(), 50) == WAIT_OBJECT_0) {
            DWORD code = 2;
            GetExitCodeProcess(processHandle.Get(), &code);
            return static_cast<int>(code);
        }
        if (MutexHeld()) return 0;
    }
    return 0;
}

void WaitForOriginal(uint32_t processId) {
    FileHandle original(OpenProcess(SYNCHRONIZE, FALSE, processId));
    if (original.Valid()) WaitForSingleObject(original.Get(), kOriginalEndLimitMs);
}

namespace {

// A hidden command interpreter deletes the file once this process has ended
// (it retries for a while: the file cannot go while it runs), then removes the
// folders in order, each only when empty.
void DeleteAfterExit(const std::string& file, const std::vector<std::string>& folders) {
    char system[MAX_PATH] = {};
    const UINT length = GetSystemDirectoryA(system, MAX_PATH);
    std::string removeFolders;
    for (const std::string& folder : folders)
        removeFolders += "rmdir \"" + folder + "\" 2>nul & ";
    const std::string last = folders.empty() ? file : folders.back();
    // Every program by its full path: the command interpreter would look in its current
    // folder, the temporary folder, first.
    const std::string systemFolder(system, length);
    const ProgramCommand command{systemFolder + "\\cmd.exe",
                                 "/d /q /c for /l %i in (1,1,60) do @(\"" + systemFolder +
                                     "\\ping.exe\" -n 2 127.0.0.1 >nul & del /f /q \"" + file +
                                     "\" 2>nul & " + removeFolders + "if not exist \"" + last +
                                     "\" exit)"};
    const std::string temp = TempFolder();
    const qvl::win32::StartedProcess started =
        length > 0
            ? qvl::win32::StartProcess(command, SW_HIDE, temp.empty() ? nullptr : temp.c_str())
            : qvl::win32::StartedProcess{ERROR_PATH_NOT_FOUND, {}};
    if (started.error == ERROR_SUCCESS) {
        FileHandle processHandle(started.handles.hProcess);
        FileHandle threadHandle(started.handles.hThread);
        return;
    }
    MoveFileExA(file.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
    for (const std::string& folder : folders)
        MoveFileExA(folder.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
}

} // namespace

void RemovePrivateCopyAfterExit() {
    const std::string self = OwnPath();
    if (!IsPrivateCopy(self)) return;
    DeleteAfterExit(self, {FolderOf(self)});
}

std::string RunningProgramPath() {
    return OwnPath();
}

void RemoveRunningProgramAfterExit(const std::vector<std::string>& folders) {
    DeleteAfterExit(OwnPath(), folders);
}

UninstallMutex::UninstallMutex() : handle_(CreateMutexA(nullptr, TRUE, kMutexName)) {}

UninstallMutex::~UninstallMutex() {
    if (handle_.Valid()) ReleaseMutex(handle_.Get());
}

} // namespace qvl::uninstaller::win32
