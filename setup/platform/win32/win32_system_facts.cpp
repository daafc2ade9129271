/*
 * Answers questions about the running system: version, 32-bit or 64-bit state, administrator
 * membership, memory, disk, screen, locale, environment and file versions. Each call asks Windows
 * directly, and most return their answer alongside a Windows error number. No state is kept
 * between calls.
 */
#include "setup/platform/win32/win32_system_facts.h"

#include <windows.h>

#include <vector>

#include "setup/platform/win32/system_version.h"
#include "setup/platform/win32/win32_handle.h"
#include "setup/platform/win32/win32_wow64_view.h"

namespace qvl::win32 {

OsVersionRecord Win32SystemFacts::GetOsVersion() {
    OsVersionRecord record;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    OSVERSIONINFOA basic{};
    basic.dwOSVersionInfoSize = sizeof basic;
    if (!GetVersionExA(&basic)) {
        record.error = LastErrorOr(ERROR_INVALID_FUNCTION);
        return record;
    }
    record.major = static_cast<int32_t>(basic.dwMajorVersion);
    record.minor = static_cast<int32_t>(basic.dwMinorVersion);
    record.build = static_cast<int32_t>(basic.dwBuildNumber);
    record.platformId = static_cast<int32_t>(basic.dwPlatformId);
    // The service pack text may fill its array without a NUL, so strnlen bounds the copy.
    record.servicePackText.assign(basic.szCSDVersion,
                                  strnlen(basic.szCSDVersion, sizeof basic.szCSDVersion));
    // The extended structure is requested only from major version 5 on; on older systems
    // extendedError keeps its default.
    if (basic.dwMajorVersion > 4) {
        OSVERSIONINFOEXA extended{};
        extended.dwOSVersionInfoSize = sizeof extended;
        if (GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&extended))) {
            record.extendedError = ERROR_SUCCESS;
            record.servicePackMajor = extended.wServicePackMajor;
            record.servicePackMinor = extended.wServicePackMinor;
            record.suiteMask = extended.wSuiteMask;
            record.productType = extended.wProductType;
        } else {
            record.extendedError = LastErrorOr(ERROR_INVALID_FUNCTION);
        }
    }
#pragma GCC diagnostic pop
    return record;
}

Wow64Answer Win32SystemFacts::IsWow64() {
    using IsWow64ProcessFn = BOOL(WINAPI*)(HANDLE, PBOOL);
    // Looked up at run time so that the program still loads on kernels without it.
    auto isWow64 = reinterpret_cast<IsWow64ProcessFn>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleA("kernel32.dll"), "IsWow64Process")));
    if (!isWow64) return {ERROR_CALL_NOT_IMPLEMENTED, false};
    BOOL wow64 = FALSE;
    if (!isWow64(GetCurrentProcess(), &wow64)) return {LastErrorOr(ERROR_INVALID_FUNCTION), false};
    return {ERROR_SUCCESS, wow64 != FALSE};
}

bool Win32SystemFacts::IsNative64BitProcess() {
    // Decided at compile time: a 64-bit build always answers true.
    return sizeof(void*) == 8;
}

AdministratorAnswer Win32SystemFacts::IsAdministrator() {
    HANDLE raw = nullptr;
    // A thread that is impersonating has its own token, so that token is checked first;
    // ERROR_NO_TOKEN means there is none, and the process token is used instead.
    if (!OpenThreadToken(GetCurrentThread(), TOKEN_QUERY, TRUE, &raw)) {
        const DWORD threadError = GetLastError();
        if (threadError != ERROR_NO_TOKEN) return {threadError, false};
        if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &raw))
            return {LastErrorOr(ERROR_INVALID_HANDLE), false};
    }
    KernelHandle token(raw);
    // An administrator's token that Windows has split and not elevated: this run cannot use the
    // group, as when a launcher starts setup with its caller's rights for a package that lets
    // a user install for himself. Started as its manifest asks, setup never has such a token.
    TOKEN_ELEVATION_TYPE elevation = TokenElevationTypeDefault;
    DWORD elevationSize = 0;
    // When the elevation type can't be read, the group check below decides.
    if (GetTokenInformation(token.Get(), TokenElevationType, &elevation, sizeof elevation,
                            &elevationSize) &&
        elevation == TokenElevationTypeLimited)
        return {ERROR_SUCCESS, false};
    DWORD size = 0;
    // The first call only learns the buffer size; a size of 0 means the call failed.
    GetTokenInformation(token.Get(), TokenGroups, nullptr, 0, &size);
    if (size == 0) return {LastErrorOr(ERROR_INVALID_PARAMETER), false};
    std::vector<unsigned char> buffer(size);
    if (!GetTokenInformation(token.Get(), TokenGroups, buffer.data(), size, &size))
        return {LastErrorOr(ERROR_INVALID_PARAMETER), false};
    BYTE sidBuffer[SECURITY_MAX_SID_SIZE];
    DWORD sidSize = sizeof sidBuffer;
    // The built-in Administrators group's SID, compared against each token group below.
    if (!CreateWellKnownSid(WinBuiltinAdministratorsSid, nullptr, sidBuffer, &sidSize))
        return {LastErrorOr(ERROR_INVALID_PARAMETER), false};
    // Every group counts, deny-only ones included: the question is whether the
    // account belongs to the group, not whether this token may use it now.
    const auto* groups = reinterpret_cast<const TOKEN_GROUPS*>(buffer.data());
    for (DWORD i = 0; i < groups->GroupCount; ++i) {
        PSID sid = groups->Groups[i].Sid;
        if (IsValidSid(sid) && EqualSid(sid, sidBuffer)) return {ERROR_SUCCESS, true};
    }
    return {ERROR_SUCCESS, false};
}

MemoryAnswer Win32SystemFacts::GetMemory() {
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof status;
    if (!GlobalMemoryStatusEx(&status)) return {LastErrorOr(ERROR_INVALID_FUNCTION), 0, 0};
    return {ERROR_SUCCESS, status.ullTotalPhys, status.ullAvailPhys};
}

DiskSpaceAnswer Win32SystemFacts::GetDiskSpace(char driveLetter) {
    // A drive letter such as C becomes the root "C:\".
    const char root[] = {driveLetter, ':', '\\', '\0'};
    ULARGE_INTEGER available{}, total{}, totalFree{};
    if (!GetDiskFreeSpaceExA(root, &available, &total, &totalFree))
        return {LastErrorOr(ERROR_INVALID_FUNCTION), 0, 0};
    // Total and free space of the whole drive, not the space left to this user.
    return {ERROR_SUCCESS, total.QuadPart, totalFree.QuadPart};
}

ScreenAnswer Win32SystemFacts::GetScreenSize() {
    // Size of the primary display in pixels, read fresh on each call.
    return {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

int32_t Win32SystemFacts::GetColorBits() {
    DEVMODEA mode{};
    mode.dmSize = sizeof mode;
    // Returns 0 when the current display mode can't be read.
    if (!EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode)) return 0;
    return static_cast<int32_t>(mode.dmBitsPerPel);
}

char Win32SystemFacts::GetDecimalSeparator() {
    char separator[8] = {};
    // The count includes the NUL, so a count below 2 means no character came back, and '.' is
    // used.
    if (GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator, sizeof separator) < 2)
        return '.';
    return separator[0];
}

std::string Win32SystemFacts::GetEnvironmentText(const std::string& name) {
    const DWORD needed = GetEnvironmentVariableA(name.c_str(), nullptr, 0);
    // A missing variable and an empty one both give an empty string.
    if (needed == 0) return {};
    std::string value(needed, '\0');
    const DWORD length = GetEnvironmentVariableA(name.c_str(), value.data(), needed);
    // The first call counts the NUL and the second does not; a length of needed or more means the
    // value grew between calls, so an empty string is returned.
    value.resize(length < needed ? length : 0);
    return value;
}

FileVersionAnswer Win32SystemFacts::GetFileVersion(const std::string& named) {
    const std::string path = ViewedPath(named);
    FileVersionAnswer answer;
    // Checked first so that a missing file reports its own error rather than the version
    // resource's.
    if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
        answer.error = LastErrorOr(ERROR_FILE_NOT_FOUND);
        return answer;
    }
    DWORD ignored = 0;
    const DWORD size = version::GetFileVersionInfoSizeA(path.c_str(), &ignored);
    if (size == 0) {
        answer.error = LastErrorOr(ERROR_RESOURCE_TYPE_NOT_FOUND);
        return answer;
    }
    std::vector<char> block(size);
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    // Reads the whole version block, then the fixed record at its root path "\"; a missing or
    // short record counts as no version.
    if (!version::GetFileVersionInfoA(path.c_str(), 0, size, block.data()) ||
        !version::VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&fixed), &length) ||
        !fixed || length < sizeof *fixed) {
        answer.error = LastErrorOr(ERROR_RESOURCE_TYPE_NOT_FOUND);
        return answer;
    }
    // Each 32-bit half splits into two words: MS 0x00050002 and LS 0x00030004 give 5.2.3.4.
    answer.parts[0] = HIWORD(fixed->dwFileVersionMS);
    answer.parts[1] = LOWORD(fixed->dwFileVersionMS);
    answer.parts[2] = HIWORD(fixed->dwFileVersionLS);
    answer.parts[3] = LOWORD(fixed->dwFileVersionLS);
    return answer;
}

} // namespace qvl::win32
