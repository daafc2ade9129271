// The wizard's progress page: its bar shows and moves when the package asks for it
// (SHOWPROGRESSBAR, on by default), and is not there at all when the package turns it off.

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <string>

#include "driver/machine_state.h"
#include "driver/setup_driver.h"
#include "product_versions.h"

namespace qvl::test {
namespace {

// What the bar read while the progress page showed ("" while it was not to be seen), until the
// finish page's OK appeared.
std::set<std::string> BarTextsUntilTheFinishPage(HWND wizard) {
    std::set<std::string> texts;
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (std::chrono::steady_clock::now() < deadline) {
        bool finished = false;
        for (HWND child : Children(wizard)) {
            if (!IsWindowVisible(child)) continue;
            if (ClassOf(child) == "QVLProgressBar") texts.insert(WindowText(child));
            if (ButtonCaptionIs(child, "OK")) finished = true;
        }
        if (finished) break;
        Sleep(20);
    }
    return texts;
}

TEST(WizardProgress, TheBarMovesWhenAskedForAndIsNotThereWhenTurnedOff) {
    for (const bool shown : {true, false}) {
        SCOPED_TRACE(shown ? "SHOWPROGRESSBAR:1" : "SHOWPROGRESSBAR:0");
        const std::string product = "Progress Bar Tool";
        const std::string target = FreshTarget(product);
        const ProductVersion version(product, "1.0", "Application", "",
                                     std::string("<GUI>\r\nSHOWPROGRESSBAR:") +
                                         (shown ? "1" : "0") + "\r\n</GUI>\r\n");
        SetupRun run(version.folder,
                     "\"" + version.folder + "\\QVLset.dat\" \"/DIR=" + target + "\"");
        ASSERT_TRUE(run.Started());
        HWND wizard = run.WaitForWindow({"frmWizard1", ""});
        ASSERT_NE(wizard, nullptr);
        ASSERT_TRUE(ClickButton(wizard, "Next"));
        ASSERT_TRUE(ConfirmNewFolder(run)) << "no Create Folder question";

        const std::set<std::string> texts = BarTextsUntilTheFinishPage(wizard);
        if (shown) {
            std::string seen;
            for (const std::string& text : texts)
                seen += " \"" + text + "\"";
            // A bar that the install does not move stays at "0%".
            EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                                    [](const std::string& text) { return text != "0%"; }))
                << "the bar did not move; it read:" << seen;
        } else {
            EXPECT_TRUE(texts.empty()) << "a bar showed: " << *texts.begin();
        }
        ASSERT_TRUE(ClickWhenShown(wizard, "OK", 10s));
        EXPECT_EQ(run.WaitForExit(60s), 0u);
        EXPECT_TRUE(FileExists(target + "\\tool.txt"));
        const auto uninstall =
            ValueText(HKEY_LOCAL_MACHINE, ArpKey(product + " 1.0"), "QuietUninstallString");
        ASSERT_TRUE(uninstall);
        EXPECT_EQ(RunAndWait(*uninstall), 0u);
    }
}

} // namespace
} // namespace qvl::test
