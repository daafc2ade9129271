/*
 * Tests DecideNext over an in-memory file system holding D:\SETUP\terms.txt, and DecideCancel on
 * its two flags. Each table row gives the page, the lock, the disclaimer source, and the expected
 * action with the text that goes with it.
 */
#include "fakes/memory_file_system.h"
#include "setup/ui/wizard_flow.h"

#include <gtest/gtest.h>

namespace qvl {
namespace {

using Action = NextDecision::Action;

TEST(WizardNext, DisclaimerDecidesTheAgreementPage) {
    fakes::MemoryFileSystem files{{"D:"}};
    files.AddFolder("D:\\SETUP");
    // Reading skips the file's first two bytes, so the agreement text expected from this file is
    // "Hello".
    files.AddFile("D:\\SETUP\\terms.txt", "XYHello");
    struct Case {
        const char* name;
        WizardPage page;
        bool locked;
        const char* file;
        const char* inlineText;
        Action action;
        const char* text;
    };
    const Case cases[] = {
        {"no disclaimer installs at once", WizardPage::Folder, false, "", "", Action::Install, ""},
        {"inline text", WizardPage::Folder, false, "", "Terms\r\n", Action::ShowAgreement,
         "Terms\r\n"},
        {"file without its first two bytes", WizardPage::Folder, false, "terms.txt", "",
         Action::ShowAgreement, "Hello"},
        {"missing file ends", WizardPage::Folder, false, "gone.txt", "", Action::EndWithNotice,
         "The license/disclaimer file specified for this language cannot be found. You cannot "
         "install this program."},
        {"agreement page installs", WizardPage::Agreement, false, "terms.txt", "", Action::Install,
         ""},
        {"locked Next does nothing", WizardPage::Agreement, true, "terms.txt", "", Action::Nothing,
         ""},
    };
    for (const Case& c : cases) {
        Disclaimer disclaimer;
        // Only slot 1 of disclaimerFiles is set; the name resolves under the setup folder passed
        // in the request, so "gone.txt" is missing there.
        disclaimer.disclaimerFiles[1] = c.file;
        disclaimer.disclaimerText = c.inlineText;
        const NextDecision d = DecideNext({c.page, c.locked, &disclaimer, 100, "D:\\SETUP"}, files);
        EXPECT_EQ(d.action, c.action) << c.name;
        // An ending carries its text in notice; every other action is checked against
        // agreementText, which stays empty when no page is shown.
        const std::string& text = c.action == Action::EndWithNotice ? d.notice : d.agreementText;
        EXPECT_EQ(text, c.text) << c.name;
    }
}

TEST(WizardCancel, EndsBeforeAndRequestsDuringTheInstall) {
    // Both flags false end the program; both true request a cancel; true then false ignores the
    // click.
    EXPECT_EQ(DecideCancel(false, false), CancelAction::EndProgram);
    EXPECT_EQ(DecideCancel(true, true), CancelAction::RequestCancel);
    EXPECT_EQ(DecideCancel(true, false), CancelAction::Ignore);
}

} // namespace
} // namespace qvl
