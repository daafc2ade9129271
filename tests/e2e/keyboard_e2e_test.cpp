// Every window of an install worked with the keyboard alone: keys go through
// the system's input queue to the focused control, as a user's typing does.

#include <gtest/gtest.h>

#include <string>

#include "driver/keyboard_input.h"
#include "driver/machine_state.h"
#include "driver/setup_driver.h"

namespace qvl::test {
namespace {

constexpr DWORD kInstalled = 0;
constexpr const char* kLicence = "Use this tool well.";

// A package of one file in the given window style, optionally with a licence to accept.
struct KeyPackage {
    std::string name, folder;

    KeyPackage(const std::string& productName, const std::string& guiType, bool licence)
        : name(productName) {
        folder = MakePackage("keys", std::nullopt);
        ForgetArpEntry(name + " 1.0");
        WriteTextFile(folder + "\\tool.txt", "tool\r\n");
        std::string definition =
            "<PROGRAMINFO>\r\nNAME:" + name +
            "\r\nVERSION:1.0\r\n</PROGRAMINFO>\r\n<GUI>\r\nGUITYPE:" + guiType +
            "\r\nSHOWWELCOME:0\r\n</GUI>\r\n";
        if (licence) {
            definition += "<DISCLAIMER>\r\nDEFAULT<USE>licence.txt\r\n</DISCLAIMER>\r\n";
            WriteTextFile(folder + "\\licence.txt", std::string("XY") + kLicence);
        }
        WriteTextFile(folder + "\\QVLset.dat",
                      definition + "<INSTALL>\r\ntool.txt<TO><PROGRAMFOLDER>\r\n</INSTALL>\r\n");
    }
    std::string Definition() const { return "\"" + folder + "\\QVLset.dat\""; }
};

// The visible child whose text reads as the caption (buttons: mnemonics and arrows aside).
HWND ShownChild(HWND window, const std::string& caption) {
    for (HWND child : Children(window))
        if (IsWindowVisible(child) &&
            (WindowText(child) == caption ||
             (ClassOf(child) == "Button" && ButtonCaptionIs(child, caption))))
            return child;
    return nullptr;
}

HWND WaitForChild(HWND window, const std::string& caption) {
    HWND found = nullptr;
    WaitUntil([&] { return (found = ShownChild(window, caption)) != nullptr; }, 60s);
    return found;
}

bool Checked(HWND button) {
    return SendMessageA(button, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

TEST(Keyboard, TheWizardInstallsIntoAFolderChosenWithKeysOnly) {
    KeyPackage package("Keyed Wizard", "WIZARD1", true);
    const std::string target = package.folder + "\\Typed Folder";
    SetupRun run(package.folder, package.Definition());
    HWND wizard = run.WaitForWindow({"frmWizard1", ""});
    ASSERT_NE(wizard, nullptr);
    ASSERT_TRUE(BringToFront(wizard));
    HWND next = ShownChild(wizard, "Next");
    ASSERT_NE(next, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return FocusOf(wizard) == next; }, 10s));

    // Tab reaches the Change link; Space follows it to the folder window.
    HWND link = ShownChild(wizard, "Change");
    ASSERT_NE(link, nullptr);
    ASSERT_TRUE(TabTo(wizard, link)) << "Tab never reaches the Change link";
    PauseForScreenshot();
    PressKey(VK_SPACE);
    HWND browser = run.WaitForWindow({"frmFolderBrowse", ""});
    ASSERT_NE(browser, nullptr) << "the link opens no folder window";
    ASSERT_TRUE(BringToFront(browser));
    HWND text = nullptr;
    ASSERT_TRUE(WaitUntil(
        [&] { return (text = FocusOf(browser)) != nullptr && ClassOf(text) == "Edit"; }, 10s));
    PressKey(VK_HOME);
    PressKey(VK_END, {VK_SHIFT});
    TypeText(target);
    ASSERT_TRUE(WaitUntil([&] { return WindowText(text) == target; }, 10s)) << WindowText(text);
    PressKey(VK_RETURN); // OK
    ASSERT_TRUE(WaitUntilGone(browser));
    ASSERT_NE(WaitForChild(wizard, target), nullptr) << "the wizard does not show the folder";

    // Back to Next with Tab; Enter shows the agreement.
    ASSERT_TRUE(BringToFront(wizard));
    ASSERT_TRUE(TabTo(wizard, next));
    PressKey(VK_RETURN);
    ASSERT_NE(WaitForChild(wizard, kLicence), nullptr) << "no agreement page";
    HWND agree = ShownChild(wizard, "I have read this, understand it, and agree to it");
    HWND disagree = ShownChild(wizard, "I do not agree to this");
    ASSERT_TRUE(agree && disagree);
    // Next stays locked: Enter installs nothing while "I do not agree" is selected.
    PressKey(VK_RETURN);
    Sleep(300);
    EXPECT_EQ(run.WaitForWindow({"", "Create Folder?"}, 0ms), nullptr);
    // Tab reaches the selected choice; the arrows move between the two and select.
    ASSERT_TRUE(TabTo(wizard, disagree));
    PressKey(VK_UP);
    ASSERT_TRUE(WaitUntil([&] { return Checked(agree) && FocusOf(wizard) == agree; }, 5s))
        << "the arrows do not select";
    PressKey(VK_DOWN);
    ASSERT_TRUE(WaitUntil([&] { return Checked(disagree); }, 5s));
    PressKey(VK_UP);
    ASSERT_TRUE(WaitUntil([&] { return Checked(agree); }, 5s));
    // Alt and Next's access key.
    PauseForScreenshot();
    PressKey('N', {VK_MENU});

    HWND question = run.WaitForWindow({"", "Create Folder?"});
    ASSERT_NE(question, nullptr);
    ASSERT_TRUE(BringToFront(question));
    PressKey(VK_RETURN); // Yes, the focused button
    HWND ok = WaitForChild(wizard, "OK");
    ASSERT_NE(ok, nullptr) << "no finish page";
    ASSERT_TRUE(BringToFront(wizard));
    ASSERT_TRUE(WaitUntil([&] { return FocusOf(wizard) == ok; }, 10s));
    PressKey(VK_RETURN);
    EXPECT_EQ(run.WaitForExit(60s), kInstalled);
    EXPECT_EQ(ReadTextFile(target + "\\tool.txt"), "tool\r\n");
    EXPECT_EQ(RunQuietUninstall(package.name + " 1.0"), 0u);
}

TEST(Keyboard, TheClassicWindowInstallsIntoAFolderOpenedFromItsListWithKeysOnly) {
    KeyPackage package("Keyed Classic", "CLASSIC", true);
    // The proposal is the package folder; its one subfolder is chosen in the folder list.
    const std::string target = package.folder + "\\Listed";
    CreateDirectoryA(target.c_str(), nullptr);
    SetupRun run(package.folder, package.Definition() + " \"/DIR=" + package.folder + "\"");
    HWND window = run.WaitForWindow({"Install", ""});
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(BringToFront(window));
    HWND list = nullptr, text = nullptr;
    for (HWND child : Children(window)) {
        if (ClassOf(child) == "ListBox") list = child;
        if (ClassOf(child) == "Edit") text = child;
    }
    ASSERT_TRUE(list && text);
    // The "Folder:" label's access key leads to the list; End picks its last line, the
    // subfolder, and Enter opens it.
    PressKey('F', {VK_MENU});
    ASSERT_TRUE(WaitUntil([&] { return FocusOf(window) == list; }, 5s))
        << "the label's access key does not reach the list";
    PressKey(VK_END);
    PauseForScreenshot();
    PressKey(VK_RETURN);
    ASSERT_TRUE(WaitUntil([&] { return WindowText(text) == target; }, 10s)) << WindowText(text);
    // Enter in the list opens folders; Install Now is its access key away.
    PressKey('I', {VK_MENU});
    HWND disclaimer = run.WaitForWindow({"", package.name + " 1.0 Information"});
    ASSERT_NE(disclaimer, nullptr);
    ASSERT_TRUE(BringToFront(disclaimer));
    PressKey(VK_RETURN); // the install button has the focus
    HWND success = run.WaitForWindow({"InstSuccess", ""}, 60s);
    ASSERT_NE(success, nullptr) << "no success window";
    ASSERT_TRUE(BringToFront(success));
    PressKey(VK_RETURN);
    EXPECT_EQ(run.WaitForExit(60s), kInstalled);
    EXPECT_EQ(ReadTextFile(target + "\\tool.txt"), "tool\r\n");
    EXPECT_EQ(RunQuietUninstall(package.name + " 1.0"), 0u);
}

// With the focus on Cancel, Enter cancels: the run ends and nothing is made.
TEST(Keyboard, EnterOnAFocusedCancelCancels) {
    for (const char* guiType : {"WIZARD1", "CLASSIC"}) {
        SCOPED_TRACE(guiType);
        const bool classic = std::string(guiType) == "CLASSIC";
        KeyPackage package(std::string("Keyed Cancel ") + guiType, guiType, false);
        const std::string target = package.folder + "\\Never Made";
        SetupRun run(package.folder, package.Definition() + " \"/DIR=" + target + "\"");
        HWND window = run.WaitForWindow({classic ? "Install" : "frmWizard1", ""});
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(BringToFront(window));
        HWND cancel = ShownChild(window, "Cancel");
        ASSERT_NE(cancel, nullptr);
        ASSERT_TRUE(TabTo(window, cancel));
        PauseForScreenshot();
        PressKey(VK_RETURN);
        const auto shown = run.WindowsShownUntilExit(20s);
        EXPECT_EQ(run.WaitForExit(0ms), kInstalled) << "still running after Enter on Cancel";
        for (const std::string& seen : shown)
            EXPECT_EQ(seen.find("Create Folder?"), std::string::npos) << seen;
        EXPECT_FALSE(FileExists(target));
    }
}

} // namespace
} // namespace qvl::test
