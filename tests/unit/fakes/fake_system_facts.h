#pragma once
// A machine described by its fields, for host tests of detection, checks and
// start-up decisions.

#include "setup/platform/system_facts.h"

#include <map>
#include <string>

namespace qvl::fakes {

class FakeSystemFacts : public SystemFacts {
  public:
    OsVersionRecord version{winerr::kSuccess, 6, 1, 7601,  2, "Service Pack 1",
                            winerr::kSuccess, 1, 0, 0x100, 1};
    Wow64Answer wow64{};
    bool native64 = false;
    AdministratorAnswer administrator{winerr::kSuccess, true};
    MemoryAnswer memory{winerr::kSuccess, 512ull << 20, 256ull << 20};
    std::map<char, DiskSpaceAnswer> disks;
    ScreenAnswer screen{1024, 768};
    int32_t colorBits = 32;
    char decimalSeparator = '.';
    std::map<std::string, std::string> environment;
    std::map<std::string, FileVersionAnswer> fileVersions; // by upper-cased path
    int administratorAsked = 0;

    OsVersionRecord GetOsVersion() override { return version; }
    Wow64Answer IsWow64() override { return wow64; }
    bool IsNative64BitProcess() override { return native64; }
    AdministratorAnswer IsAdministrator() override {
        ++administratorAsked;
        return administrator;
    }
    MemoryAnswer GetMemory() override { return memory; }
    DiskSpaceAnswer GetDiskSpace(char drive) override {
        auto found = disks.find(static_cast<char>(drive & ~0x20));
        if (found == disks.end()) return {winerr::kPathNotFound, 0, 0};
        return found->second;
    }
    ScreenAnswer GetScreenSize() override { return screen; }
    int32_t GetColorBits() override { return colorBits; }
    char GetDecimalSeparator() override { return decimalSeparator; }
    std::string GetEnvironmentText(const std::string& name) override {
        auto found = environment.find(name);
        return found == environment.end() ? std::string() : found->second;
    }
    FileVersionAnswer GetFileVersion(const std::string& path) override {
        std::string key;
        for (char c : path)
            key += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
        auto found = fileVersions.find(key);
        if (found == fileVersions.end()) return {winerr::kFileNotFound, {0, 0, 0, 0}};
        return found->second;
    }
};

} // namespace qvl::fakes
