// setup.exe reads the item sections at start-up: their notices reach the user, and their
// refusals end the program with exit code 0.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "driver/setup_driver.h"

namespace qvl::test {
namespace {

std::string PackageWith(const std::string& sections) {
    return "<PROGRAMINFO>\r\nNAME:Item Tool\r\n</PROGRAMINFO>\r\n<INSTALL>\r\n"
           "readme.txt<TO><PROGRAMFOLDER>\r\n</INSTALL>\r\n" +
           sections;
}

// Confirms the notices in the order they must appear, then waits for the end of the run.
void ExpectNoticesThenExit(const SetupRun& run, const std::vector<std::string>& notices) {
    for (const std::string& text : notices) {
        SCOPED_TRACE(text);
        HWND notice = run.WaitForWindow({"Notice1", ""});
        ASSERT_NE(notice, nullptr) << "no notice appeared";
        const std::vector<std::string> texts = ChildTexts(notice);
        EXPECT_NE(std::find(texts.begin(), texts.end(), text), texts.end());
        ASSERT_TRUE(ClickButton(notice, "OK"));
        ASSERT_TRUE(WaitUntilGone(notice));
    }
    EXPECT_EQ(WaitForExitCancellingInstaller(run), 0u);
}

TEST(ItemSections, RefusalsAndNoticesReachTheUser) {
    struct Case {
        const char* name;
        std::string definition;
        std::vector<std::string> notices;
    } cases[] = {
        {"old upgrader",
         PackageWith("<RUNPROGRAMS>\r\nqvlupgrader.exe\r\n</RUNPROGRAMS>\r\n"),
         {"QVLset.dat ERROR: It appears that you have the upgrader program running in the "
          "<RUNPROGRAMS> section.  Starting with version 3.0 of QVL Setup, the upgrader program "
          "is NO LONGER USED! See the help file. QVL Setup will now end."}},
        {"recursive uninstall files",
         PackageWith(
             "<UNINSTALLFILES>\r\n<PROGRAMFOLDER>\\*.*<RECURSIVE>\r\n</UNINSTALLFILES>\r\n"),
         {"QVLset.dat error: You cannot use <RECURSIVE> in the <UNINSTALLFILES> section."}},
        {"no file lines",
         "<PROGRAMINFO>\r\nNAME:Item Tool\r\n</PROGRAMINFO>\r\n<INSTALL>\r\n</INSTALL>\r\n",
         {"Setup Error: The Setup definition file is missing some of the values it needs. Setup "
          "aborted."}},
        // not fatal: the notice, then start-up goes on to its end in this build
        {"incomplete registry statement",
         PackageWith("<REGISTRY>\r\nSETKEYVALUE:HKCU\\Software\\X<VALUE>V\r\n</REGISTRY>\r\n"),
         {"Install Error: One of the registry statements does not have a <VALUE> statement or "
          "does not have a <TO> statement. Both of these are required. If you want to set the "
          "value data of a value to nothing, then leave the text after the <TO> statement blank. "
          "Installation will now continue."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetupRun run(MakePackage("items", c.definition));
        ASSERT_TRUE(run.Started());
        ExpectNoticesThenExit(run, c.notices);
    }
}

} // namespace
} // namespace qvl::test
