// The product's life cycle under Wine: a second version upgrades the first in place, keeping
// the user's data file and removing the first version with its own uninstaller; the same
// version is not installed twice, and is refused before a folder is made for it; the run
// programs run in order, past one that fails; a program of the old version still running is
// ended once the user agrees, and the success window offers the new version's program and
// README.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "driver/machine_state.h"
#include "driver/setup_driver.h"
#include "product_versions.h"

namespace qvl::test {
namespace {

constexpr DWORD kInstalled = 0;
constexpr DWORD kNotInstalled = 1603;
constexpr const char* kProduct = "Life Cycle";

std::string SystemFolder() {
    char folder[MAX_PATH] = {};
    GetSystemDirectoryA(folder, MAX_PATH);
    return folder;
}

TEST(LifeCycle, SecondVersionUpgradesTheFirstAndIsNotInstalledTwice) {
    const std::string target = FreshTarget(kProduct);
    const std::string order = WorkFolder() + "\\lifecycle-order.txt";
    RemoveFile(order);

    ProductVersion v1(kProduct, "1.0", "APPLICATION",
                      "product\\old-only.txt<TO><PROGRAMFOLDER>\r\n", "");
    WriteTextFile(v1.folder + "\\product\\old-only.txt", "only in 1.0");
    RemoveFile(ReturnErrorFile());
    ASSERT_EQ(v1.InstallInto(target), kInstalled) << ReadTextFile(ReturnErrorFile()).value_or("");
    ASSERT_TRUE(FileExists(target + "\\old-only.txt"));
    ASSERT_TRUE(ArpEntryExists("Life Cycle 1.0"));

    // The user's data changes after the first version was installed.
    std::string userData;
    for (int i = 0; i < 3000; ++i)
        userData += static_cast<char>((i * 131) % 256);
    WriteTextFile(target + "\\data.txt", userData);

    const std::string cmd = SystemFolder() + "\\cmd.exe";
    ProductVersion v2(kProduct, "2.0", "APPWITHUPGRADE", "",
                      "<UPGRADEFILES>\r\ndata.txt<TO>data.txt\r\n</UPGRADEFILES>\r\n"
                      "<RUNPROGRAMS>\r\n" +
                          cmd + " /c echo first>>" + order + "\r\n" + WorkFolder() +
                          "\\no-such-folder\\missing.exe\r\n" + cmd + " /c echo third>>" + order +
                          "\r\n</RUNPROGRAMS>\r\n");

    RemoveFile(ReturnErrorFile());
    ASSERT_EQ(v2.InstallInto(target), kInstalled) << ReadTextFile(ReturnErrorFile()).value_or("");
    const std::string log = ReadTextFile(v2.log).value_or("");
    EXPECT_NE(log.find(" - The OLD version was removed"), std::string::npos) << log;

    EXPECT_EQ(ReadTextFile(target + "\\data.txt"), userData);
    EXPECT_EQ(ReadTextFile(target + "\\tool.txt"), "tool 2.0\r\n");
    EXPECT_FALSE(FileExists(target + "\\old-only.txt"));
    EXPECT_TRUE(ArpEntryExists("Life Cycle 2.0"));
    EXPECT_FALSE(ArpEntryExists("Life Cycle 1.0"));

    // The run programs ran in order, and the one that could not start did not stop the rest.
    EXPECT_EQ(ReadTextFile(order), "first\r\nthird\r\n");
    const size_t failed = log.find(" - RUN PROGRAM FAILED!");
    EXPECT_NE(failed, std::string::npos);
    EXPECT_LT(log.find("missing.exe"), failed);
    EXPECT_LT(failed, log.find("echo third"));

    // The same version again is refused before anything changes.
    RemoveFile(ReturnErrorFile());
    EXPECT_EQ(v2.InstallInto(target), kNotInstalled);
    EXPECT_EQ(ReadTextFile(ReturnErrorFile()),
              "This appears to already have been installed on your computer.\r\n");
    EXPECT_EQ(ReadTextFile(target + "\\data.txt"), userData);

    // Asked for another folder, it is refused before that folder is made.
    const std::string elsewhere = target + " elsewhere\\deeper";
    RemoveFile(ReturnErrorFile());
    EXPECT_EQ(v2.InstallInto(elsewhere), kNotInstalled);
    EXPECT_EQ(ReadTextFile(ReturnErrorFile()),
              "This appears to already have been installed on your computer.\r\n");
    EXPECT_FALSE(FileExists(target + " elsewhere"));
}

// The old version's program, still running: a copy of this test program that waits.
TEST(LifeCycleHelper, DISABLED_StaysRunning) {
    Sleep(120000);
}

// The new version's program opened from the success window: notes how it was started.
TEST(LifeCycleHelper, DISABLED_LeavesAMark) {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string mark = path;
    mark = mark.substr(0, mark.rfind('\\')) + "\\opened.txt";
    WriteTextFileWhole(mark, GetCommandLineA());
}

// Starts the copy of this test program in the folder and keeps it running.
PROCESS_INFORMATION StartStayingProgram(const std::string& folder) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION busy{};
    std::string line = "\"" + folder +
                       "\\busy.exe\" --gtest_also_run_disabled_tests "
                       "--gtest_filter=LifeCycleHelper.DISABLED_StaysRunning";
    EXPECT_TRUE(CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                               &startup, &busy));
    CloseHandle(busy.hThread);
    Sleep(1000);
    return busy;
}

// Version 1.0 of the product with its program busy.exe, installed into target, and that
// program running.
PROCESS_INFORMATION InstallAndRunVersionOne(const std::string& product, const std::string& target) {
    ProductVersion v1(product, "1.0", "APPLICATION", "product\\busy.exe<TO><PROGRAMFOLDER>\r\n",
                      "");
    EXPECT_TRUE(
        CopyFileA(OwnProgram().c_str(), (v1.folder + "\\product\\busy.exe").c_str(), FALSE));
    EXPECT_EQ(v1.InstallInto(target), kInstalled);
    return StartStayingProgram(target);
}

// Whether the program had ended; it has ended afterwards either way.
bool HadEnded(PROCESS_INFORMATION& process) {
    const bool ended = WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0;
    if (!ended) TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hProcess);
    return ended;
}

TEST(LifeCycle, TheOldVersionsRunningProgramIsEndedBeforeTheUpgrade) {
    const std::string product = "Busy Product";
    const std::string target = FreshTarget(product);
    PROCESS_INFORMATION busy = InstallAndRunVersionOne(product, target);

    ProductVersion v2(product, "2.0", "APPWITHUPGRADE", "", "");
    RemoveFile(ReturnErrorFile());
    EXPECT_EQ(v2.InstallInto(target), kInstalled) << ReadTextFile(ReturnErrorFile()).value_or("");
    EXPECT_TRUE(HadEnded(busy));
    const std::string log = ReadTextFile(v2.log).value_or("");
    EXPECT_NE(log.find(" - Inteferring Process: One or more files in: " + target),
              std::string::npos)
        << log;
    EXPECT_NE(log.find(" - Processes killed successfully - now continuing"), std::string::npos);
    EXPECT_FALSE(FileExists(target + "\\busy.exe"));
    EXPECT_TRUE(ArpEntryExists(product + " 2.0"));
}

// The command line the product's program noted when it was opened, or empty text. The mark
// is written whole, so it is complete once it exists.
std::string WaitForMark(const std::string& folder) {
    for (int i = 0; i < 300 && !FileExists(folder + "\\opened.txt"); ++i)
        Sleep(100);
    return ReadTextFile(folder + "\\opened.txt").value_or("");
}

constexpr const char* kOpenMarkingProgram =
    "OPENPROGRAM:<PROGRAMFOLDER>\\busy.exe --gtest_also_run_disabled_tests "
    "--gtest_filter=LifeCycleHelper.DISABLED_LeavesAMark\r\n";

// Chooses the folder in the classic window and starts the install; a folder that is not there
// yet is made when setup asks.
bool InstallThroughClassicWindow(const SetupRun& run, const std::string& displayName,
                                 const std::string& target, bool newFolder) {
    HWND window = run.WaitForWindow({"", displayName + " Setup Program"});
    if (!window) return false;
    for (HWND child : Children(window))
        if (ClassOf(child) == "Edit") SetWindowTextA(child, target.c_str());
    if (!ClickButton(window, "Install Now!")) return false;
    if (!newFolder) return true;
    return ConfirmNewFolder(run);
}

// Waits for the visible window of any process with the class and closes it; its title, or
// nothing when none appeared.
std::optional<std::string> CloseWindowOfClass(const char* className) {
    for (int i = 0; i < 200; ++i) {
        if (HWND window = FindWindowA(className, nullptr); window && IsWindowVisible(window)) {
            const std::string title = WindowText(window);
            PostMessageA(window, WM_CLOSE, 0, 0);
            return title;
        }
        Sleep(100);
    }
    return std::nullopt;
}

TEST(LifeCycle, TheUserIsAskedBeforeTheOldProgramIsEndedAndTheSuccessWindowOpensTheNewOne) {
    const std::string product = "Asked Product";
    const std::string target = FreshTarget(product);
    PROCESS_INFORMATION busy = InstallAndRunVersionOne(product, target);

    // The new version, run through the classic window: it opens its program and README.
    ProductVersion v2(
        product, "2.0", "APPWITHUPGRADE",
        "product\\busy.exe<TO><PROGRAMFOLDER>\r\nproduct\\read me.txt<TO><PROGRAMFOLDER>\r\n",
        "<GUI>\r\nGUITYPE:CLASSIC\r\nSHOWWELCOME:0\r\n</GUI>\r\n");
    ASSERT_TRUE(
        CopyFileA(OwnProgram().c_str(), (v2.folder + "\\product\\busy.exe").c_str(), FALSE));
    WriteTextFile(v2.folder + "\\product\\read me.txt", "Read me first.\r\n");
    v2.AddStatements("MISCELLANEOUS", std::string(kOpenMarkingProgram) +
                                          "OPENREADME:<PROGRAMFOLDER>\\read me.txt\r\n");
    SetupRun run(v2.folder, "\"" + v2.folder + "\\QVLset.dat\"");
    ASSERT_TRUE(InstallThroughClassicWindow(run, product + " 2.0", target, false));

    HWND question = run.WaitForWindow({"InstallQuestion", ""}, 60s);
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(WindowText(question), "Question");
    const std::vector<std::string> asked = ChildTexts(question);
    EXPECT_TRUE(std::any_of(asked.begin(), asked.end(), [](const std::string& text) {
        return text.starts_with("In order to upgrade this program, it is important that one or "
                                "more of your open programs be closed.\r\n\r\nIt is recommended");
    }));
    EXPECT_EQ(WaitForSingleObject(busy.hProcess, 0), WAIT_TIMEOUT); // nothing ended yet
    PauseForScreenshot();
    ASSERT_TRUE(ClickButton(question, "Yes"));

    HWND success = run.WaitForWindow({"InstSuccess", ""}, 90s);
    EXPECT_TRUE(HadEnded(busy));
    ASSERT_NE(success, nullptr);
    EXPECT_EQ(WindowText(success), "Install Successful");
    const std::vector<std::string> said = ChildTexts(success);
    for (const std::string& text :
         {product + " 2.0 has been successfully installed on your computer!",
          "Open the " + product + " program when you click OK",
          std::string("Open the README file when you click OK")})
        EXPECT_NE(std::find(said.begin(), said.end(), text), said.end()) << text;
    PauseForScreenshot();
    ASSERT_TRUE(ClickButton(success, "OK"));
    EXPECT_EQ(run.WaitForExit(60s), kInstalled);

    // The program was started by its full path, quoted, with its arguments.
    const std::string started = WaitForMark(target);
    EXPECT_TRUE(started.starts_with("\"" + target + "\\busy.exe\" --gtest")) << started;
    // The README came up in Notepad.
    const std::optional<std::string> notepad = CloseWindowOfClass("Notepad");
    ASSERT_TRUE(notepad);
    EXPECT_NE(notepad->find("read me"), std::string::npos) << *notepad;

    // Ended before the copy: the new files came after the answer.
    const std::string log = ReadTextFile(v2.log).value_or("");
    const size_t killed = log.find(" - Processes killed successfully - now continuing");
    ASSERT_NE(killed, std::string::npos) << log;
    EXPECT_LT(log.find(" - User wants them to end, so we'll kill the processes"), killed);
    EXPECT_LT(killed, log.find(target + "\\read me.txt")) << log;
    EXPECT_EQ(ReadTextFile(target + "\\read me.txt"), "Read me first.\r\n");
    EXPECT_TRUE(ArpEntryExists(product + " 2.0"));
    EXPECT_FALSE(ArpEntryExists(product + " 1.0"));
}

TEST(LifeCycle, NoToTheQuestionStopsAnUpgradeIntoTheSameFolder) {
    const std::string product = "Kept Product";
    const std::string target = FreshTarget(product);
    PROCESS_INFORMATION busy = InstallAndRunVersionOne(product, target);
    ProductVersion v2(product, "2.0", "APPWITHUPGRADE", "",
                      "<GUI>\r\nGUITYPE:CLASSIC\r\nSHOWWELCOME:0\r\n</GUI>\r\n");
    SetupRun run(v2.folder, "\"" + v2.folder + "\\QVLset.dat\"");
    ASSERT_TRUE(InstallThroughClassicWindow(run, product + " 2.0", target, false));
    HWND question = run.WaitForWindow({"InstallQuestion", ""}, 60s);
    ASSERT_NE(question, nullptr);
    ASSERT_TRUE(ClickButton(question, "No"));

    HWND notice = run.WaitForWindow({"", "Notice"}, 30s);
    ASSERT_NE(notice, nullptr);
    const std::vector<std::string> said = ChildTexts(notice);
    EXPECT_NE(std::find(said.begin(), said.end(),
                        "Because of the nature of this upgrade, since you chose not to end the "
                        "interferring processes, the upgrade cannot continue.  You should "
                        "manually close all open programs and then try again."),
              said.end());
    ASSERT_TRUE(ClickButton(notice, "OK"));
    EXPECT_TRUE(run.WaitForExit(60s));
    // Left as it was: the old version and its running program.
    EXPECT_FALSE(HadEnded(busy));
    EXPECT_TRUE(ArpEntryExists(product + " 1.0"));
    EXPECT_FALSE(ArpEntryExists(product + " 2.0"));
    EXPECT_EQ(ReadTextFile(target + "\\tool.txt"), "tool 1.0\r\n");
    EXPECT_EQ(RunQuietUninstall(product + " 1.0"), 0u);
}

TEST(LifeCycle, TheSuccessWindowOffersTheRestartAndPuttingItOffKeepsTheMachineRunning) {
    const std::string product = "Restart Product";
    const std::string target = FreshTarget(product);
    ProductVersion v1(product, "1.0", "APPLICATION", "",
                      "<GUI>\r\nGUITYPE:CLASSIC\r\nSHOWWELCOME:0\r\n</GUI>\r\n");
    v1.AddStatements("MISCELLANEOUS", "REBOOT:1\r\nOPENPROGRAM:<PROGRAMFOLDER>\\tool.txt\r\n");
    SetupRun run(v1.folder, "\"" + v1.folder + "\\QVLset.dat\"");
    ASSERT_TRUE(InstallThroughClassicWindow(run, product + " 1.0", target, true));

    HWND success = run.WaitForWindow({"InstSuccess", ""}, 60s);
    ASSERT_NE(success, nullptr);
    const std::vector<std::string> said = ChildTexts(success);
    HWND putOff = nullptr;
    for (HWND child : Children(success)) {
        if (WindowText(child) == "Do not restart now - I will restart later" &&
            IsWindowVisible(child))
            putOff = child;
        // A restart hides the offer to open the program.
        EXPECT_FALSE(IsWindowVisible(child) && WindowText(child).starts_with("Open the"));
    }
    ASSERT_NE(putOff, nullptr);
    EXPECT_NE(std::find_if(said.begin(), said.end(),
                           [](const std::string& text) {
                               return text.starts_with("Your computer must be restarted");
                           }),
              said.end());
    PauseForScreenshot();
    // Put off: OK leaves the machine running (an unticked box would restart it).
    SendMessageA(putOff, BM_CLICK, 0, 0);
    if (SendMessageA(putOff, BM_GETCHECK, 0, 0) != BST_CHECKED) {
        qvl::test::CloseWindow(success); // closing without OK restarts nothing
        FAIL() << "the restart could not be put off";
    }
    ASSERT_TRUE(ClickButton(success, "OK"));
    EXPECT_EQ(run.WaitForExit(60s), kInstalled);
    EXPECT_EQ(ReadTextFile(target + "\\tool.txt"), "tool 1.0\r\n");

    EXPECT_EQ(RunQuietUninstall(product + " 1.0"), 0u);
}

TEST(LifeCycle, TheWizardsFinishPageOpensTheProgramByItsQuotedPath) {
    const std::string product = "Finish Product";
    const std::string target = FreshTarget(product);
    ProductVersion v1(product, "1.0", "APPLICATION", "product\\busy.exe<TO><PROGRAMFOLDER>\r\n",
                      "<GUI>\r\nGUITYPE:WIZARD1\r\nSHOWWELCOME:0\r\n</GUI>\r\n");
    ASSERT_TRUE(
        CopyFileA(OwnProgram().c_str(), (v1.folder + "\\product\\busy.exe").c_str(), FALSE));
    v1.AddStatements("MISCELLANEOUS", kOpenMarkingProgram);
    SetupRun run(v1.folder, "\"" + v1.folder + "\\QVLset.dat\" \"/DIR=" + target + "\"");
    HWND wizard = run.WaitForWindow({"", product + " 1.0 Install"});
    ASSERT_NE(wizard, nullptr);
    ASSERT_TRUE(ClickButton(wizard, "Next"));
    ASSERT_TRUE(ConfirmNewFolder(run)) << "no Create Folder question";
    // The finish page, its open-program box ticked by default: OK opens the program.
    bool clicked = false;
    for (int i = 0; i < 300 && !clicked; ++i) {
        clicked = ClickButton(wizard, "OK");
        if (!clicked) Sleep(100);
    }
    ASSERT_TRUE(clicked) << "no finish page";
    EXPECT_EQ(run.WaitForExit(60s), kInstalled);
    const std::string started = WaitForMark(target);
    EXPECT_TRUE(started.starts_with("\"" + target + "\\busy.exe\" --gtest")) << started;

    EXPECT_EQ(RunQuietUninstall(product + " 1.0"), 0u);
}

} // namespace
} // namespace qvl::test
