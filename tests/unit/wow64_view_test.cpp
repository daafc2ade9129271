// The 64-bit build's view of 64-bit Windows as the shipped 32-bit program has it.

#include "setup/platform/registry.h"
#include "setup/platform/shell_folders.h"
#include "setup/platform/wow64_view.h"

#include <gtest/gtest.h>

namespace qvl {
namespace {

Wow64View As32BitProgram() {
    return Wow64View("C:\\Windows\\system32", "C:\\Windows\\SysWOW64", "C:\\Windows");
}

TEST(Wow64View, KeysOpenInThe32BitViewUnlessTheMaskNamesAView) {
    const Wow64View view = As32BitProgram();
    for (uint32_t root : {regroot::kLocalMachine, regroot::kCurrentUser, regroot::kUsers}) {
        EXPECT_EQ(view.RegistryAccess(root, regaccess::kRead),
                  regaccess::kRead | regaccess::kWow64_32Key);
        EXPECT_EQ(view.RegistryAccess(root, 0x3F), 0x23Fu);
        EXPECT_EQ(view.RegistryAccess(root, 0x13F), 0x13Fu);
        EXPECT_EQ(view.RegistryAccess(root, regaccess::kRead | regaccess::kWow64_32Key), 0x20219u);
    }
    // File types and associations: one set for programs of either width.
    EXPECT_EQ(view.RegistryAccess(regroot::kClassesRoot, 0x3F), 0x3Fu);
}

struct PathCase {
    const char* path;
    const char* redirected;  // what the path reaches while redirection is on
    const char* switchedOff; // and while it is off
};

class Wow64ViewPaths : public testing::TestWithParam<PathCase> {};

TEST_P(Wow64ViewPaths, ReachTheFolderA32BitProgramReaches) {
    Wow64View view = As32BitProgram();
    EXPECT_EQ(view.FilePath(GetParam().path), GetParam().redirected);
    view.DisableRedirection();
    EXPECT_EQ(view.FilePath(GetParam().path), GetParam().switchedOff);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Wow64ViewPaths,
    testing::Values(
        PathCase{"C:\\Windows\\system32\\comp.dll", "C:\\Windows\\SysWOW64\\comp.dll",
                 "C:\\Windows\\system32\\comp.dll"},
        // Any letter case, the folder itself, patterns and deeper levels.
        PathCase{"c:\\WINDOWS\\System32", "C:\\Windows\\SysWOW64", "c:\\WINDOWS\\System32"},
        PathCase{"C:\\WINDOWS\\SYSTEM32\\*.dll", "C:\\Windows\\SysWOW64\\*.dll",
                 "C:\\WINDOWS\\SYSTEM32\\*.dll"},
        PathCase{"C:\\Windows\\system32\\sub\\x.ocx", "C:\\Windows\\SysWOW64\\sub\\x.ocx",
                 "C:\\Windows\\system32\\sub\\x.ocx"},
        // Only that folder: a name that merely begins like it, or other folders, stay.
        PathCase{"C:\\Windows\\system32x\\a.dll", "C:\\Windows\\system32x\\a.dll",
                 "C:\\Windows\\system32x\\a.dll"},
        PathCase{"C:\\Program Files\\App\\a.dll", "C:\\Program Files\\App\\a.dll",
                 "C:\\Program Files\\App\\a.dll"},
        PathCase{"", "", ""},
        // The folders that both kinds of program share.
        PathCase{"C:\\Windows\\System32\\drivers\\etc\\hosts",
                 "C:\\Windows\\System32\\drivers\\etc\\hosts",
                 "C:\\Windows\\System32\\drivers\\etc\\hosts"},
        PathCase{"C:\\Windows\\system32\\drivers\\x.sys", "C:\\Windows\\SysWOW64\\drivers\\x.sys",
                 "C:\\Windows\\system32\\drivers\\x.sys"},
        PathCase{"C:\\Windows\\system32\\spool\\a", "C:\\Windows\\system32\\spool\\a",
                 "C:\\Windows\\system32\\spool\\a"},
        PathCase{"C:\\Windows\\system32\\catroot2", "C:\\Windows\\system32\\catroot2",
                 "C:\\Windows\\system32\\catroot2"},
        // The alias by which a 32-bit program names the native folder, whatever the switch.
        PathCase{"C:\\Windows\\Sysnative\\regsvr32.exe", "C:\\Windows\\system32\\regsvr32.exe",
                 "C:\\Windows\\system32\\regsvr32.exe"}));

TEST(Wow64View, TheProgramFilesNumbersGiveTheFoldersFor32BitPrograms) {
    const Wow64View view = As32BitProgram();
    EXPECT_EQ(view.ShellFolder(csidl::kProgramFiles), csidl::kProgramFilesX86);
    EXPECT_EQ(view.ShellFolder(csidl::kProgramFilesCommon), csidl::kProgramFilesCommonX86);
    EXPECT_EQ(view.ShellFolder(csidl::kSystem), csidl::kSystem);
    EXPECT_EQ(view.ShellFolder(csidl::kAppData), csidl::kAppData);
    EXPECT_EQ(Wow64View().ShellFolder(csidl::kProgramFiles), csidl::kProgramFiles);
}

TEST(Wow64View, TheRevertPutsBackTheStateTheSwitchOffFound) {
    Wow64View view = As32BitProgram();
    EXPECT_TRUE(view.Redirected());
    view.DisableRedirection();
    EXPECT_FALSE(view.Redirected());
    view.RevertRedirection();
    EXPECT_TRUE(view.Redirected());
    // Off twice: the second switch-off saved "off", so its revert leaves it off.
    view.DisableRedirection();
    view.DisableRedirection();
    view.RevertRedirection();
    EXPECT_FALSE(view.Redirected());
    // A revert without a switch-off before it keeps redirection on.
    Wow64View fresh = As32BitProgram();
    fresh.RevertRedirection();
    EXPECT_TRUE(fresh.Redirected());
}

TEST(Wow64View, ThePlainViewAndASystemWithoutA32BitFolderChangeNothing) {
    for (Wow64View view : {Wow64View(), Wow64View("C:\\Windows\\system32", "", "C:\\Windows")}) {
        EXPECT_FALSE(view.Emulated());
        EXPECT_EQ(view.RegistryAccess(regroot::kLocalMachine, regaccess::kRead), regaccess::kRead);
        EXPECT_EQ(view.FilePath("C:\\Windows\\system32\\a.dll"), "C:\\Windows\\system32\\a.dll");
        EXPECT_EQ(view.FilePath("C:\\Windows\\Sysnative\\a.dll"), "C:\\Windows\\Sysnative\\a.dll");
    }
}

TEST(Wow64View, FoldersGivenWithATrailingBackslashMatchAllTheSame) {
    const Wow64View view("C:\\Windows\\system32\\", "C:\\Windows\\SysWOW64\\", "C:\\Windows\\");
    EXPECT_EQ(view.FilePath("C:\\Windows\\system32\\a.dll"), "C:\\Windows\\SysWOW64\\a.dll");
    EXPECT_EQ(view.FilePath("C:\\Windows\\Sysnative\\a.dll"), "C:\\Windows\\system32\\a.dll");
}

} // namespace
} // namespace qvl
