/*
 * Checks how INSTALL and UPGRADEFILES lines become items through the shared fixture. A file line's
 * source is joined onto the source folder. Its target gains the file name when it is a bare folder
 * token, or when a wildcard source goes into a folder. ERRORGENERATE and OVERWRITE set modes for
 * the file lines after them, and item 1 stays empty for the uninstaller unless uninstall support
 * is off. A section without file lines, a mode beyond sixteen bits, or a wildcard copy into the
 * system folder ends the program with a notice.
 */
#include <string>
#include <vector>

#include "tests/unit/items_fixture.h"

namespace qvl::testing {
namespace {

const Report kSystemWildcard = Report::Notice(
    "QVLset.dat error: You cannot use multi-file copy lines (i.e. *.*) with files going into the "
    "System folder.  You must list any System files one by one.");

struct FileLineCase {
    const char* line;
    const char* source;
    const char* target;
};

class InstallItemsTest : public ItemsTest {};

TEST_F(InstallItemsTest, FileLinesGiveSourceAndCompletedTarget) {
    const std::vector<FileLineCase> cases = {
        // a file in a subfolder to a bare folder token: the file name is appended
        {"bin\\tool.exe<TO><PROGRAMFOLDER>", "C:\\Src\\bin\\tool.exe", "<PROGRAMFOLDER>\\tool.exe"},
        // a rooted source joins without a second backslash; blanks around fields go
        {"  \\tool.exe   <to>  <PROGRAMFOLDER>  ", "C:\\Src\\tool.exe",
         "<PROGRAMFOLDER>\\tool.exe"},
        // a named target is kept as written
        {"a.dll<TO>C:\\Prog\\b.dll", "C:\\Src\\a.dll", "C:\\Prog\\b.dll"},
        {"a.dll<TO>C:\\Prog", "C:\\Src\\a.dll", "C:\\Prog"},
        // a token inside a path is not bare
        {"a.dll<TO><PROGRAMFOLDER>\\sub", "C:\\Src\\a.dll", "<PROGRAMFOLDER>\\sub"},
        // a wildcard into a folder, with and without its closing backslash
        {"docs\\*.txt<TO>C:\\Prog\\Docs", "C:\\Src\\docs\\*.txt", "C:\\Prog\\Docs\\*.txt"},
        {"docs\\*.txt<TO>C:\\Prog\\Docs\\", "C:\\Src\\docs\\*.txt", "C:\\Prog\\Docs\\*.txt"},
        // a wildcard onto a wildcard target is kept
        {"*.txt<TO>C:\\Prog\\*.bak", "C:\\Src\\*.txt", "C:\\Prog\\*.bak"},
        // the recursion marker stays in the source, not in the appended name
        {"data\\*.*<RECURSIVE><TO>C:\\Prog", "C:\\Src\\data\\*.*<RECURSIVE>", "C:\\Prog\\*.*"},
        {"data\\*.*<recursive><TO><PROGRAMFOLDER>", "C:\\Src\\data\\*.*<recursive>",
         "<PROGRAMFOLDER>\\*.*"},
    };
    for (const FileLineCase& c : cases) {
        SCOPED_TRACE(c.line);
        items = {};
        ASSERT_TRUE(ReadSection("INSTALL", c.line).ok());
        // Each line gives item 2, after the uninstaller's slot; `items` is cleared so cases don't
        // mix.
        ASSERT_EQ(items.installItems.Count(), 2);
        EXPECT_EQ(items.installItems[2].source, c.source);
        EXPECT_EQ(items.installItems[2].target, c.target);
    }
}

TEST_F(InstallItemsTest, TheFirstItemIsReservedForTheUninstaller) {
    ASSERT_TRUE(ReadSection("INSTALL", "a.exe<TO><PROGRAMFOLDER>").ok());
    ASSERT_EQ(items.installItems.Count(), 2);
    // The slot has no source or target and carries error mode 1 and overwrite mode 0, the same
    // modes the first file line gets.
    EXPECT_EQ(items.installItems[1], (InstallItem{"", "", 1, 0}));
    EXPECT_EQ(items.installItems[2].source, "C:\\Src\\a.exe");

    // With uninstall support off no slot is kept, so the first file line is item 1.
    programInfo = "NAME:Tool\nUNINSTALLSUPPORT:0";
    const SettingsOutcome outcome = ReadSection("INSTALL", "a.exe<TO><PROGRAMFOLDER>");
    ASSERT_TRUE(outcome.ok());
    ASSERT_EQ(items.installItems.Count(), 1);
    EXPECT_EQ(items.installItems[1].source, "C:\\Src\\a.exe");
}

TEST_F(InstallItemsTest, ModeStatementsApplyToTheFileLinesAfterThem) {
    ASSERT_TRUE(ReadSection("INSTALL", "a<TO>x\n"
                                       "ERRORGENERATE:0\nOVERWRITE: 2\n"
                                       "b<TO>x\nc<TO>x\n"
                                       "errorgenerate:1\noverwrite:2.5\n"
                                       "d<TO>x\n"
                                       "OVERWRITE:3.5\n"
                                       "e<TO>x")
                    .ok());
    ASSERT_EQ(items.installItems.Count(), 6);
    // "OVERWRITE: 2" reads past its blank. 2.5 becomes 2 and 3.5 becomes 4, each going to the even
    // neighbour.
    const std::vector<std::pair<int, int>> modes = {{1, 0}, {0, 2}, {0, 2}, {1, 2}, {1, 4}};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(items.installItems[i + 2].errorMode, modes[i].first);
        EXPECT_EQ(items.installItems[i + 2].overwriteMode, modes[i].second);
    }
}

TEST_F(InstallItemsTest, AModeOutsideSixteenBitsEndsTheProgramAtTheNextFileLine) {
    // A bad mode with no file line after it passes; it only fails once a file line would use it.
    EXPECT_TRUE(ReadSection("INSTALL", "a<TO>x\nERRORGENERATE:40000").ok());
    EXPECT_EQ(ReadSection("INSTALL", "ERRORGENERATE:40000\na<TO>x").fatal, kGenericNotice);
    EXPECT_EQ(items, ItemLists{});
}

TEST_F(InstallItemsTest, TheInternetUpdaterIsLeftToThePipeline) {
    ASSERT_TRUE(ReadSection("INSTALL", "upd\\QvlInternetUpdater.exe<TO><PROGRAMFOLDER>\n"
                                       "a.exe<TO><PROGRAMFOLDER>")
                    .ok());
    // The updater line gives no item, so a.exe is still item 2.
    ASSERT_EQ(items.installItems.Count(), 2);
    EXPECT_EQ(items.installItems[2].source, "C:\\Src\\a.exe");
}

TEST_F(InstallItemsTest, AnInstallSectionWithoutFilesEndsTheProgram) {
    programInfo = "NAME:Tool\nUNINSTALLSUPPORT:0";
    // Neither an empty body nor mode, blank and keyword-less lines count as a file line.
    for (const char* body : {"", "ERRORGENERATE:0\n\n   \nnot a file line"}) {
        SCOPED_TRACE(body);
        EXPECT_EQ(ReadSection("INSTALL", body).fatal, kGenericNotice);
    }
}

TEST_F(InstallItemsTest, WildcardsIntoTheSystemFolderAreRefused) {
    // Paths match in any case, a subfolder of the system folder counts, and so do both
    // system-folder tokens.
    for (const char* body : {
             "*.dll<TO>C:\\WINDOWS\\system32",
             "lib\\a*.ocx<TO>c:\\windows\\SYSTEM32\\sub",
             "*.dll<TO><SYSTEMFOLDER32BIT>",
             "*.dll<TO><systemfolder64bit>",
         }) {
        SCOPED_TRACE(body);
        items = {};
        // A good line is read first, yet the refusal still leaves every list empty.
        EXPECT_EQ(ReadSection("INSTALL", "a.exe<TO>x\n" + std::string(body)).fatal,
                  kSystemWildcard);
        EXPECT_EQ(items, ItemLists{}); // nothing half read
    }
    // Named files may go there, and wildcards anywhere else.
    ASSERT_TRUE(ReadSection("INSTALL", "a.dll<TO>C:\\Windows\\System32\n"
                                       "*.dll<TO>C:\\Prog\\System32Copy")
                    .ok());
    // The slot plus two items: a named file into the system folder, and a wildcard into a folder
    // whose name only contains System32.
    EXPECT_EQ(items.installItems.Count(), 3);
}

TEST_F(InstallItemsTest, AnUnknownSystemFolderRefusesNoWildcard) {
    // Only the system folder's own path may trigger the refusal.
    systemFolder.clear();
    EXPECT_TRUE(ReadSection("INSTALL", "*.txt<TO>C:\\Prog").ok());
    EXPECT_EQ(items.installItems.Count(), 2);
}

TEST_F(InstallItemsTest, UpgradeFilesKeepTheirBlanksAndLoseOneLeadingBackslash) {
    ASSERT_TRUE(ReadSection("UPGRADEFILES", "\\old\\a.dat<TO>\\\\new\\a.dat\n"
                                            " old b.dat <to> new b.dat \n"
                                            "no keyword here")
                    .ok());
    // The whole line loses its outer blanks, but each field keeps its inner ones; only one leading
    // backslash goes, and a line without <TO> gives nothing.
    EXPECT_EQ(items.upgradeFiles.All(),
              (std::vector<UpgradeFileItem>{{"old\\a.dat", "\\new\\a.dat"},
                                            {"old b.dat ", " new b.dat"}}));
    // The system-folder wildcard refusal covers upgrade targets too.
    EXPECT_EQ(ReadSection("UPGRADEFILES", "*.ini<TO><SYSTEMFOLDER32BIT>").fatal, kSystemWildcard);
}

} // namespace
} // namespace qvl::testing
