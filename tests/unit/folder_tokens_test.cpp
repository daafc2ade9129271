/*
 * Tests ResolveFolderTokens, which rewrites folder tokens inside definition lines in place. It
 * draws on the run state, the install members, a shell-folder lookup and a file system, all
 * bundled in FolderTokenSources. When the user has no administrator rights and non-admin installs
 * are allowed, link locations switch to the user's own folders. Other resolved folders are then
 * probed for writing, and the result's nonAdminBlocked flag reports any the user cannot write.
 * Further tests cover SpecialFolderPath's fallbacks when the shell has no answer, and
 * ReplaceToken.
 */
#include "setup/definition/folder_tokens.h"
#include "setup/definition/special_folder_numbers.h"
#include "setup/definition/token_replace.h"

#include "fakes/fake_shell_folders.h"
#include "fakes/fault_injecting_file_system.h"
#include "fakes/memory_file_system.h"

#include <gtest/gtest.h>

namespace qvl {
namespace {

using fakes::FakeShellFolders;
using fakes::FaultInjectingFileSystem;
using fakes::MemoryFileSystem;

// A machine with the usual folders; the user may write in his own profile
// only. Nothing is asked of the shell that the test did not set.
class FolderTokens : public ::testing::Test {
  protected:
    // The fault refuses CreateFolder for every path outside Ann's profile. It tests the prefix
    // with rfind(prefix, 0) == 0, which can only match at position 0. So write probes pass only
    // inside C:\Users\Ann\.
    FolderTokens() {
        state.windowsFolder = "C:\\WINDOWS";
        state.systemFolder = "C:\\WINDOWS\\system32";
        state.programFilesFolder = "C:\\Program Files";
        for (const char* folder :
             {"C:\\WINDOWS\\system32", "C:\\Program Files\\Common Files", "C:\\Users\\Ann\\Desktop",
              "C:\\Users\\Ann\\Programs", "C:\\Users\\All\\Programs", "C:\\Users\\Ann\\AppData"})
            disk.AddFolder(folder);
        shell.Set(csidl::kPrograms, "C:\\Users\\Ann\\Programs");
        shell.Set(csidl::kCommonPrograms, "C:\\Users\\All\\Programs");
        shell.Set(csidl::kAppData, "C:\\Users\\Ann\\AppData");
        shell.Set(csidl::kProgramFiles, "C:\\Program Files");
        files.SetFault([](const FaultInjectingFileSystem::Call& call) -> std::optional<WinError> {
            if (call.op == "CreateFolder" && call.path.rfind("C:\\Users\\Ann\\", 0) != 0)
                return winerr::kAccessDenied;
            return std::nullopt;
        });
    }

    // The line is wrapped in its own DefinitionLines and read back as lines[1], so indexing starts
    // at 1. The result is kept in the fixture so that each test can check nonAdminBlocked
    // afterwards.
    std::string Resolve(std::string line, bool allowNonAdmin = false) {
        DefinitionLines lines({std::move(line)});
        result = ResolveFolderTokens(lines, sources, allowNonAdmin);
        EXPECT_TRUE(result.outcome.ok());
        return lines[1];
    }

    RunState state;
    InstallMembers install;
    MemoryFileSystem disk;
    FaultInjectingFileSystem files{disk};
    FakeShellFolders shell;
    // sources is built from the fixture's members and follows later changes to state.isAdmin,
    // which the tests depend on. It must therefore be declared after those members.
    FolderTokenSources sources{state, install, shell, files};
    FolderTokenResult result;
};

struct TokenCase {
    const char* line;
    const char* resolved;
    bool nonAdminBlocked;
};

// In this fixture the administrator state is still unknown and allowNonAdmin is false. Even so,
// the Windows and system folder tokens set nonAdminBlocked while every other token leaves it
// false. Hex special-folder tokens accept leading zeros. A number the shell has no path for
// becomes <FOLDERNOTFOUND>.
TEST_F(FolderTokens, MachineTokensInAnyCaseAndPlace) {
    const TokenCase cases[] = {
        {"<WINDOWSFOLDER>\\a.ini", "C:\\WINDOWS\\a.ini", true},
        {"x <WindowsFolder>\\a <windowsfolder>\\b", "x C:\\WINDOWS\\a C:\\WINDOWS\\b", true},
        {"<SYSTEMFOLDER>\\a.dll", "C:\\WINDOWS\\system32\\a.dll", true},
        // The 64/32-bit system folder tokens are the copy engine's, not ours.
        {"<SYSTEMFOLDER64BIT>\\a.dll", "<SYSTEMFOLDER64BIT>\\a.dll", false},
        {"<SYSTEMFOLDER32BIT>\\a.dll", "<SYSTEMFOLDER32BIT>\\a.dll", false},
        {"<ROOTDRIVE>", "C:\\", false},
        {"<ROOTDRIVE>\\Data", "C:\\Data", false},
        {"<rootdrive>\\A <ROOTDRIVE>", "C:\\A C:\\", false},
        {"<&H26>\\Tool", "C:\\Program Files\\Tool", false},
        {"<&h1a>\\Tool\\<&H2>", "C:\\Users\\Ann\\AppData\\Tool\\C:\\Users\\Ann\\Programs", false},
        {"<&H0002>", "C:\\Users\\Ann\\Programs", false},
        {"<&H7F>\\x", "<FOLDERNOTFOUND>\\x", false},
        {"no tokens <here>", "no tokens <here>", false},
    };
    for (const TokenCase& c : cases) {
        EXPECT_EQ(Resolve(c.line), c.resolved) << c.line;
        EXPECT_EQ(result.nonAdminBlocked, c.nonAdminBlocked) << c.line;
    }
}

TEST_F(FolderTokens, EveryLineIsResolvedInPlace) {
    // Only folder tokens are replaced. <PROGRAMINFO> and <PROGRAMFOLDER> pass through this step
    // unchanged.
    DefinitionLines lines({"<PROGRAMINFO>", "A=<ROOTDRIVE>", "B=<&H26>\\x", "<PROGRAMFOLDER>\\y"});
    ASSERT_TRUE(ResolveFolderTokens(lines, sources, false).outcome.ok());
    EXPECT_EQ(lines, DefinitionLines({"<PROGRAMINFO>", "A=C:\\", "B=C:\\Program Files\\x",
                                      "<PROGRAMFOLDER>\\y"}));
}

TEST_F(FolderTokens, KnownCommonFilesFolderIsUsedWithoutAskingTheShell) {
    // When the run state already knows the common files folder, that value is used. The shell's
    // different answer is never requested, which Asked() confirms by recording every number
    // queried.
    state.commonFilesFolder = "C:\\Program Files\\Common Files";
    shell.Set(csidl::kProgramFilesCommon, "C:\\Elsewhere");
    EXPECT_EQ(Resolve("<&H2B>\\Shared"), "C:\\Program Files\\Common Files\\Shared");
    EXPECT_EQ(std::count(shell.Asked().begin(), shell.Asked().end(), csidl::kProgramFilesCommon),
              0);
}

TEST_F(FolderTokens, UnreadableSpecialFolderTokenEndsTheRun) {
    // The bad tokens are one with no closing bracket, one with no digits, one with non-hex digits,
    // one with nine hex digits (more than 32 bits hold) and one with a sign. Each ends the whole
    // run with a fatal Notice, even though the line before it is valid.
    for (const char* line : {"<&H1A", "<&H>", "<&HZZ>\\a", "<&H1A2B3C4D5>", "<&H-1>"}) {
        DefinitionLines lines({"<ROOTDRIVE>", line});
        const FolderTokenResult bad = ResolveFolderTokens(lines, sources, false);
        ASSERT_TRUE(bad.outcome.fatal.has_value()) << line;
        EXPECT_EQ(bad.outcome.fatal->kind, Report::Kind::Notice);
        EXPECT_EQ(bad.outcome.fatal->text, kFolderTokenErrorText);
        EXPECT_EQ(bad.outcome.fatal->silentReturnText,
                  "An error occurred while working with the folders on your computer "
                  "(correctfolders error).");
    }
}

// A user without administrator rights installing with ALLOWNONADMIN.
class NonAdminFolderTokens : public FolderTokens {
  protected:
    NonAdminFolderTokens() { state.isAdmin = AdminRights::Absent; }
};

TEST_F(NonAdminFolderTokens, LinkLocationsMoveToTheUsersOwnFolders) {
    // A <LOCATION> marks a link line. For a user without rights, <&H17> then resolves to the
    // shell's kPrograms folder (Ann's) instead of kCommonPrograms. Ann's folder can be written, so
    // nothing is blocked.
    const std::string link = "DESKTOP <LOCATION><&H17>\\Tool <NAME>Tool";
    EXPECT_EQ(Resolve(link, true), "DESKTOP <LOCATION>C:\\Users\\Ann\\Programs\\Tool <NAME>Tool");
    EXPECT_FALSE(result.nonAdminBlocked);

    // Changing state here takes effect at once because sources refers to it. With rights present,
    // the common Programs folder stays.
    state.isAdmin = AdminRights::Present;
    EXPECT_EQ(Resolve(link, true), "DESKTOP <LOCATION>C:\\Users\\All\\Programs\\Tool <NAME>Tool");
    EXPECT_FALSE(result.nonAdminBlocked);
}

TEST_F(NonAdminFolderTokens, FoldersTheUserCannotWriteBlockTheInstall) {
    // Each resolved folder outside Ann's profile fails its write probe and blocks the install. So
    // does <FOLDERNOTFOUND>. Ann's AppData passes its probe.
    const TokenCase cases[] = {
        // Not a link line: the common folder stays, and the user may not write there.
        {"<&H17>\\Tool\\a.lnk", "C:\\Users\\All\\Programs\\Tool\\a.lnk", true},
        {"<&H1A>\\Tool", "C:\\Users\\Ann\\AppData\\Tool", false},
        {"<ROOTDRIVE>\\Data", "C:\\Data", true},
        {"<&H7F>\\x", "<FOLDERNOTFOUND>\\x", true},
    };
    for (const TokenCase& c : cases) {
        EXPECT_EQ(Resolve(c.line, true), c.resolved) << c.line;
        EXPECT_EQ(result.nonAdminBlocked, c.nonAdminBlocked) << c.line;
    }
}

TEST_F(NonAdminFolderTokens, AdministratorsAndProductsForAdministratorsTestNothing) {
    // With administrator rights, or with allowNonAdmin false, no folder is probed. The file
    // system's call log must therefore show no CreateFolder.
    state.isAdmin = AdminRights::Present;
    Resolve("<ROOTDRIVE>\\Data <&H17>", true);
    EXPECT_FALSE(result.nonAdminBlocked);
    state.isAdmin = AdminRights::Absent;
    Resolve("<ROOTDRIVE>\\Data <&H17>", false);
    EXPECT_FALSE(result.nonAdminBlocked);
    for (const auto& call : files.Calls())
        EXPECT_NE(call.op, "CreateFolder") << call.path;
}

// Before the administrator test has run, ALLOWNONADMIN changes nothing: the common folders
// stay and nothing is probed, as for an administrator.
TEST_F(FolderTokens, AnUnknownAdministratorIsNotTakenForAUserWithoutRights) {
    // The fixture starts with the administrator state unknown, and this test depends on that.
    ASSERT_EQ(state.isAdmin, AdminRights::Unknown);
    EXPECT_EQ(Resolve("DESKTOP <LOCATION><&H17>\\Tool <NAME>Tool", true),
              "DESKTOP <LOCATION>C:\\Users\\All\\Programs\\Tool <NAME>Tool");
    EXPECT_FALSE(result.nonAdminBlocked);
    Resolve("<ROOTDRIVE>\\Data <&H17>", true);
    EXPECT_FALSE(result.nonAdminBlocked);
    for (const auto& call : files.Calls())
        EXPECT_NE(call.op, "CreateFolder") << call.path;
}

TEST_F(NonAdminFolderTokens, TheWriteTestsLeaveNothingBehind) {
    // The probe folder and probe file are the same names that IsFolderWritable's own tests look
    // for.
    Resolve("<&H1A>\\Tool <LOCATION>", true);
    EXPECT_FALSE(disk.IsFolder("C:\\Users\\Ann\\AppData\\1928283Test"));
    EXPECT_FALSE(disk.IsFile("C:\\Users\\Ann\\AppData\\kdjkfjpop.dat"));
}

// When the shell has no path, the folder is looked for where older Windows kept it.
struct FallbackCase {
    // number is the special folder asked for. shellKnows lists the numbers the fake shell can
    // answer. existing lists the folders placed on disk. progpath is the install member of that
    // name.
    int32_t number;
    std::map<int32_t, std::string> shellKnows;
    std::vector<std::string> existing;
    const char* progpath;
    const char* expected;
};

// The rows show that a fallback is taken only when its folder exists on disk. Some numbers fall
// back to another number's shell answer, such as 0x19 to 0x00 or 0x2E to 0x05. 0x26 and 0x2B
// prefer progpath over the program files folder. 0x05 uses drive thelet, and 0x27 checks D:\My
// Pictures before the documents folder. Some numbers, such as 0x1F and 0x23, never fall back to
// the Windows folder.
TEST(FolderTokenFallbacks, FoldersTheShellDoesNotKnow) {
    const std::string W = "C:\\WIN";
    const FallbackCase cases[] = {
        {0x00, {}, {W + "\\Desktop"}, "", "C:\\WIN\\Desktop"},
        {0x00, {}, {}, "", "<FOLDERNOTFOUND>"},
        {0x19, {{0x00, "C:\\U\\Desk"}}, {}, "", "C:\\U\\Desk"},
        {0x19, {}, {W + "\\Desktop"}, "", "C:\\WIN\\Desktop"},
        {0x16, {}, {W + "\\Start Menu"}, "", "C:\\WIN\\Start Menu"},
        {0x17, {{0x02, "C:\\U\\Progs"}}, {}, "", "C:\\U\\Progs"},
        {0x18,
         {},
         {W + "\\Start Menu\\Programs\\Startup"},
         "",
         "C:\\WIN\\Start Menu\\Programs\\Startup"},
        {0x1F, {{0x06, "C:\\U\\Fav"}}, {}, "", "C:\\U\\Fav"},
        {0x1F, {}, {W + "\\Favorites"}, "", "<FOLDERNOTFOUND>"},
        // A fallback is only taken when its folder is there.
        {0x2B, {}, {}, "D:\\Apps", "<FOLDERNOTFOUND>"},
        {0x05, {}, {}, "", "<FOLDERNOTFOUND>"},
        {0x2D, {{0x15, "C:\\U\\Tpl"}}, {}, "", "C:\\U\\Tpl"},
        {0x14, {}, {W + "\\Fonts"}, "", "C:\\WIN\\Fonts"},
        {0x26, {}, {"C:\\PF"}, "", "C:\\PF"},
        {0x26, {}, {"D:\\Apps"}, "D:\\Apps", "D:\\Apps"},
        {0x2B, {}, {"D:\\Apps\\Common Files"}, "D:\\Apps", "D:\\Apps\\Common Files"},
        {0x2B, {}, {"C:\\PF\\Common Files"}, "", "C:\\PF\\Common Files"},
        {0x05, {}, {"D:\\My Documents"}, "", "D:\\My Documents"},
        {0x2E, {{0x05, "C:\\U\\Docs"}}, {}, "", "C:\\U\\Docs"},
        {0x27, {{0x05, "C:\\U\\Docs"}}, {"D:\\My Pictures"}, "", "D:\\My Pictures"},
        {0x27,
         {{0x05, "C:\\U\\Docs"}},
         {"C:\\U\\Docs\\My Pictures"},
         "",
         "C:\\U\\Docs\\My Pictures"},
        {0x23, {}, {W + "\\Application Data"}, "", "<FOLDERNOTFOUND>"},
    };
    for (const FallbackCase& c : cases) {
        // Every case builds its own state, disk and shell, so no case affects the next.
        RunState state;
        state.windowsFolder = W;
        state.programFilesFolder = "C:\\PF";
        InstallMembers install;
        install.progpath = c.progpath;
        install.thelet = "D";
        // The disk knows only drives C: and D:. D: matches install.thelet, which the 0x05 and 0x27
        // fallbacks build on.
        MemoryFileSystem disk({"C:", "D:"});
        for (const std::string& folder : c.existing)
            disk.AddFolder(folder);
        // The shell's answers are also added as folders, so any existence check on them succeeds.
        for (const auto& [number, folder] : c.shellKnows)
            disk.AddFolder(folder);
        FakeShellFolders shell(c.shellKnows);
        EXPECT_EQ(SpecialFolderPath(c.number, {state, install, shell, disk}), c.expected)
            << "folder 0x" << std::hex << c.number;
    }
}

TEST(TokenReplace, AReplacementHoldingTheTokenIsNotReplacedAgain) {
    std::string line = "a<T>b<t>";
    // Matching ignores case, and the count returned is 2. Scanning resumes after each inserted
    // text, so the <T> inside a replacement is never replaced again.
    EXPECT_EQ(ReplaceToken(line, "<T>", "<T><T>"), 2);
    EXPECT_EQ(line, "a<T><T>b<T><T>");
}

} // namespace
} // namespace qvl
