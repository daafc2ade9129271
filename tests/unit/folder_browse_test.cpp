/*
 * Checks the pure decisions behind the folder-browse dialog: which drive action follows from the
 * installer's own folder, which drive the list should switch to, when the restore-default control
 * shows, and when typed folder text counts as blank. Drive letters are compared regardless of
 * case.
 */
#include "setup/ui/folder_browse.h"

#include <gtest/gtest.h>

namespace qvl {
namespace {

// An installer on a UNC share never restores its own folder, even when the chosen drive is C:.
TEST(FolderBrowse, DriveChoiceDependsOnTheInstallersDrive) {
    struct Case {
        const char* drive;
        const char* installerFolder;
        DriveChoice expected;
    };
    for (const Case& c : {
             Case{"D:\\", "C:\\Program Files\\Tool", DriveChoice::BrowseRoot},
             Case{"C:\\", "C:\\Program Files\\Tool", DriveChoice::RestoreInstaller},
             Case{"c:\\", "C:\\Program Files\\Tool", DriveChoice::RestoreInstaller},
             Case{"C:\\", "\\\\server\\share\\Tool", DriveChoice::BrowseRoot},
         })
        EXPECT_EQ(ChooseDrive(c.drive, c.installerFolder), c.expected) << c.drive;
}

TEST(FolderBrowse, DriveListFollowsAFolderOnAnotherDrive) {
    EXPECT_EQ(DriveToFollow("D:\\Data\\Tool", "C:\\"), "D:\\");
    EXPECT_EQ(DriveToFollow("d:\\Data", "C:\\"), "D:\\");
    EXPECT_EQ(DriveToFollow("C:\\Data", "C:\\"), "");
    EXPECT_EQ(DriveToFollow("c:\\Data", "C:\\"), "");
}

// A changed or empty proposal shows the control, but an empty default never does.
TEST(FolderBrowse, RestoreDefaultShowsForAChangedProposal) {
    EXPECT_FALSE(RestoreDefaultShown("C:\\Tool", "C:\\Tool"));
    EXPECT_TRUE(RestoreDefaultShown("C:\\Tool2", "C:\\Tool"));
    EXPECT_TRUE(RestoreDefaultShown("", "C:\\Tool"));
    EXPECT_FALSE(RestoreDefaultShown("C:\\Other", ""));
}

TEST(FolderBrowse, BlankFolderTextIsOnlySpaces) {
    EXPECT_TRUE(FolderTextBlank(""));
    EXPECT_TRUE(FolderTextBlank("   "));
    // A leading space before real text is not blank.
    EXPECT_FALSE(FolderTextBlank(" C:\\Tool"));
}

} // namespace
} // namespace qvl
