// .NET Framework, Internet Explorer, Flash and Windows Installer as the
// registry and the system folder show them.

#include <gtest/gtest.h>

#include "fakes/fake_system_facts.h"
#include "fakes/memory_file_system.h"
#include "fakes/memory_registry.h"
#include "setup/environment/component_detection.h"

namespace qvl {
namespace {

// Registry string values are stored as bytes ending in a zero, so the text is copied byte for byte
// and one 0 is appended; "101" becomes four bytes.
std::vector<uint8_t> Sz(const std::string& text) {
    std::vector<uint8_t> bytes(text.begin(), text.end());
    bytes.push_back(0);
    return bytes;
}

// The highest version is the last one found in the search order, not the numerically largest.
// exactMatch follows whether the requested version itself turns up.
TEST(DetectDotNet, LastFoundInSearchOrderAndExactMatches) {
    fakes::MemoryRegistry registry;
    PlatformInfo platform;
    // With an empty registry nothing is found, and highest is the empty string.
    EXPECT_EQ(DetectDotNet(registry, platform, false, "2.0").highest, "");

    // A DWORD Install value of 1, given as little-endian bytes under the NDP v3.5 key, counts as
    // 3.5 being present.
    registry.PutValue(regroot::kLocalMachine, "SOFTWARE\\Microsoft\\NET Framework Setup\\NDP\\v3.5",
                      "Install", regtype::kDword, {1, 0, 0, 0});
    DotNetDetection found = DetectDotNet(registry, platform, false, "2.0");
    EXPECT_EQ(found.highest, "3.5");
    EXPECT_FALSE(found.exactMatch); // 2.0 itself is not there

    // A bare v3.1 key with no values still counts, and a value under the policy v2.0 key reports
    // 2.0. The found list shows the search order: policy 2.0, then NDP 3.5, then 3.1.
    registry.AddKey(regroot::kLocalMachine, "SOFTWARE\\Microsoft\\.NETFramework\\v3.1");
    registry.PutValue(regroot::kLocalMachine, "SOFTWARE\\Microsoft\\.NETFramework\\policy\\v2.0",
                      "50727", regtype::kSz, Sz("50727-50727"));
    found = DetectDotNet(registry, platform, false, "2.0");
    EXPECT_EQ(found.highest, "3.1"); // 3.1 comes after 3.5 in the search
    EXPECT_TRUE(found.exactMatch);
    EXPECT_EQ(found.found, (std::vector<std::string>{"2.0", "3.5", "3.1"}));
}

// On 64-bit Windows the fake registry records the access flags of each call. A product that is not
// 64-bit must touch both the 64-bit and the 32-bit views.
TEST(DetectDotNet, SixtyFourBitWindowsSearchesBothViewsUnlessTheProductIs64Bit) {
    fakes::MemoryRegistry registry;
    PlatformInfo platform;
    platform.is64BitWindows = true;
    DetectDotNet(registry, platform, false, "");
    bool saw64 = false, saw32 = false;
    for (const auto& call : registry.Calls()) {
        saw64 = saw64 || (call.access & regaccess::kWow64_64Key);
        saw32 = saw32 || (call.access & regaccess::kWow64_32Key);
    }
    EXPECT_TRUE(saw64 && saw32);

    // With the product 64-bit (third argument true), no call may ask for the 32-bit view. The loop
    // only checks the calls that were made, so it would also pass if none were made.
    fakes::MemoryRegistry only64;
    DetectDotNet(only64, platform, true, "");
    for (const auto& call : only64.Calls())
        EXPECT_FALSE(call.access & regaccess::kWow64_32Key) << call.path;
}

// IVer is used only while Version is absent: IVer 101 reads as 2.0. A Version string is cut to its
// first two parts, so 6.0.2900.2180 gives 6.0 and 11.0.9600 gives 11.0.
TEST(DetectInternetExplorer, VersionOrOldIVer) {
    fakes::MemoryRegistry registry;
    EXPECT_EQ(DetectInternetExplorer(registry, 0), "");
    const char* key = "Software\\Microsoft\\Internet Explorer";
    registry.PutValue(regroot::kLocalMachine, key, "IVer", regtype::kSz, Sz("101"));
    EXPECT_EQ(DetectInternetExplorer(registry, 0), "2.0");
    registry.PutValue(regroot::kLocalMachine, key, "Version", regtype::kSz, Sz("6.0.2900.2180"));
    EXPECT_EQ(DetectInternetExplorer(registry, 0), "6.0");
    registry.PutValue(regroot::kLocalMachine, key, "Version", regtype::kSz, Sz("11.0.9600"));
    EXPECT_EQ(DetectInternetExplorer(registry, 0), "11.0");
}

// The result is empty when neither the control's file nor its class registration is found. The
// registration alone gives -1, the file without a readable version gives -2, and a readable
// version gives only its major part.
TEST(DetectFlash, FilePreferredThenRegistration) {
    fakes::MemoryFileSystem files;
    fakes::MemoryRegistry registry;
    fakes::FakeSystemFacts facts;
    const std::string system = "C:\\Windows\\system32";
    files.AddFolder(system);
    EXPECT_EQ(DetectFlash(files, registry, facts, system), "");
    registry.AddKey(regroot::kClassesRoot, "CLSID\\{D27CDB6E-AE6D-11cf-96B8-444553540000}");
    EXPECT_EQ(DetectFlash(files, registry, facts, system), "-1");
    files.AddFile(system + "\\Macromed\\Flash\\Flash9e.ocx");
    EXPECT_EQ(DetectFlash(files, registry, facts, system), "-2"); // no readable version
    // The version is stored under the path in upper case. The lookup still reaches it, although
    // the system folder was given in mixed case.
    facts.fileVersions["C:\\WINDOWS\\SYSTEM32\\MACROMED\\FLASH\\FLASH9E.OCX"] = {0, {9, 0, 47, 0}};
    EXPECT_EQ(DetectFlash(files, registry, facts, system), "9");
}

// No version entry gives an empty string, a successful read gives major.minor, and a failing read
// with a non-success code gives -1.
TEST(DetectWindowsInstaller, MajorAndMinorOfMsiDll) {
    fakes::FakeSystemFacts facts;
    EXPECT_EQ(DetectWindowsInstaller(facts, "C:\\W\\S"), "");
    facts.fileVersions["C:\\W\\S\\MSI.DLL"] = {winerr::kSuccess, {3, 1, 4000, 1823}};
    EXPECT_EQ(DetectWindowsInstaller(facts, "C:\\W\\S"), "3.1");
    facts.fileVersions["C:\\W\\S\\MSI.DLL"] = {1813, {0, 0, 0, 0}};
    EXPECT_EQ(DetectWindowsInstaller(facts, "C:\\W\\S"), "-1");
}

// The system folder's copy wins when its version can be read; otherwise the copy beside the
// program is used. With neither, the result is -1. Versions keep all four parts.
TEST(DetectRuntimeLibraryVersion, SystemFolderFirstThenBesideTheProgram) {
    fakes::FakeSystemFacts facts;
    EXPECT_EQ(DetectRuntimeLibraryVersion(facts, "C:\\W\\S", "D:\\PKG"), "-1");
    facts.fileVersions["D:\\PKG\\MSVCRT.DLL"] = {winerr::kSuccess, {6, 1, 8638, 0}};
    EXPECT_EQ(DetectRuntimeLibraryVersion(facts, "C:\\W\\S", "D:\\PKG"), "6.1.8638.0");
    facts.fileVersions["C:\\W\\S\\MSVCRT.DLL"] = {winerr::kSuccess, {7, 0, 19041, 546}};
    EXPECT_EQ(DetectRuntimeLibraryVersion(facts, "C:\\W\\S", "D:\\PKG"), "7.0.19041.546");
    // Once the read in the system folder fails, the result falls back to the program folder's
    // version again.
    facts.fileVersions["C:\\W\\S\\MSVCRT.DLL"] = {1813, {0, 0, 0, 0}};
    EXPECT_EQ(DetectRuntimeLibraryVersion(facts, "C:\\W\\S", "D:\\PKG"), "6.1.8638.0");
}

} // namespace
} // namespace qvl
