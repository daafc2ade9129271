/*
 * Thin wrappers over the Windows calls that start-up uses: a named mutex kept for the run, one
 * string from a file's version resource, running a helper program to its end, the program's own
 * resources, and the exe path, Windows version and bitness. On failure each returns an empty,
 * nullopt, zero or false result rather than stopping start-up.
 */
#include "setup/app/system_calls.h"

#include <cstdint>
#include <cstdio>

#include "setup/platform/win32/system_version.h"
#include "setup/platform/win32/win32_process_runner.h"
#include "setup/ui/win32/form.h"

namespace qvl::win32 {

void InstallerMutex::Take(DWORD osMajorVersion) {
    // Below major version 5 no mutex is taken at all, and that includes the 0 that OsMajorVersion
    // returns when its query fails.
    if (osMajorVersion < 5) return;
    handle_.Reset(CreateMutexA(nullptr, TRUE, "_MSIExecute"));
    // The mutex is created with initial ownership; when creation gives no handle, an existing
    // mutex of that name is opened instead, so Held can be true without owning it.
    if (!handle_) handle_.Reset(OpenMutexA(MUTEX_MODIFY_STATE, FALSE, "_MSIExecute"));
    DoEvents();
}

void InstallerMutex::Release() {
    if (!handle_) return;
    ReleaseMutex(handle_.Get());
    handle_.Reset();
}

std::string GetVersionString(const std::string& exePath, const std::string& valueName) {
    DWORD ignored = 0;
    const DWORD size = version::GetFileVersionInfoSizeA(exePath.c_str(), &ignored);
    if (size == 0) return {};
    std::vector<char> block(size);
    if (!version::GetFileVersionInfoA(exePath.c_str(), 0, size, block.data())) return {};

    WORD* translation = nullptr;
    UINT length = 0;
    // The first translation entry is a language id and a code page; 0x0409 and 0x04B0 format as
    // 040904B0, the key of that string table.
    if (!version::VerQueryValueA(block.data(), "\\VarFileInfo\\Translation",
                                 reinterpret_cast<void**>(&translation), &length) ||
        length < 2 * sizeof(WORD))
        return {};
    char language[16];
    std::snprintf(language, sizeof language, "%04X%04X", translation[0], translation[1]);

    const std::string query = std::string("\\StringFileInfo\\") + language + "\\" + valueName;
    char* value = nullptr;
    if (!version::VerQueryValueA(block.data(), query.c_str(), reinterpret_cast<void**>(&value),
                                 &length) ||
        !value)
        return {};
    // strnlen keeps the copy within the reported length even when the value lacks its terminating
    // NUL.
    std::string text(value, strnlen(value, length));
    if (text.size() > 255) text.resize(255);
    return text;
}

bool RunAndWait(const ProgramCommand& command, DWORD* exitCode) {
    // No bound: start-up waits for its helper programs as long as they run.
    const ProcessRun run = Win32ProcessRunner().RunAndWait(command, UINT32_MAX);
    if (run.startError != winerr::kSuccess) return false;
    // A run that did not end reports STILL_ACTIVE as its exit code, yet still counts as started.
    if (exitCode) *exitCode = run.ended ? run.exitCode : STILL_ACTIVE;
    return true;
}

std::optional<std::vector<unsigned char>> LoadResourceBytes(int id, const char* type) {
    HMODULE self = GetModuleHandleA(nullptr);
    HRSRC found = FindResourceA(self, MAKEINTRESOURCEA(id), type);
    if (!found) return std::nullopt;
    HGLOBAL loaded = LoadResource(self, found);
    const DWORD size = SizeofResource(self, found);
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    if (!bytes) return std::nullopt;
    const auto* first = static_cast<const unsigned char*>(bytes);
    return std::vector<unsigned char>(first, first + size);
}

bool ResourceExists(int id, int type) {
    return LoadResourceBytes(id, MAKEINTRESOURCEA(type)).has_value();
}

std::string OwnExePath() {
    char path[MAX_PATH * 2] = {};
    const DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
    return std::string(path, n);
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('\\');
    // C:\A\setup.exe gives C:\A; a path with no backslash gives an empty text.
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

DWORD OsMajorVersion() {
    OSVERSIONINFOA info{};
    info.dwOSVersionInfoSize = sizeof info;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    if (!GetVersionExA(&info)) return 0;
#pragma GCC diagnostic pop
    return info.dwMajorVersion;
}

} // namespace qvl::win32

namespace qvl::win32 {

bool Is64BitWindows() {
#ifdef _WIN64
    return true;
#else
    using IsWow64ProcessFn = BOOL(WINAPI*)(HANDLE, PBOOL);
    // IsWow64Process is looked up at run time; when kernel32 lacks it, or the call fails, the
    // answer is false.
    auto isWow64 = reinterpret_cast<IsWow64ProcessFn>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleA("kernel32.dll"), "IsWow64Process")));
    BOOL wow64 = FALSE;
    return isWow64 && isWow64(GetCurrentProcess(), &wow64) && wow64;
#endif
}

} // namespace qvl::win32
