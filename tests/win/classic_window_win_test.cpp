// The classic installer window as a user works it: typing a folder, Restore
// Defaults, Install Now over a host that records the request, and Cancel.

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "setup/platform/win32/win32_file_system.h"
#include "setup/ui/win32/classic_window_form.h"

namespace qvl::win32 {
namespace {

struct RecordingHost : InstallHost {
    std::vector<std::string> folders;
    InstallRequestEnd end = InstallRequestEnd::Installed;
    InstallRequestEnd Install(const InstallRequest& request, InstallRequestView& view) override {
        folders.push_back(request.folderText);
        view.InstallStarting();
        view.PumpEvents();
        return end;
    }
};

// Returns the first direct child of that window class, or null.
HWND ChildOfClass(HWND parent, const char* className) {
    return FindWindowExA(parent, nullptr, className, nullptr);
}

// Walks direct children in z-order and matches the whole caption, so an accelerator ampersand must
// be part of the text searched for.
HWND ButtonWithText(HWND parent, const std::string& text) {
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char buffer[256] = {};
        GetWindowTextA(child, buffer, sizeof buffer);
        if (text == buffer) return child;
    }
    return nullptr;
}

// Captions longer than 511 characters come back cut short.
std::string TextOf(HWND control) {
    char buffer[512] = {};
    GetWindowTextA(control, buffer, sizeof buffer);
    return buffer;
}

// Holds what the window setup is built from; the tests change install after building the window
// and expect the window to act on the new values.
struct ClassicWindowFixture : ::testing::Test {
    SetupSettings settings;
    RunState run;
    InstallMembers install;
    ItemLists items;
    PreviousInstall previous;
    Win32FileSystem files;
    RecordingHost host;
    std::vector<std::string> notices, calls;
    int activations = 0;

    ClassicWindowSetup WindowSetup() {
        settings.name = "Acme";
        settings.msgOnFolderChange = "Think twice";
        run.skipAnimation = true; // no minimum display time
        // The proposed folder is created under the work directory so the folder list can show it
        // and its subfolders.
        install.initText1 = QVL_WORK_DIR "\\classic-initial";
        CreateDirectoryA(install.initText1.c_str(), nullptr);
        // Arguments are positional: the callbacks record notices, count activations, and log
        // "remove log", "end" and "installed" into calls in the order the window fires them.
        return ClassicWindowSetup{
            settings,
            run,
            install,
            items,
            previous,
            files,
            "",
            [](int n) {
                // Message 15 is the Restore Defaults caption; the window shows it with an
                // ampersand before the R.
                return n == 15 ? std::string("Restore Defaults") : "m" + std::to_string(n);
            },
            host,
            [this](const Report& r) { notices.push_back(r.text); },
            {},
            [this] { ++activations; },
            {},
            {},
            [this] { calls.push_back("remove log"); },
            [this] { calls.push_back("end"); },
            [this] { calls.push_back("installed"); },
        };
    }
};

TEST_F(ClassicWindowFixture, TypingRestoringInstallingAndCancelling) {
    ClassicWindowForm window(WindowSetup());
    window.Show();
    HWND form = window.Handle();
    ASSERT_TRUE(form);
    // The caption joins the name and message 2, and Show activates the window once.
    EXPECT_EQ(TextOf(form), "Acme m2");
    EXPECT_EQ(activations, 1);
    HWND text1 = ChildOfClass(form, "Edit");
    HWND restore = ButtonWithText(form, "&Restore Defaults");
    ASSERT_TRUE(text1 && restore);
    EXPECT_EQ(TextOf(text1), install.initText1);
    EXPECT_FALSE(IsWindowVisible(restore));

    // A typed change away from the proposal: the folder message, and Restore Defaults.
    SetWindowTextA(text1, "C:\\Elsewhere");
    // Typing a different folder raises msgOnFolderChange once as a notice and reveals Restore
    // Defaults.
    EXPECT_EQ(notices, std::vector<std::string>{"Think twice"});
    EXPECT_TRUE(IsWindowVisible(restore));

    SendMessageA(restore, BM_CLICK, 0, 0);
    EXPECT_EQ(TextOf(text1), install.initText1);
    EXPECT_FALSE(IsWindowVisible(restore));

    // Install Now hands the text over; after success the program ends.
    SendMessageA(GetDlgItem(form, IDOK), BM_CLICK, 0, 0);
    EXPECT_EQ(host.folders, std::vector<std::string>{install.initText1});
    // Success reports "installed" before "end".
    EXPECT_EQ(calls, (std::vector<std::string>{"installed", "end"}));

    // Cancel removes the log and ends, unless an install runs.
    calls.clear();
    install.doingTheInstall = true;
    SendMessageA(GetDlgItem(form, IDCANCEL), BM_CLICK, 0, 0);
    // While doingTheInstall is set Cancel records nothing; once it is clear Cancel removes the
    // log, then ends.
    EXPECT_TRUE(calls.empty());
    install.doingTheInstall = false;
    SendMessageA(GetDlgItem(form, IDCANCEL), BM_CLICK, 0, 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"remove log", "end"}));
}

TEST_F(ClassicWindowFixture, StartOverPutsTheNewProposalBack) {
    host.end = InstallRequestEnd::StartOver;
    ClassicWindowForm window(WindowSetup());
    window.Show();
    HWND text1 = ChildOfClass(window.Handle(), "Edit");
    SetWindowTextA(text1, "C:\\Typed");
    install.initText1 = QVL_WORK_DIR "\\classic-other"; // the host loaded again
    SendMessageA(GetDlgItem(window.Handle(), IDOK), BM_CLICK, 0, 0);
    // The host still saw the typed text. On StartOver the edit is refilled from install.initText1
    // as changed in the meantime, doingTheInstall is cleared and no callback runs.
    EXPECT_EQ(host.folders, std::vector<std::string>{"C:\\Typed"});
    EXPECT_EQ(TextOf(text1), install.initText1);
    EXPECT_FALSE(install.doingTheInstall);
    EXPECT_TRUE(calls.empty());
}

TEST_F(ClassicWindowFixture, EnterInstallsAndEscCancels) {
    ClassicWindowForm window(WindowSetup());
    window.Show();
    HWND text1 = ChildOfClass(window.Handle(), "Edit");
    auto press = [&](WPARAM key) {
        MSG msg{text1, WM_KEYDOWN, key, 0, 0, {}};
        return window.PreTranslate(msg);
    };
    // PreTranslate returns true for keys it handles: Esc cancels without any install request, and
    // Enter installs the proposed folder.
    EXPECT_TRUE(press(VK_ESCAPE));
    EXPECT_EQ(calls, (std::vector<std::string>{"remove log", "end"}));
    EXPECT_TRUE(host.folders.empty());
    EXPECT_TRUE(press(VK_RETURN));
    EXPECT_EQ(host.folders, std::vector<std::string>{install.initText1});
    // Messages of other windows are not the classic window's.
    MSG other{nullptr, WM_KEYDOWN, VK_ESCAPE, 0, 0, {}};
    // A message aimed at no window of the form is left alone and returns false.
    EXPECT_FALSE(window.PreTranslate(other));
}

TEST_F(ClassicWindowFixture, EnterWorksTheFocusedControlAndOpensTheFolderList) {
    ClassicWindowForm window(WindowSetup());
    // The subfolder is made before Show, so the list loaded at Show contains it as the last line.
    CreateDirectoryA((install.initText1 + "\\Inner").c_str(), nullptr);
    window.Show();
    HWND form = window.Handle();
    auto enterOn = [&](HWND focus) {
        ASSERT_NE(focus, nullptr);
        SetFocus(focus);
        MSG msg{focus, WM_KEYDOWN, VK_RETURN, 0, 0, {}};
        EXPECT_TRUE(window.PreTranslate(msg));
    };
    // The folder list opens its chosen line, as on a double-click.
    HWND folders = ChildOfClass(form, "ListBox");
    const LRESULT count = SendMessageA(folders, LB_GETCOUNT, 0, 0);
    ASSERT_GT(count, 0);
    SendMessageA(folders, LB_SETCURSEL, static_cast<WPARAM>(count - 1), 0); // "Inner"
    // Enter on the list opens the selected folder into the edit text without installing.
    enterOn(folders);
    EXPECT_EQ(TextOf(ChildOfClass(form, "Edit")), install.initText1 + "\\Inner");
    EXPECT_TRUE(host.folders.empty());
    // Cancel cancels: nothing is installed.
    enterOn(GetDlgItem(form, IDCANCEL));
    EXPECT_EQ(calls, (std::vector<std::string>{"remove log", "end"}));
    EXPECT_TRUE(host.folders.empty());
    // In the folder text Enter is Install Now.
    calls.clear();
    // Once the list has changed the edit, Enter there installs that folder.
    enterOn(ChildOfClass(form, "Edit"));
    EXPECT_EQ(host.folders, std::vector<std::string>{install.initText1 + "\\Inner"});
}

} // namespace
} // namespace qvl::win32
