/*
 * Declares the Win32 implementation of SystemFacts, with one override per machine fact the setup
 * asks about: Windows version, WOW64 and 64-bit process, administrator rights, memory, disk space,
 * screen, colour depth, decimal separator, environment text and file versions.
 */
#pragma once
// The machine's facts from Win32.

#include "setup/platform/system_facts.h"

namespace qvl::win32 {

class Win32SystemFacts final : public SystemFacts {
  public:
    OsVersionRecord GetOsVersion() override;
    Wow64Answer IsWow64() override;
    bool IsNative64BitProcess() override;
    AdministratorAnswer IsAdministrator() override;
    MemoryAnswer GetMemory() override;
    DiskSpaceAnswer GetDiskSpace(char driveLetter) override;
    ScreenAnswer GetScreenSize() override;
    int32_t GetColorBits() override;
    char GetDecimalSeparator() override;
    std::string GetEnvironmentText(const std::string& name) override;
    FileVersionAnswer GetFileVersion(const std::string& path) override;
};

} // namespace qvl::win32
