// setup.exe declares that it lays its windows out for each display's own resolution, and the
// uninstaller for the system's, so that Windows never stretches them as a bitmap (blurred) on a
// display above 100 %. Wine treats every program as aware, so the declaration is read from each
// program's own manifest.

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "driver/setup_driver.h"

namespace qvl::test {
namespace {

std::string ManifestOf(const std::string& program) {
    HMODULE module = LoadLibraryExA(program.c_str(), nullptr,
                                    LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!module) return "";
    std::string text;
    if (HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24))) {
        if (HGLOBAL loaded = LoadResource(module, found))
            text.assign(static_cast<const char*>(LockResource(loaded)),
                        SizeofResource(module, found));
    }
    FreeLibrary(module);
    return text;
}

TEST(DisplayResolution, SetupDeclaresItselfAwareOfEachDisplaysResolution) {
    const std::string manifest = ManifestOf(SetupExePath());
    ASSERT_FALSE(manifest.empty());
    // Windows 10 1703 and later read the first, 8.1 and earlier 10 the second.
    EXPECT_NE(manifest.find(">PerMonitorV2, PerMonitor</dpiAwareness>"), std::string::npos)
        << manifest;
    EXPECT_NE(manifest.find(">true/pm</dpiAware>"), std::string::npos) << manifest;
}

// The uninstaller lays its progress window out once, at the system's resolution.
TEST(DisplayResolution, TheUninstallerDeclaresItselfAwareOfTheSystemsResolution) {
    const std::string manifest = ManifestOf(BinFile("QVLUninstaller.exe"));
    ASSERT_FALSE(manifest.empty());
    EXPECT_NE(manifest.find(">system</dpiAwareness>"), std::string::npos) << manifest;
    EXPECT_NE(manifest.find(">true</dpiAware>"), std::string::npos) << manifest;
}

} // namespace
} // namespace qvl::test
