#include "setup/ui/folder_browse.h"

#include <gtest/gtest.h>

namespace qvl {
namespace {

TEST(FolderBrowse, DriveChoiceDependsOnTheInstallersDrive) {
    struct Case {
        bool own;
        const char* drive;
        const char* installerFolder;
        DriveChoice expected;
    };
    for (const Case& c : {
             Case{true, "D:\\", "C:\\Program Files\\Tool", DriveChoice::Echo},
             Case{false, "D:\\", "C:\\Program Files\\Tool", DriveChoice::BrowseRoot},
             Case{false, "C:\\", "C:\\Program Files\\Tool", DriveChoice::RestoreInstaller},
             Case{false, "c:\\", "C:\\Program Files\\Tool", DriveChoice::RestoreInstaller},
             Case{false, "C:\\", "\\\\server\\share\\Tool", DriveChoice::BrowseRoot},
         })
        EXPECT_EQ(ChooseDrive(c.own, c.drive, c.installerFolder), c.expected) << c.drive;
}

TEST(FolderBrowse, DriveListFollowsAFolderOnAnotherDrive) {
    EXPECT_EQ(DriveToFollow("D:\\Data\\Tool", "C:\\"), "D:\\");
    EXPECT_EQ(DriveToFollow("d:\\Data", "C:\\"), "D:\\");
    EXPECT_EQ(DriveToFollow("C:\\Data", "C:\\"), "");
    EXPECT_EQ(DriveToFollow("c:\\Data", "C:\\"), "");
}

TEST(FolderBrowse, RestoreDefaultShowsForAChangedProposal) {
    EXPECT_FALSE(RestoreDefaultShown("C:\\Tool", "C:\\Tool"));
    EXPECT_TRUE(RestoreDefaultShown("C:\\Tool2", "C:\\Tool"));
    EXPECT_TRUE(RestoreDefaultShown("", "C:\\Tool"));
    EXPECT_FALSE(RestoreDefaultShown("C:\\Other", ""));
}

TEST(FolderBrowse, BlankFolderTextIsOnlySpaces) {
    EXPECT_TRUE(FolderTextBlank(""));
    EXPECT_TRUE(FolderTextBlank("   "));
    EXPECT_FALSE(FolderTextBlank(" C:\\Tool"));
}

} // namespace
} // namespace qvl
