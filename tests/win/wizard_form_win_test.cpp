// The wizard window driven like a user would: buttons clicked by their captions, against a
// stand-in install host. Messages are "m<N>" so the test sees which message a control shows.

#include "setup/platform/win32/win32_file_system.h"
#include "setup/ui/win32/wizard_form.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace qvl {
namespace {

// Each message number becomes its caption, so Message(61) gives "m61", the caption the tests click
// as Next.
std::string Message(int number) {
    return "m" + std::to_string(number);
}

// Host that records every install request and lets each test script what happens while the request
// is open.
class ScriptedHost : public InstallHost {
  public:
    InstallRequestEnd Install(const InstallRequest& request, InstallRequestView& view) override {
        requests.push_back(request);
        // With no script set, every request ends at once as Installed; a script can drive the view
        // (progress, cancel checks, pumping) and choose the end.
        return during ? during(view) : InstallRequestEnd::Installed;
    }
    std::vector<InstallRequest> requests;
    std::function<InstallRequestEnd(InstallRequestView&)> during;
};

class WizardFormTest : public ::testing::Test {
  protected:
    // The members are declared in an order that constructs settings, state, install, items, files
    // and host before setup, which takes them. The values set in the body are in place before any
    // test calls Open.
    WizardFormTest() : setup(settings, state, install, items, files, host, Message) {
        settings.name = "Sample Tool";
        settings.version = " 1.0";
        settings.hiResolutionScale = 0;
        settings.openProgram = "tool.exe";
        // The Desktop box therefore starts cleared, which the first test checks in the install
        // request.
        settings.desktopCheckValue = false;
        install.initText1 = "C:\\Program Files\\Sample Tool";
        install.initCurrentDir = "C:\\";
        // The callbacks record instead of acting: reports become notices and ending the program
        // only counts, so a test can check how often each happened.
        setup.showReport = [this](const Report& report) { notices.push_back(report.text); };
        setup.endProgram = [this] { ++ended; };
        // Read through the lambda on each call, so a script can change cancelAllowed while an
        // install is running.
        setup.cancelAllowed = [this] { return cancelAllowed; };
        setup.onFinish = [this](bool program, bool readme, bool reboot) {
            finished.push_back({program, readme, reboot});
        };
    }

    // Tests change settings and items first and then open; the form is kept in the fixture so Find
    // can reach its child windows afterwards.
    win32::WizardForm& Open() {
        form = std::make_unique<win32::WizardForm>(setup);
        EXPECT_TRUE(form->Show());
        return *form;
    }
    // Searches only the direct children of the form, by window class and exact caption.
    HWND Find(const char* windowClass, const std::string& text) const {
        return FindWindowExA(form->Handle(), nullptr, windowClass, text.c_str());
    }
    // The ASSERT returns only from Click; its failure is still recorded, but the calling test goes
    // on.
    void Click(const std::string& caption) const {
        HWND button = Find("BUTTON", caption);
        ASSERT_NE(button, nullptr) << caption;
        // SendMessageA runs the click before it returns, so its effects can be checked on the next
        // line.
        SendMessageA(button, BM_CLICK, 0, 0);
    }
    // A button that exists but is hidden counts as not shown, the same as a missing one.
    bool Shown(const std::string& caption) const {
        HWND button = Find("BUTTON", caption);
        return button && IsWindowVisible(button);
    }

    SetupSettings settings;
    RunState state;
    InstallMembers install;
    ItemLists items;
    win32::Win32FileSystem files;
    ScriptedHost host;
    win32::WizardSetup setup;
    std::unique_ptr<win32::WizardForm> form;
    std::vector<std::string> notices;
    int ended = 0;
    bool cancelAllowed = true;
    struct Finish {
        bool program, readme, reboot;
    };
    std::vector<Finish> finished;
};

TEST_F(WizardFormTest, WithoutDisclaimerNextInstallsAndTheFinishPageHandsOverItsChoices) {
    // The script reports that the install is starting and updates progress, then succeeds.
    host.during = [](InstallRequestView& view) {
        view.InstallStarting();
        view.UpdateProgress();
        return InstallRequestEnd::Installed;
    };
    win32::WizardForm& wizard = Open();
    EXPECT_EQ(wizard.WhichScreen(), WizardPage::Folder);
    EXPECT_TRUE(Shown("m12") && Shown("m14")); // Programs and Desktop boxes
    // With no disclaimer, the Next button on the folder page goes straight to the install request.
    Click("m61");
    ASSERT_EQ(host.requests.size(), 1u);
    EXPECT_EQ(host.requests[0].folderText, "C:\\Program Files\\Sample Tool");
    EXPECT_TRUE(host.requests[0].boxes.programs);
    EXPECT_FALSE(host.requests[0].boxes.desktop);
    EXPECT_EQ(wizard.WhichScreen(), WizardPage::Finish);
    EXPECT_TRUE(Shown("m33"));
    // Cancel is no longer shown once the Finish page is up.
    EXPECT_FALSE(Shown("m11"));
    // The caption of the open box is built from settings.name.
    EXPECT_TRUE(Shown("Open the Sample Tool program when you click OK"));
    Click("m33");
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_TRUE(finished[0].program);
    EXPECT_FALSE(finished[0].readme);
    EXPECT_FALSE(finished[0].reboot);
    // Finishing hands the box choices to onFinish and does not call endProgram.
    EXPECT_EQ(ended, 0);
}

TEST_F(WizardFormTest, AgreementLocksNextUntilAcceptedAndBackReturns) {
    // The text ends with a bare "\n" line end, then "\r\n".
    items.disclaimer.disclaimerText = "Terms\nMore\r\n";
    win32::WizardForm& wizard = Open();
    Click("m61");
    EXPECT_EQ(wizard.WhichScreen(), WizardPage::Agreement);
    char shown[64] = {};
    GetWindowTextA(Find("EDIT", ""), shown, sizeof shown);
    EXPECT_STREQ(shown, "Terms\r\nMore\r\n"); // bare line ends shown as lines too
    EXPECT_TRUE(wizard.NextLocked());
    EXPECT_TRUE(Shown("m62")); // Back
    // The first look ignores Next without showing it disabled.
    EXPECT_TRUE(IsWindowEnabled(Find("BUTTON", "m61")));
    // While the agreement is not accepted, Next makes no install request.
    Click("m61");
    EXPECT_TRUE(host.requests.empty());
    Click("m62");
    EXPECT_EQ(wizard.WhichScreen(), WizardPage::Folder);
    // Back is shown only from the agreement page on, not on the folder page.
    EXPECT_FALSE(Shown("m62"));
    Click("m61");
    // m45 accepts the agreement, which unlocks Next.
    Click("m45");
    EXPECT_FALSE(wizard.NextLocked());
    Click("m61");
    EXPECT_EQ(host.requests.size(), 1u);
}

TEST_F(WizardFormTest, OtherLooksShowALockedNextDisabled) {
    items.disclaimer.disclaimerText = "Terms\r\n";
    // In this look the Next caption carries " ->", so the buttons are found as "m61 ->".
    settings.guiType = "WIZARD3";
    settings.wizardStyle4 = true;
    Open();
    Click("m61 ->");
    EXPECT_FALSE(IsWindowEnabled(Find("BUTTON", "m61 ->")));
    Click("m45");
    EXPECT_TRUE(IsWindowEnabled(Find("BUTTON", "m61 ->")));
    // m46 locks Next again, and in this look it is shown disabled again.
    Click("m46");
    EXPECT_FALSE(IsWindowEnabled(Find("BUTTON", "m61 ->")));
}

TEST_F(WizardFormTest, MissingDisclaimerFileEndsTheProgramWithItsNotice) {
    // A disclaimer named by a file that does not exist: Next reports it once and ends the program
    // without installing.
    items.disclaimer.disclaimerFiles[1] = "no-such-terms.txt";
    Open();
    Click("m61");
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find("cannot be found"), std::string::npos);
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(host.requests.empty());
}

TEST_F(WizardFormTest, CancelBeforeTheInstallEndsAtOnceAndTheCloseBoxDoesTheSame) {
    win32::WizardForm& wizard = Open();
    Click("m11");
    EXPECT_EQ(ended, 1);
    // The close box ends the program the same way. The window stays open because ending is left to
    // endProgram, which here only counts.
    SendMessageA(wizard.Handle(), WM_CLOSE, 0, 0);
    EXPECT_EQ(ended, 2);
    EXPECT_TRUE(wizard.IsOpen());
}

TEST_F(WizardFormTest, CancelDuringTheInstallIsRequestedOnlyWhileAllowed) {
    std::vector<bool> seen;
    host.during = [&](InstallRequestView& view) {
        view.InstallStarting();
        EXPECT_EQ(form->WhichScreen(), WizardPage::Progress);
        // While cancel is not allowed, a click on Cancel does not mark the request as cancelled;
        // after cancel is allowed again, the next click does.
        cancelAllowed = false;
        SendMessageA(Find("BUTTON", "m11"), BM_CLICK, 0, 0);
        seen.push_back(view.CancelRequested());
        cancelAllowed = true;
        view.PumpEvents();
        SendMessageA(Find("BUTTON", "m11"), BM_CLICK, 0, 0);
        seen.push_back(view.CancelRequested());
        install.initText1 = "D:\\Elsewhere";
        // StartOver returns to the folder page, which shows the folder text read again from
        // install.initText1.
        return InstallRequestEnd::StartOver;
    };
    win32::WizardForm& wizard = Open();
    Click("m61");
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(wizard.WhichScreen(), WizardPage::Folder);
    EXPECT_EQ(wizard.RealCaption(), "D:\\Elsewhere");
    EXPECT_TRUE(Shown("m61"));
}

TEST_F(WizardFormTest, EnterIsNextAndEscapeIsCancelWhereverTheFocusIs) {
    win32::WizardForm& wizard = Open();
    // Each key is sent as if it reached the Programs box; PreTranslate returning true means the
    // form handled it.
    auto press = [&](WPARAM key) {
        HWND focus = Find("BUTTON", "m12"); // a link box, not a button of the strip
        SetFocus(focus);
        MSG msg{focus, WM_KEYDOWN, key, 0, 0, {0, 0}};
        EXPECT_TRUE(wizard.PreTranslate(msg));
    };
    // Stay keeps the wizard on the folder page, so Escape afterwards still cancels before any
    // install.
    host.during = [](InstallRequestView&) { return InstallRequestEnd::Stay; };
    press(VK_RETURN);
    EXPECT_EQ(host.requests.size(), 1u);
    press(VK_ESCAPE);
    EXPECT_EQ(ended, 1);
}

// Posts Cancel to the folder window as soon as it shows.
bool folderWindowSeen = false;
// A thread timer callback: the folder window's message loop dispatches the timer while the window
// is up, and the callback closes it with IDCANCEL.
void CALLBACK CancelFolderWindow(HWND, UINT, UINT_PTR, DWORD) {
    if (HWND browser = FindWindowA("frmFolderBrowse", nullptr)) {
        folderWindowSeen = true;
        PostMessageA(browser, WM_COMMAND, IDCANCEL, 0);
    }
}

TEST_F(WizardFormTest, EnterOnAFocusedButtonOrTheLinkWorksThatOneNotNext) {
    items.disclaimer.disclaimerText = "Terms\r\n";
    host.during = [](InstallRequestView&) { return InstallRequestEnd::Stay; };
    win32::WizardForm& wizard = Open();
    auto enterOn = [&](HWND focus) {
        ASSERT_NE(focus, nullptr);
        SetFocus(focus);
        ASSERT_EQ(GetFocus(), focus);
        MSG msg{focus, WM_KEYDOWN, VK_RETURN, 0, 0, {0, 0}};
        EXPECT_TRUE(wizard.PreTranslate(msg));
    };
    // The link opens the folder window (cancelled here) and leaves the page as it was.
    folderWindowSeen = false;
    // Timer every 50 ms with no window, killed once the Enter on the link has returned.
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, CancelFolderWindow);
    enterOn(Find("BUTTON", "m44"));
    KillTimer(nullptr, timer);
    EXPECT_TRUE(folderWindowSeen);
    EXPECT_EQ(wizard.WhichScreen(), WizardPage::Folder);
    // Back on the agreement page goes back.
    Click("m61");
    ASSERT_EQ(wizard.WhichScreen(), WizardPage::Agreement);
    // Enter on a focused Back runs Back rather than Next.
    enterOn(Find("BUTTON", "m62"));
    EXPECT_EQ(wizard.WhichScreen(), WizardPage::Folder);
    // Cancel ends before anything is installed.
    enterOn(Find("BUTTON", "m11"));
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(host.requests.empty());
}

TEST_F(WizardFormTest, TabReachesTheChangeLinkAndTheBoxes) {
    win32::WizardForm& wizard = Open();
    std::vector<HWND> reached;
    HWND next = Find("BUTTON", "m61");
    SetFocus(next);
    // Tabs until focus comes back to Next; the cap of 20 steps ends the loop if it never does.
    for (HWND focus = next; reached.size() < 20;) {
        MSG tab{focus, WM_KEYDOWN, VK_TAB, 0, 0, {0, 0}};
        EXPECT_TRUE(wizard.PreTranslate(tab));
        focus = GetFocus();
        if (focus == next) break;
        reached.push_back(focus);
    }
    for (const char* caption : {"m44", "m12", "m14", "m11"})
        EXPECT_NE(std::find(reached.begin(), reached.end(), Find("BUTTON", caption)), reached.end())
            << caption;
}

// WM_SYSCHAR stands for Alt with a letter; each caption gets its first letter not yet taken by an
// earlier button.
TEST_F(WizardFormTest, AltAndAnAccessKeyClicksItsButton) {
    items.disclaimer.disclaimerText = "Terms\r\n";
    win32::WizardForm& wizard = Open();
    HWND focus = Find("BUTTON", "m12");
    MSG next{focus, WM_SYSCHAR, 'm', 0, 0, {0, 0}}; // "m61": the first free letter is m
    EXPECT_TRUE(wizard.PreTranslate(next));
    EXPECT_EQ(wizard.WhichScreen(), WizardPage::Agreement);
    MSG back{focus, WM_SYSCHAR, '6', 0, 0, {0, 0}}; // "m62": m is taken, 6 is next
    EXPECT_TRUE(wizard.PreTranslate(back));
    EXPECT_EQ(wizard.WhichScreen(), WizardPage::Folder);
}

// Closes the information box that the hidden keys show.
void CALLBACK CloseInformationBox(HWND, UINT, UINT_PTR, DWORD) {
    // "#32770" is the window class of standard dialog boxes; this posts OK to the one captioned
    // "Information".
    if (HWND box = FindWindowA("#32770", "Information")) PostMessageA(box, WM_COMMAND, IDOK, 0);
}

TEST_F(WizardFormTest, AltF12KeepsTheLogAndAltF11AsksForARestorePoint) {
    win32::WizardForm& wizard = Open();
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, CloseInformationBox);
    // Alt+F12 is sent as if it reached the Programs box; Alt+F11 is sent to the form itself, and
    // both are handled.
    MSG keepLog{Find("BUTTON", "m12"), WM_SYSKEYDOWN, VK_F12, 0, 0, {0, 0}};
    EXPECT_TRUE(wizard.PreTranslate(keepLog));
    EXPECT_TRUE(settings.keepLogFile);
    EXPECT_FALSE(setup.forceRestorePoint);
    MSG restorePoint{wizard.Handle(), WM_SYSKEYDOWN, VK_F11, 0, 0, {0, 0}};
    EXPECT_TRUE(wizard.PreTranslate(restorePoint));
    EXPECT_TRUE(setup.forceRestorePoint);
    KillTimer(nullptr, timer);
}

TEST_F(WizardFormTest, RefusedFolderStaysOnTheFolderPage) {
    host.during = [](InstallRequestView&) { return InstallRequestEnd::Stay; };
    win32::WizardForm& wizard = Open();
    Click("m61");
    EXPECT_EQ(wizard.WhichScreen(), WizardPage::Folder);
    // After Stay the folder page keeps Next, Cancel and the Programs box, and Next can send a
    // second request.
    EXPECT_TRUE(Shown("m61") && Shown("m11") && Shown("m12"));
    Click("m61");
    EXPECT_EQ(host.requests.size(), 2u);
}

TEST_F(WizardFormTest, RestartQuestionReplacesTheOpenBoxes) {
    settings.reboot = 1;
    Open();
    Click("m61");
    EXPECT_TRUE(Shown("m41"));
    EXPECT_FALSE(Shown("Open the Sample Tool program when you click OK"));
    Click("m33");
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_TRUE(finished[0].reboot); // "Do not restart now" left cleared
}

} // namespace
} // namespace qvl
