// The success window after an install: whether it shows, what it says and offers, its layout,
// and what its boxes ask the finishing actions to do.

#include <gtest/gtest.h>

#include "setup/ui/install_question.h"
#include "setup/ui/install_success.h"

namespace qvl {
namespace {

// Returns the text for a message number: 31 gives the English installed phrase so the label reads
// as a sentence, and any other number comes back as "m" plus the number, so each check can tell
// which message filled a field.
std::string Message(int number) {
    if (number == 31) return "has been installed!";
    return "m" + std::to_string(number);
}

// Per the cases, an interactive run shows the window unless showSuccessful is off or
// /noinstsuccessmsg is given (matched in any case). A silent run opens the program unless
// /NOAUTORUN is given. A pending restart brings the window back in a silent run, unless the switch
// or a quiet run stops it.
TEST(ChooseAfterInstall, WindowInteractivelyOrForARestartProgramOtherwise) {
    struct Case {
        const char* name;
        SilentLevel level;
        bool quiet;
        const char* args;
        bool showSuccessful;
        int16_t reboot;
        AfterInstall expected;
    } cases[] = {
        {"interactive", SilentLevel::Interactive, false, "", true, 0, AfterInstall::SuccessWindow},
        {"switch off", SilentLevel::Interactive, false, "/noinstsuccessmsg", true, 0,
         AfterInstall::Nothing},
        {"setting off", SilentLevel::Interactive, false, "", false, 1, AfterInstall::Nothing},
        {"silent", SilentLevel::Silent, false, "", true, 0, AfterInstall::OpenProgram},
        {"silent no autorun", SilentLevel::VerySilent, false, "/NOAUTORUN", true, 0,
         AfterInstall::Nothing},
        {"silent restart", SilentLevel::VerySilent, false, "", true, 1,
         AfterInstall::SuccessWindow},
        {"silent restart switch off", SilentLevel::Silent, false, "/NOINSTSUCCESSMSG", true, 1,
         AfterInstall::Nothing},
        {"quiet restart", SilentLevel::VerySilent, true, "/QUIET", true, 1, AfterInstall::Nothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetupSettings settings;
        // Every table case has a program to open, so the silent cases can reach OpenProgram.
        settings.openProgram = "C:\\App\\app.exe";
        settings.showSuccessful = c.showSuccessful;
        settings.reboot = c.reboot;
        RunState run;
        run.silentLevel = c.level;
        run.quiet = c.quiet;
        run.commandArgs = c.args;
        EXPECT_EQ(ChooseAfterInstall(settings, run), c.expected);
    }
    // Nothing to open: a silent run ends without any.
    SetupSettings bare;
    RunState silent;
    silent.silentLevel = SilentLevel::Silent;
    // A default SetupSettings names no program, so the same silent run that opened one above now
    // ends with Nothing.
    EXPECT_EQ(ChooseAfterInstall(bare, silent), AfterInstall::Nothing);
}

TEST(InstallSuccess, TextsAndBoxesFollowTheSettings) {
    SetupSettings settings;
    settings.name = "Demo";
    // The version carries its own leading blank, so name and version join as "Demo 2.0" with no
    // separator added.
    settings.version = " 2.0";
    settings.openProgram = "C:\\App\\demo.exe";
    settings.openProgramChecked = false; // <UNCHECKED>
    InstallSuccessView view = PresentInstallSuccess(settings, 100, Message);
    // Caption and button come straight from messages 30 and 33.
    EXPECT_EQ(view.caption, "m30");
    EXPECT_EQ(view.ok, "m33");
    // The label is the product, a blank, then message 31: "Demo" + " 2.0" + " " + "has been
    // installed!".
    EXPECT_EQ(view.label, "Demo 2.0 has been installed!");
    // The box shows because a program is set, and its tick follows openProgramChecked.
    EXPECT_TRUE(view.openProgramShown);
    EXPECT_FALSE(view.openProgramChecked);
    // Under language 100 the caption is built in English around the name. Under 400 it is message
    // 32, as the next check shows.
    EXPECT_EQ(view.openProgramCaption, "Open the Demo program when you click OK");
    EXPECT_FALSE(view.readmeShown);
    EXPECT_FALSE(view.restartShown);
    EXPECT_EQ(PresentInstallSuccess(settings, 400, Message).openProgramCaption, "m32");

    // A restart hides the open boxes and asks about the restart instead.
    settings.openReadme = "C:\\App\\readme.txt";
    // Both the program and the readme are set here, so only the restart can be what hides their
    // boxes.
    settings.reboot = 1;
    view = PresentInstallSuccess(settings, 100, Message);
    EXPECT_FALSE(view.openProgramShown);
    EXPECT_FALSE(view.readmeShown);
    EXPECT_TRUE(view.restartShown);
    // The restart question takes its title from message 47 and its no-restart box from message 41.
    EXPECT_EQ(view.restartTitle, "m47");
    EXPECT_EQ(view.restartNo, "m41");
}

TEST(InstallSuccess, RussianPutsTheProductWhereTheDotsStand) {
    SetupSettings settings;
    settings.name = "Demo";
    settings.version = " 2.0";
    auto russian = [](const char* done) {
        // Builds a message function that gives `done` for number 31 and "m" for any other.
        return [done](int n) { return n == 31 ? std::string(done) : std::string("m"); };
    };
    InstallSuccessView view = PresentInstallSuccess(settings, 1200, russian("Prog ... ready"));
    EXPECT_EQ(view.label, "Prog Demo 2.0 ready");
    EXPECT_FALSE(view.labelLacksPlaceholder);
    view = PresentInstallSuccess(settings, 1200, russian("... ready"));
    // With nothing before the dots, the blank that precedes the product is still there, hence the
    // leading blank.
    EXPECT_EQ(view.label, " Demo 2.0 ready");
    view = PresentInstallSuccess(settings, 1200, russian("ready"));
    // Without the dots the flag is raised, and the product goes in front of the text, as in
    // English.
    EXPECT_TRUE(view.labelLacksPlaceholder);
    EXPECT_EQ(view.label, "Demo 2.0 ready");
}

TEST(InstallSuccess, LayoutTakesRoomOnlyForTheShownBoxes) {
    InstallSuccessView bare;
    // The numbers are the label's height and the restart title's height. The restart check shows a
    // 1200 label pushing the title 240 below it, and the title taking the 900 given.
    InstallSuccessLayout layout = LayoutInstallSuccess(bare, 480, 0);
    EXPECT_EQ(layout.formHeight, kSuccessBareHeight);
    const int bareOkTop = layout.ok.top;

    InstallSuccessView both = bare;
    both.openProgramShown = both.readmeShown = true;
    layout = LayoutInstallSuccess(both, 480, 0);
    // The first box takes the place the OK button had in the bare window.
    EXPECT_EQ(layout.openProgram.top, bareOkTop);
    // The readme box may touch the program box but never overlap it.
    EXPECT_GT(layout.readme.top, layout.openProgram.top + layout.openProgram.height - 1);
    EXPECT_GT(layout.ok.top, layout.readme.top + layout.readme.height);
    // The margin below OK stays as in the bare window however many boxes are added.
    EXPECT_EQ(layout.formHeight - layout.ok.top, kSuccessBareHeight - bareOkTop);

    // A tall label and a restart question push everything below them down.
    InstallSuccessView restart = bare;
    restart.restartShown = true;
    layout = LayoutInstallSuccess(restart, 1200, 900);
    EXPECT_EQ(layout.restartTitle.top, layout.label.top + 1200 + 240);
    EXPECT_EQ(layout.restartTitle.height, 900);
    EXPECT_GT(layout.restartNo.top, layout.restartTitle.top + 900);
    EXPECT_GT(layout.ok.top, layout.restartNo.top + layout.restartNo.height);
    // OK must fit inside the form's width.
    EXPECT_LE(layout.ok.left + layout.ok.width, layout.formWidth);
}

TEST(InstallSuccess, RestartHappensOnlyWhenItsBoxIsShownAndLeftClear) {
    InstallSuccessView view;
    view.restartShown = true;
    SetupSettings settings;
    // The first two flags tick the open boxes and the last ticks the no-restart box. A shown,
    // clear box means the restart happens.
    EXPECT_TRUE(PlanFinishing(settings, SuccessChoices(view, false, false, false)).restart);
    EXPECT_FALSE(PlanFinishing(settings, SuccessChoices(view, false, false, true)).restart);
    view.restartShown = false;
    view.openProgramShown = true;
    // Both open boxes are passed ticked, but only the shown program box carries into the plan.
    const FinishingPlan plan = PlanFinishing(settings, SuccessChoices(view, true, true, false));
    EXPECT_FALSE(plan.restart);
    EXPECT_TRUE(plan.openProgram);
    EXPECT_FALSE(plan.openReadme); // its box was hidden
}

TEST(InstallQuestion, ButtonsStandBelowTheLabelAndTheWindowAroundThem) {
    for (bool wide : {false, true}) {
        SCOPED_TRACE(wide);
        // 1500 is the label's height. Only the label's width depends on `wide`.
        const InstallQuestionLayout layout = LayoutInstallQuestion(wide, 1500);
        EXPECT_EQ(layout.label.width, wide ? 6300 : kQuestionLabelWidth);
        // The buttons sit 200 below the label, side by side, with the form 600 taller than their
        // bottom.
        EXPECT_EQ(layout.yes.top, layout.label.top + 1500 + 200);
        EXPECT_EQ(layout.no.top, layout.yes.top);
        EXPECT_GT(layout.no.left, layout.yes.left + layout.yes.width);
        EXPECT_EQ(layout.formHeight, layout.yes.top + layout.yes.height + 600);
        EXPECT_EQ(layout.formWidth, layout.label.left + layout.label.width + 200);
        // The gap left of Yes equals the gap right of No, so the pair is centred in the form.
        EXPECT_EQ(layout.yes.left, layout.formWidth - (layout.no.left + layout.no.width));
    }
}

} // namespace
} // namespace qvl
