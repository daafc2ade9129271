/*
 * Checks how FindProgramFilesFolders chooses the Program Files and Common Files folders for 32-bit
 * and 64-bit products, using a fake shell, an in-memory disk and a two-view registry.
 * TwoViewRegistry sends each open to one of two MemoryRegistry stores by the KEY_WOW64_64KEY bit
 * and marks the store in the returned handle, so later reads and closes reach the same store,
 * while every write is refused. Each case builds fresh fakes, runs the search into a RunState and
 * compares both folders with the expected ones. The table test also requires every opened key to
 * be closed again.
 */
#include "setup/definition/program_files_folders.h"
#include "setup/definition/special_folder_numbers.h"

#include "fakes/fake_shell_folders.h"
#include "fakes/memory_file_system.h"
#include "fakes/memory_registry.h"

#include <gtest/gtest.h>

namespace qvl {
namespace {

using fakes::FakeShellFolders;
using fakes::MemoryFileSystem;
using fakes::MemoryRegistry;

// The registry of 64-bit Windows as a 32-bit program sees it: the normal view
// is the 32-bit one, KEY_WOW64_64KEY reaches the native one.
class TwoViewRegistry : public Registry {
  public:
    MemoryRegistry normal, native;

    // A store's handle is doubled and its low bit set for the native view: handle 3 becomes 6 in
    // the normal view and 7 in the native one, and key / 2 gives 3 back while key % 2 picks the
    // store. A zero handle stays zero so a failed open still looks failed.
    RegOpenResult OpenKey(uint32_t root, const std::string& subkey, uint32_t access) override {
        const bool wide = (access & regaccess::kWow64_64Key) != 0;
        RegOpenResult opened = View(wide).OpenKey(root, subkey, access);
        if (opened.key != 0) opened.key = opened.key * 2 + (wide ? 1 : 0);
        return opened;
    }
    // Creation and every write below are refused with kAccessDenied, leaving both stores as the
    // test put them.
    RegOpenResult CreateKey(uint32_t, const std::string&, uint32_t) override {
        return {winerr::kAccessDenied, 0};
    }
    void CloseKey(RegKeyHandle key) override { Of(key).CloseKey(key / 2); }
    RegValueInfo QueryValueInfo(RegKeyHandle key, const std::string& name) override {
        return Of(key).QueryValueInfo(key / 2, name);
    }
    RegValueData QueryValueData(RegKeyHandle key, const std::string& name, uint32_t size) override {
        return Of(key).QueryValueData(key / 2, name, size);
    }
    WinError SetValue(RegKeyHandle, const std::string&, uint32_t,
                      std::span<const uint8_t>) override {
        return winerr::kAccessDenied;
    }
    WinError DeleteValue(RegKeyHandle, const std::string&) override {
        return winerr::kAccessDenied;
    }
    WinError DeleteSubkey(RegKeyHandle, const std::string&) override {
        return winerr::kAccessDenied;
    }
    WinError DeleteSubkeyInView(RegKeyHandle, const std::string&, uint32_t) override {
        return winerr::kAccessDenied;
    }

  private:
    MemoryRegistry& View(bool wide) { return wide ? native : normal; }
    MemoryRegistry& Of(RegKeyHandle key) { return View(key % 2 == 1); }
};

void PutFolderValue(MemoryRegistry& registry, const char* name, const std::string& folder) {
    std::vector<uint8_t> bytes(folder.begin(), folder.end());
    bytes.push_back(0);
    registry.PutValue(regroot::kLocalMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion", name,
                      regtype::kSz, bytes);
}

const std::string kNative = "C:\\Program Files";
const std::string kNativeCommon = "C:\\Program Files\\Common Files";
const std::string kX86 = "C:\\Program Files (x86)";
const std::string kX86Common = "C:\\Program Files (x86)\\Common Files";

struct ProgramFilesCase {
    const char* what;
    bool installAs64Bit;
    std::string shellProgramFiles, shellCommonFiles;
    std::string normalViewDir, nativeViewDir, nativeViewCommonDir; // "" = no value
    std::string expectedProgramFiles, expectedCommonFiles;
};

// As the cases show, a 32-bit product keeps the shell's folders and falls back to the normal
// view's ProgramFilesDir; a 64-bit product takes the shell's answer only when it is the native
// folder, else the native view, and when that view gives nothing or a folder not on disk it cuts "
// (x86)" from the shell's paths. When the only folder named is missing, both results stay empty.
TEST(ProgramFilesFolders, ThirtyTwoAndSixtyFourBitProducts) {
    const ProgramFilesCase cases[] = {
        {"32-bit product keeps the shell's folders", false, kX86, kX86Common, kNative, kNative,
         kNativeCommon, kX86, kX86Common},
        {"32-bit product, no shell answer: the registry's folder", false, "", kX86Common, kX86, "",
         "", kX86, kX86Common},
        {"32-bit product, registry names a missing folder", false, "", "", "D:\\Gone", "", "", "",
         ""},
        {"64-bit product given the native folder", true, kNative, kNativeCommon, kX86, "", "",
         kNative, kNativeCommon},
        {"64-bit product: the native view of the registry", true, kX86, kX86Common, kX86, kNative,
         kNativeCommon, kNative, kNativeCommon},
        {"64-bit product, unreadable registry: \" (x86)\" cut off", true, kX86, kX86Common, "", "",
         "", kNative, kNativeCommon},
        {"64-bit product, registry names missing folders", true, kX86, kX86Common, "", "D:\\Gone",
         "D:\\Gone", kNative, kNativeCommon},
    };
    for (const ProgramFilesCase& c : cases) {
        MemoryFileSystem disk;
        // Only the two Common Files folders are put on the disk; D:\Gone is never on it.
        for (const std::string& folder : {kNativeCommon, kX86Common})
            disk.AddFolder(folder);
        FakeShellFolders shell;
        if (!c.shellProgramFiles.empty()) shell.Set(csidl::kProgramFiles, c.shellProgramFiles);
        if (!c.shellCommonFiles.empty()) shell.Set(csidl::kProgramFilesCommon, c.shellCommonFiles);
        TwoViewRegistry registry;
        if (!c.normalViewDir.empty())
            PutFolderValue(registry.normal, "ProgramFilesDir", c.normalViewDir);
        if (!c.nativeViewDir.empty())
            PutFolderValue(registry.native, "ProgramFilesDir", c.nativeViewDir);
        if (!c.nativeViewCommonDir.empty())
            PutFolderValue(registry.native, "CommonFilesDir", c.nativeViewCommonDir);

        RunState state;
        // The pair gives whether the product is 64-bit and whether Windows is; the second is false
        // only in the 32-bit Windows test.
        FindProgramFilesFolders(state, {c.installAs64Bit, true}, shell, disk, registry);
        EXPECT_EQ(state.programFilesFolder, c.expectedProgramFiles) << c.what;
        EXPECT_EQ(state.commonFilesFolder, c.expectedCommonFiles) << c.what;
        // Every key the search opens must be closed again, whichever path it takes.
        EXPECT_EQ(registry.normal.OpenHandles() + registry.native.OpenHandles(), 0u) << c.what;
    }
}

TEST(ProgramFilesFolders, On32BitWindowsTheNormalViewIsRead) {
    MemoryFileSystem disk;
    disk.AddFolder("C:\\Programme (86)");
    FakeShellFolders shell;
    shell.Set(csidl::kProgramFiles, "C:\\Programme (86)");
    TwoViewRegistry registry;
    PutFolderValue(registry.normal, "ProgramFilesDir", "C:\\Programme (86)");
    RunState state;
    FindProgramFilesFolders(state, {true, false}, shell, disk, registry);
    EXPECT_EQ(state.programFilesFolder, "C:\\Programme (86)");
    // On 32-bit Windows the native view is never asked, even for a 64-bit product, while the
    // normal view is.
    EXPECT_TRUE(registry.native.Calls().empty());
    EXPECT_FALSE(registry.normal.Calls().empty());
}

// The shell of 64-bit Windows answering a 32-bit program: the Program Files
// numbers give the folders for 32-bit programs (the view the 64-bit build
// takes of it too, setup/platform/wow64_view.h).
FakeShellFolders ShellOf32BitProgram() {
    return FakeShellFolders({{csidl::kProgramFiles, kX86},
                             {csidl::kProgramFilesCommon, kX86Common},
                             {csidl::kSystem, "C:\\Windows\\system32"}});
}

// The shell answers with the (x86) folders whatever the product, so a 64-bit product can get the
// native folders only from the native registry view.
TEST(ProgramFilesFolders, A32BitProgramFindsTheFoldersOfBothKindsOfProduct) {
    for (bool installAs64Bit : {false, true}) {
        MemoryFileSystem disk;
        for (const std::string& folder : {kNativeCommon, kX86Common})
            disk.AddFolder(folder);
        FakeShellFolders shell = ShellOf32BitProgram();
        TwoViewRegistry registry;
        PutFolderValue(registry.normal, "ProgramFilesDir", kX86);
        PutFolderValue(registry.native, "ProgramFilesDir", kNative);
        PutFolderValue(registry.native, "CommonFilesDir", kNativeCommon);

        RunState state;
        FindProgramFilesFolders(state, {installAs64Bit, true}, shell, disk, registry);
        EXPECT_EQ(state.programFilesFolder, installAs64Bit ? kNative : kX86);
        EXPECT_EQ(state.commonFilesFolder, installAs64Bit ? kNativeCommon : kX86Common);
    }
}

} // namespace
} // namespace qvl
