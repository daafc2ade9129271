/*
 * Tests the UNINSTALLFILES, UNINSTALLRUNPROGRAMS and RUNPROGRAMS sections as read into the item
 * lists. Each non-blank line becomes one trimmed entry. A fatal report from any line leaves every
 * list empty, so lines accepted before the refused one are discarded too.
 */
#include <string>
#include <vector>

#include "tests/unit/items_fixture.h"

namespace qvl::testing {
namespace {

class UninstallItemsTest : public ItemsTest {};

TEST_F(UninstallItemsTest, UninstallFilesAndProgramsAreTrimmedLines) {
    // Blank and whitespace-only lines are skipped. A leading backslash stays in the uninstall
    // programs, unlike in RUNPROGRAMS.
    ASSERT_TRUE(Read("<UNINSTALLFILES>\n  <PROGRAMFOLDER>\\data\\*.* \n\n   \nC:\\log.txt\n"
                     "</UNINSTALLFILES>\n"
                     "<UNINSTALLRUNPROGRAMS>\n \\cleanup.exe /all \n\n</UNINSTALLRUNPROGRAMS>\n")
                    .ok());
    EXPECT_EQ(items.uninstallFileList.All(),
              (std::vector<std::string>{"<PROGRAMFOLDER>\\data\\*.*", "C:\\log.txt"}));
    EXPECT_EQ(items.uninstallPrograms.All(), std::vector<std::string>{"\\cleanup.exe /all"});
}

TEST_F(UninstallItemsTest, RecursionIsRefusedInUninstallFiles) {
    const Report refusal = Report::Notice(
        "QVLset.dat error: You cannot use <RECURSIVE> in the <UNINSTALLFILES> section.");
    // The refusal matches <RECURSIVE> in any case, even when it has no closing bracket.
    for (const char* line : {"<PROGRAMFOLDER>\\*.*<RECURSIVE>", "x <recursive"}) {
        SCOPED_TRACE(line);
        EXPECT_EQ(ReadSection("UNINSTALLFILES", std::string("a.txt\n") + line).fatal, refusal);
        EXPECT_EQ(items, ItemLists{});
    }
}

TEST_F(UninstallItemsTest, TheSixtyFourBitSystemFolderNeedsASixtyFourBitProductOrSystem) {
    // The refusal is message 53 with this silent-return text. The <SystemFolder64Bit> path is
    // accepted when the product installs as 64-bit or Windows is 64-bit, and it is refused only
    // when neither holds.
    Report notSupported = Report::Message(53);
    notSupported.silentReturnText = "Your version of Windows is not supported.";
    struct Case {
        bool installAs64Bit;
        bool windows64;
        bool refused;
    };
    for (const Case c : {Case{false, false, true}, Case{true, false, false},
                         Case{false, true, false}, Case{true, true, false}}) {
        SCOPED_TRACE(::testing::Message() << c.installAs64Bit << c.windows64);
        // Both fixture inputs are set before ReadSection in each pass so that call sees this
        // case's values; INSTALLAS64BIT:1 in the program info marks a 64-bit product.
        programInfo = c.installAs64Bit ? "NAME:Tool\nINSTALLAS64BIT:1" : "NAME:Tool";
        is64BitWindows = c.windows64;
        const SettingsOutcome outcome =
            ReadSection("UNINSTALLFILES", "<SystemFolder64Bit>\\drv.sys");
        if (c.refused) {
            EXPECT_EQ(outcome.fatal, notSupported);
            EXPECT_EQ(items, ItemLists{});
        } else {
            EXPECT_TRUE(outcome.ok());
            EXPECT_EQ(items.uninstallFileList.Count(), 1);
        }
    }
}

TEST_F(UninstallItemsTest, ProgramsToRunWaitUnlessNoWaitIsGiven) {
    // A <NOWAIT> in any case is cut from the command along with the spaces around it, and it sets
    // wait to false. One leading backslash is dropped, but a UNC path starting with two is kept
    // whole.
    ASSERT_TRUE(ReadSection("RUNPROGRAMS", "  \\setup2.exe /q \n"
                                           "\\\\server\\share\\x.exe\n"
                                           "notepad.exe readme.txt <nowait>  \n"
                                           "\\after.exe<NOWAIT>")
                    .ok());
    EXPECT_EQ(items.runPrograms.All(), (std::vector<RunProgramItem>{
                                           {"setup2.exe /q", true},
                                           {"\\\\server\\share\\x.exe", true},
                                           {"notepad.exe readme.txt", false},
                                           {"after.exe", false},
                                       }));
}

TEST_F(UninstallItemsTest, TheOldUpgraderProgramEndsTheProgram) {
    // A line running qvlUpgrader.exe ends reading with this notice, and the a.exe line accepted
    // before it is not kept either.
    EXPECT_EQ(ReadSection("RUNPROGRAMS", "a.exe\n<PROGRAMFOLDER>\\qvlUpgrader.exe /x").fatal,
              Report::Notice("QVLset.dat ERROR: It appears that you have the upgrader program "
                             "running in the <RUNPROGRAMS> section.  Starting with version 3.0 of "
                             "QVL Setup, the upgrader program is NO LONGER USED! See the help "
                             "file. QVL Setup will now end."));
    EXPECT_EQ(items, ItemLists{});
}

} // namespace
} // namespace qvl::testing
