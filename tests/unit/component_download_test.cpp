// "Download && Install": the downloader's run, the check that follows it, and the notice that
// ends the wait.

#include <gtest/gtest.h>

#include "fakes/fake_lifecycle_services.h"
#include "setup/ui/component_download.h"

namespace qvl {
namespace {

// Returns m followed by the number, so the expected notices show which message was picked: m79
// after a successful check and m80 when the component is still missing.
std::string Message(int n) {
    return "m" + std::to_string(n);
}

// Input for a missing .NET Framework 3.5 on Windows major version 10. english chooses between a
// fixed English text and a numbered message when the downloader cannot start.
MissingRequirementInput DotNet35(bool english = true) {
    MissingRequirementInput in;
    in.requirementProgram = ".NET Framework 3.5";
    in.requirementDownload = "3";
    in.downloaderPath = "C:\\Temp\\QVLIU.exe";
    in.osMajor = 10;
    in.english = english;
    return in;
}

// In each row, the downloader's run result, whether the window was closed meanwhile, and the later
// requirement check decide goOn, the notice and whether the check ran at all.
TEST(ComponentDownload, EndsAsTheDownloaderAndTheCheckAfterItSay) {
    struct Case {
        const char* name;
        ProcessRun run;
        bool closedMeanwhile, metAfter, english;
        bool goOn;
        const char* notice;
        bool checkedAgain;
    } cases[] = {
        {"installed", {0, true, 0}, false, true, true, true, "m79", true},
        {"still missing", {0, true, 0}, false, false, true, false, "m80", true},
        // The exit code says nothing: only the check does.
        {"failed, but there", {0, true, 1603}, false, true, true, true, "m79", true},
        {"not started",
         {winerr::kFileNotFound, false, 0},
         false,
         true,
         true,
         false,
         "Error: Could not run the downloader.  You must manually download and install this "
         "component.",
         false},
        {"not started, German",
         {winerr::kFileNotFound, false, 0},
         false,
         true,
         false,
         false,
         "m80",
         false},
        // Closed while waiting: the program ends, the downloader goes on by itself.
        {"closed", {0, true, 0}, true, true, true, false, "", false},
    };
    for (const Case& c : cases) {
        fakes::FakeProcessRunner runner;
        runner.results["QVLIU"] = c.run;
        bool closed = false;
        // onRun fires while the downloader runs, so a closing case sees closed only after the
        // process was started.
        runner.onRun = [&](const std::string&) { closed = c.closedMeanwhile; };
        int checks = 0;
        // The second callback reports closing. The third counts each requirement check through the
        // comma operator and then returns the case's answer.
        const ComponentDownload with{runner, [&] { return closed; },
                                     [&] { return ++checks, c.metAfter; }};
        const ComponentDownloadEnd end = DownloadAndInstall(with, DotNet35(c.english), Message);
        EXPECT_EQ(end.goOn, c.goOn) << c.name;
        EXPECT_EQ(end.notice, c.notice) << c.name;
        EXPECT_EQ(checks > 0, c.checkedAgain) << c.name;
        // Every case, including the one where the downloader could not start, tries exactly one
        // command line, with the downloader's path in quotes.
        ASSERT_EQ(runner.commands.size(), 1u) << c.name;
        EXPECT_EQ(runner.commands[0], "\"C:\\Temp\\QVLIU.exe\" /URL:http://www.example.com/"
                                      "reqlinks2.dat /DL:DOTNET35")
            << c.name;
    }
}

// For this requirement there is no process, no notice and no going on, even though the requirement
// check would say it is met.
TEST(ComponentDownload, FlashHasNoDownloaderAndEndsWithoutRunningOne) {
    fakes::FakeProcessRunner runner;
    MissingRequirementInput in = DotNet35();
    in.requirementProgram = "FLASH";
    const ComponentDownload with{runner, [] { return false; }, [] { return true; }};
    const ComponentDownloadEnd end = DownloadAndInstall(with, in, Message);
    EXPECT_FALSE(end.goOn);
    EXPECT_TRUE(end.notice.empty());
    EXPECT_TRUE(runner.commands.empty());
}

} // namespace
} // namespace qvl
