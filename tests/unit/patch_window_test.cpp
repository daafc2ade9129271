// The patch window's texts on load: what it will patch, or why there is nothing to do.

#include <gtest/gtest.h>

#include "setup/ui/install_question.h"
#include "setup/ui/patch_window.h"

namespace qvl {
namespace {

std::string Message(int number) {
    return "m" + std::to_string(number);
}

TEST(PatchWindow, SaysWhatItPatchesOrWhyItCannot) {
    PatchWindowFacts facts{"Fix 1.1", "Demo 1.0", false, true, "", 100, SilentLevel::Interactive};
    PatchWindowView view = PatchWindowOnLoad(facts, Message);
    EXPECT_EQ(view.caption, "Fix 1.1");
    EXPECT_EQ(view.nextCaption, "m61 ->");
    EXPECT_FALSE(view.descriptionTitleShown);
    EXPECT_EQ(view.info, "m58 Demo 1.0.  m56");
    EXPECT_EQ(view.instructions, "");
    EXPECT_TRUE(view.nextShown);

    facts.patchInfo = "Fixes the crash.";
    facts.hasUninstaller = false;
    view = PatchWindowOnLoad(facts, Message);
    EXPECT_TRUE(view.descriptionTitleShown);
    EXPECT_EQ(view.descriptionTitle, "m60");
    EXPECT_EQ(view.info, "Fixes the crash.");
    EXPECT_EQ(view.instructions, "m58 Demo 1.0.  m57");

    struct Case {
        const char* name;
        std::string found;
        bool applied;
        int reason;
    } cases[] = {{"nothing found", "", false, 55}, {"applied already", "Demo 1.0", true, 54}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        facts.foundProgramName = c.found;
        facts.alreadyApplied = c.applied;
        facts.silentLevel = SilentLevel::Interactive;
        view = PatchWindowOnLoad(facts, Message);
        EXPECT_EQ(view.descriptionTitle, "m" + std::to_string(c.reason));
        EXPECT_FALSE(view.descriptionTitleUnderlined);
        EXPECT_FALSE(view.nextShown);
        EXPECT_TRUE(view.cancelInNextsPlace);
        EXPECT_FALSE(view.endsSilently);
        facts.silentLevel = SilentLevel::Silent;
        EXPECT_TRUE(PatchWindowOnLoad(facts, Message).endsSilently);
    }
}

TEST(InstallQuestion, EnglishTextsNameTheKindOfInstallOthersComeFromTheTable) {
    InstallQuestionTexts texts = InstallQuestionOnLoad(100, true, Message);
    EXPECT_EQ(texts.caption, "Question");
    EXPECT_EQ(texts.label, "In order to patch this program, it is important that one or more of "
                           "your open programs be closed.\r\n\r\nm84\r\n\r\nm85");
    EXPECT_EQ(texts.yes, "m18");
    EXPECT_TRUE(texts.wide);
    EXPECT_NE(InstallQuestionOnLoad(100, false, Message).label.find("upgrade this program"),
              std::string::npos);
    texts = InstallQuestionOnLoad(300, false, Message);
    EXPECT_EQ(texts.caption, "m22");
    EXPECT_EQ(texts.label, "m83\r\n\r\nm84\r\n\r\nm85");
}

} // namespace
} // namespace qvl
