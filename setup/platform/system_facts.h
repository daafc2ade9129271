#pragma once
// What Windows tells about the machine and the user: the version records, the
// user's token, memory, disks, the screen, the locale, environment variables
// and file versions. Each answer carries the Windows error of a failed call.

#include "setup/platform/win_errors.h"

#include <cstdint>
#include <string>

namespace qvl {

// GetVersionEx with the basic record, then (when asked) the extended one.
struct OsVersionRecord {
    WinError error = winerr::kSuccess; // of the basic record; nothing else is valid without it
    int32_t major = 0, minor = 0, build = 0, platformId = 0;
    std::string servicePackText;
    WinError extendedError = winerr::kCallNotImplemented; // 0 when the fields below hold
    uint16_t servicePackMajor = 0, servicePackMinor = 0, suiteMask = 0;
    uint8_t productType = 0;
};

// IsWow64Process on this process; kCallNotImplemented where the call is missing.
struct Wow64Answer {
    WinError error = winerr::kSuccess;
    bool wow64 = false;
};

// The Administrators group in the user's token. Any error (no token, no
// group list, no SID) leaves isMember false and says which call failed.
struct AdministratorAnswer {
    WinError error = winerr::kSuccess;
    bool isMember = false;
};

// Physical memory in bytes.
struct MemoryAnswer {
    WinError error = winerr::kSuccess;
    uint64_t totalBytes = 0, availableBytes = 0;
};

// GetDiskFreeSpaceEx on a drive: its size and its whole free space.
struct DiskSpaceAnswer {
    WinError error = winerr::kSuccess;
    uint64_t totalBytes = 0, freeBytes = 0;
};

struct ScreenAnswer {
    int32_t width = 0, height = 0;
};

// A file's version resource: the four parts of its binary file version.
struct FileVersionAnswer {
    WinError error = winerr::kSuccess; // kFileNotFound when the file is absent
    uint16_t parts[4] = {0, 0, 0, 0};
};

class SystemFacts {
  public:
    virtual ~SystemFacts() = default;

    virtual OsVersionRecord GetOsVersion() = 0;
    virtual Wow64Answer IsWow64() = 0;
    // True for the 64-bit build: it runs on 64-bit Windows only.
    virtual bool IsNative64BitProcess() = 0;
    virtual AdministratorAnswer IsAdministrator() = 0;
    virtual MemoryAnswer GetMemory() = 0;
    virtual DiskSpaceAnswer GetDiskSpace(char driveLetter) = 0;
    virtual ScreenAnswer GetScreenSize() = 0;
    // Bits per pixel of the desktop; 0 when it cannot be read.
    virtual int32_t GetColorBits() = 0;
    // The second character of 0.5 written in the user's locale.
    virtual char GetDecimalSeparator() = 0;
    // Empty when the variable is not set.
    virtual std::string GetEnvironmentText(const std::string& name) = 0;
    virtual FileVersionAnswer GetFileVersion(const std::string& path) = 0;
};

} // namespace qvl
