/*
 * Lists running processes with their image paths and ends processes by id, with the debug
 * privilege enabled for the duration of each call. SetTokenPrivilege is the shared way to switch a
 * privilege in this process's token. A listed process is marked as belonging to setup when it is
 * setup itself, the process that started setup, or a direct child of setup.
 */
#include "setup/platform/win32/win32_lifecycle_services.h"

#include <windows.h>

#include <tlhelp32.h>

#include "setup/platform/win32/win32_handle.h"

namespace qvl::win32 {

namespace {

constexpr const char* kDebugPrivilege = "SeDebugPrivilege";

class DebugPrivilegeScope {
  public:
    // Enables the privilege on construction and disables it on destruction whatever the result, so
    // it is off again after any return.
    DebugPrivilegeScope() { SetTokenPrivilege(kDebugPrivilege, true); }
    ~DebugPrivilegeScope() { SetTokenPrivilege(kDebugPrivilege, false); }
    DebugPrivilegeScope(const DebugPrivilegeScope&) = delete;
    DebugPrivilegeScope& operator=(const DebugPrivilegeScope&) = delete;
};

std::string ImageNameOf(DWORD id) {
    KernelHandle process(OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, id));
    // When the fuller rights are refused, the limited query right is tried, since it is enough to
    // read the image name.
    if (!process.Valid())
        process = KernelHandle(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id));
    if (!process.Valid()) return {};
    char path[MAX_PATH * 2] = {};
    DWORD size = sizeof path;
    if (!QueryFullProcessImageNameA(process.Get(), 0, path, &size)) return {};
    return std::string(path, size);
}

} // namespace

bool SetTokenPrivilege(const char* privilege, bool enable) {
    HANDLE opened = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &opened))
        return false;
    KernelHandle token(opened);
    TOKEN_PRIVILEGES privileges{};
    privileges.PrivilegeCount = 1;
    if (!LookupPrivilegeValueA(nullptr, privilege, &privileges.Privileges[0].Luid)) return false;
    privileges.Privileges[0].Attributes = enable ? SE_PRIVILEGE_ENABLED : 0;
    if (!AdjustTokenPrivileges(token.Get(), FALSE, &privileges, sizeof privileges, nullptr,
                               nullptr))
        return false;
    // AdjustTokenPrivileges succeeds even when the token lacks the privilege, and reports that
    // only through ERROR_NOT_ALL_ASSIGNED.
    return GetLastError() != ERROR_NOT_ALL_ASSIGNED;
}

std::vector<RunningProcess> Win32RunningProcesses::ListProcesses() {
    std::vector<RunningProcess> processes;
    DebugPrivilegeScope privilege;
    KernelHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot.Valid() || snapshot.Get() == INVALID_HANDLE_VALUE) return processes;
    const DWORD own = GetCurrentProcessId();
    DWORD starter = 0;
    std::vector<DWORD> parents; // one per listed process
    PROCESSENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32First(snapshot.Get(), &entry); more;
         more = Process32Next(snapshot.Get(), &entry)) {
        if (entry.th32ProcessID == own) starter = entry.th32ParentProcessID;
        // Id 0 and processes whose path can't be read are left out.
        if (entry.th32ProcessID == 0) continue;
        std::string image = ImageNameOf(entry.th32ProcessID);
        if (image.empty()) continue;
        processes.push_back({std::move(image), entry.th32ProcessID, false});
        parents.push_back(entry.th32ParentProcessID);
    }
    // Marking waits for a second pass because the starter's id is known only once setup's own
    // entry has been seen, and that entry may come after the starter's.
    for (size_t i = 0; i < processes.size(); ++i) {
        const DWORD id = processes[i].id;
        processes[i].belongsToSetup =
            id == own || (starter != 0 && id == starter) || parents[i] == own;
    }
    return processes;
}

bool Win32RunningProcesses::EndProcess(uint32_t id) {
    DebugPrivilegeScope privilege;
    KernelHandle process(OpenProcess(PROCESS_TERMINATE, FALSE, id));
    return process.Valid() && TerminateProcess(process.Get(), 0);
}

} // namespace qvl::win32
