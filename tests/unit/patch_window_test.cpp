// The patch window's texts on load: what it will patch, or why there is nothing to do.

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "fakes/memory_file_system.h"
#include "setup/ui/install_question.h"
#include "setup/ui/patch_window.h"

namespace qvl {
namespace {

// Maps a message number to "m" and the number, e.g. 61 gives "m61", so each expected text shows
// which message number the window used and where.
std::string Message(int number) {
    return "m" + std::to_string(number);
}

TEST(PatchWindow, SaysWhatItPatchesOrWhyItCannot) {
    // Start: a program was found, no patch description is given and the run is interactive; the
    // info line is then message 58, the found name, and message 56.
    PatchWindowFacts facts{"Fix 1.1", "Demo 1.0", false, true, "", 100, SilentLevel::Interactive};
    PatchWindowView view = PatchWindowOnLoad(facts, Message);
    EXPECT_EQ(view.caption, "Fix 1.1");
    // The Next button's caption is message 61 followed by " ->".
    EXPECT_EQ(view.nextCaption, "m61 ->");
    EXPECT_FALSE(view.descriptionTitleShown);
    EXPECT_EQ(view.info, "m58 Demo 1.0.  m56");
    EXPECT_EQ(view.instructions, "");
    EXPECT_TRUE(view.nextShown);

    // With a description, info shows it under title m60; with no uninstaller the found-program
    // line moves to the instructions and ends in m57 instead of m56.
    facts.patchInfo = "Fixes the crash.";
    facts.hasUninstaller = false;
    view = PatchWindowOnLoad(facts, Message);
    EXPECT_TRUE(view.descriptionTitleShown);
    EXPECT_EQ(view.descriptionTitle, "m60");
    EXPECT_EQ(view.info, "Fixes the crash.");
    EXPECT_EQ(view.instructions, "m58 Demo 1.0.  m57");

    // Each case leaves nothing to patch: no program found gives title m55, a patch already applied
    // gives m54; both hide Next, put Cancel in its place and drop the underline.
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
        // Reset on each pass, since the previous pass ends by switching to Silent.
        facts.silentLevel = SilentLevel::Interactive;
        view = PatchWindowOnLoad(facts, Message);
        EXPECT_EQ(view.descriptionTitle, "m" + std::to_string(c.reason));
        EXPECT_FALSE(view.descriptionTitleUnderlined);
        EXPECT_FALSE(view.nextShown);
        EXPECT_TRUE(view.cancelInNextsPlace);
        EXPECT_FALSE(view.endsSilently);
        // The same facts in a silent run end the window silently instead of leaving it open.
        facts.silentLevel = SilentLevel::Silent;
        EXPECT_TRUE(PatchWindowOnLoad(facts, Message).endsSilently);
    }
}

// Records what the presenter asks the window to do, in order.
struct RecordingPatchPorts : PatchWindowPorts {
    // Each port that acts records its name here in call order; PatchApplied, PumpEvents, Wait and
    // SecondsNow record nothing.
    std::vector<std::string> calls;
    // Set by the fixture before any call; ShowNotice reads install and FindPreviousInstall writes
    // previous through these.
    const InstallMembers* install = nullptr;
    PreviousInstall* previous = nullptr;
    std::string found = "Demo 1.0";
    bool applied = false;
    // The clock the presenter reads through SecondsNow; the host moves it on by one second per
    // install, and Wait adds to waited instead of sleeping, so tests see the total wait in
    // milliseconds.
    double now = 10.0;
    int waited = 0;

    // Fills the earlier install as a search would; an empty found name leaves the folder empty
    // too.
    void FindPreviousInstall() override {
        calls.push_back("find");
        previous->foundProgramName = found;
        previous->previousFolder = found.empty() ? "" : "C:\\Demo";
    }
    bool PatchApplied() override { return applied; }
    void ShowNotice(const Report& r) override {
        // The restart suffix shows whether patchReboot was set at the moment the notice was shown.
        calls.push_back("notice " + r.text + (install->patchReboot ? " +restart option" : ""));
    }
    bool ShowDisclaimer(const DisclaimerView&) override {
        calls.push_back("disclaimer");
        return true;
    }
    void ShowInformation(const std::string&) override { calls.push_back("information"); }
    void ShowProgress(const InstallMessageView&) override { calls.push_back("progress"); }
    void CloseProgress() override { calls.push_back("close progress"); }
    void PumpEvents() override {}
    void Wait(int ms) override { waited += ms; }
    double SecondsNow() override { return now; }
    void ForceRestorePoint() override { calls.push_back("restore point"); }
    void RemoveLog() override { calls.push_back("remove log"); }
    void DeleteReturnError() override { calls.push_back("delete return error"); }
    void WriteUpgradeReturn() override { calls.push_back("upgrade return"); }
    void EndProgram() override { calls.push_back("end"); }
};

// Takes the install request, keeps a copy for the tests, signals that the install is starting and
// returns the preset end.
struct PatchHost : InstallHost {
    InstallRequestEnd end = InstallRequestEnd::Installed;
    RecordingPatchPorts* ports = nullptr;
    std::optional<InstallRequest> request;
    InstallRequestEnd Install(const InstallRequest& r, InstallRequestView& view) override {
        request = r;
        EXPECT_FALSE(view.AskCreateFolder(r.folderText)); // never made anew
        view.InstallStarting();
        // One second passes on the ports' clock during each install.
        ports->now += 1.0;
        return end;
    }
};

struct PatchWindowFixture {
    SetupSettings settings;
    RunState run;
    InstallMembers install;
    ItemLists items;
    PreviousInstall previous;
    fakes::MemoryFileSystem files{{"C:"}};
    RecordingPatchPorts ports;
    PatchHost host;
    PatchWindowFixture() {
        settings.name = "Fix";
        // The version starts with a space, so name and version join into the caption "Fix 1.1".
        settings.version = " 1.1";
        settings.uninstallerName = "Uninstall-Fix.exe";
        run.skipAnimation = false;
        install.initCurrentDir = "C:\\SETUP";
        // Links the ports to the fixture's state, and the host to the ports for their clock.
        ports.install = &install;
        ports.previous = &previous;
        host.ports = &ports;
    }
    // Builds a new window over the fixture's state on each call, so changes made before the call
    // are seen by it.
    PatchWindow Window() {
        return PatchWindow(
            {settings, run, install, items, previous, Message, NoLeadBytes, files, host}, ports);
    }
};

TEST(PatchWindowLoad, SearchesFirstAndEndsASilentRunWithNothingToDo) {
    PatchWindowFixture f;
    PatchWindowView view = f.Window().Load();
    EXPECT_EQ(view.caption, "Fix 1.1");
    EXPECT_EQ(view.info, "m58 Demo 1.0.  m56");
    // Load searches for the installed program first; with something to patch in an interactive
    // run, nothing else is called.
    EXPECT_EQ(f.ports.calls, std::vector<std::string>{"find"});

    for (SilentLevel level : {SilentLevel::Interactive, SilentLevel::Silent}) {
        PatchWindowFixture g;
        g.run.silentLevel = level;
        g.ports.applied = true;
        view = g.Window().Load();
        EXPECT_EQ(view.descriptionTitle, "m54");
        // When the patch is applied already, a silent run ends the program straight from Load; the
        // interactive run stays on the window.
        const bool silent = level != SilentLevel::Interactive;
        const std::vector<std::string> expected =
            silent ? std::vector<std::string>{"find", "end"} : std::vector<std::string>{"find"};
        EXPECT_EQ(g.ports.calls, expected);
    }
}

TEST(PatchWindowNext, InstallsIntoThePatchedFolderThenTellsTheUserAndEnds) {
    struct Case {
        const char* name;
        SilentLevel level;
        int16_t reboot;
        std::vector<std::string> calls;
        int waited;
    };
    // Every level deletes the return-error file and ends; interactive levels show a notice (m59,
    // plus m47 and the restart option when reboot is set), silent ones write the upgrade return
    // file instead, and very silent shows no progress window and waits 0 ms rather than 4000.
    const Case cases[] = {
        {"interactive",
         SilentLevel::Interactive,
         0,
         {"progress", "close progress", "delete return error", "notice m59", "end"},
         4000},
        {"interactive with a restart",
         SilentLevel::Interactive,
         1,
         {"progress", "close progress", "delete return error", "notice m59\r\nm47 +restart option",
          "end"},
         4000},
        {"silent: the return file instead of the notice",
         SilentLevel::Silent,
         0,
         {"progress", "close progress", "delete return error", "upgrade return", "end"},
         4000},
        {"very silent: no window, no wait",
         SilentLevel::VerySilent,
         1,
         {"delete return error", "upgrade return", "end"},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PatchWindowFixture f;
        f.run.silentLevel = c.level;
        f.settings.reboot = c.reboot;
        PatchWindow window = f.Window();
        window.Load();
        // Drops Load's "find" so only the calls made by Next are compared.
        f.ports.calls.clear();
        EXPECT_EQ(window.Next(), PatchNextEnd::Ended);
        ASSERT_TRUE(f.host.request);
        // The request targets the folder the search found, not one chosen by the user.
        EXPECT_EQ(f.host.request->folderText, "C:\\Demo");
        EXPECT_EQ(f.ports.calls, c.calls);
        EXPECT_EQ(f.ports.waited, c.waited);
        // Even after a notice shown with the restart option, patchReboot is clear once Next ends.
        EXPECT_FALSE(f.install.patchReboot);
    }
}

TEST(PatchWindowNext, IgnoredWhileInstallingAndBackToTheWindowWhenRefused) {
    PatchWindowFixture f;
    // While an install runs, Next and Cancel both return without calling any port or the host.
    f.install.doingTheInstall = true;
    PatchWindow window = f.Window();
    EXPECT_EQ(window.Next(), PatchNextEnd::Ignored);
    window.Cancel(); // ignored too
    EXPECT_TRUE(f.ports.calls.empty());
    EXPECT_FALSE(f.host.request);

    f.install.doingTheInstall = false;
    // The host refuses: Next reports Stay, clears doingTheInstall and only opens and closes
    // progress, with no notice and no end.
    f.host.end = InstallRequestEnd::Stay;
    EXPECT_EQ(window.Next(), PatchNextEnd::Stay);
    EXPECT_FALSE(f.install.doingTheInstall);
    EXPECT_EQ(f.ports.calls, (std::vector<std::string>{"progress", "close progress"}));

    // A disclaimer is asked before anything is installed; Cancel removes the log and ends.
    PatchWindowFixture g;
    // Any disclaimer text makes Next ask for it before the install starts.
    g.items.disclaimer.disclaimerText = "Terms\r\n";
    PatchWindow second = g.Window();
    second.Next();
    ASSERT_FALSE(g.ports.calls.empty());
    EXPECT_EQ(g.ports.calls.front(), "disclaimer");
    PatchWindowFixture h;
    h.Window().Cancel();
    EXPECT_EQ(h.ports.calls, (std::vector<std::string>{"remove log", "end"}));
}

// With 100 the English texts are built in and the bool chooses patch or upgrade wording; with 300
// the caption and label come from messages 22, 83, 84 and 85.
TEST(InstallQuestion, EnglishTextsNameTheKindOfInstallOthersComeFromTheTable) {
    InstallQuestionTexts texts = InstallQuestionOnLoad(100, true, Message);
    EXPECT_EQ(texts.caption, "Question");
    EXPECT_EQ(texts.label, "In order to patch this program, it is important that one or more of "
                           "your open programs be closed.\r\n\r\nm84\r\n\r\nm85");
    EXPECT_EQ(texts.yes, "m18");
    // The wide layout is requested.
    EXPECT_TRUE(texts.wide);
    EXPECT_NE(InstallQuestionOnLoad(100, false, Message).label.find("upgrade this program"),
              std::string::npos);
    texts = InstallQuestionOnLoad(300, false, Message);
    EXPECT_EQ(texts.caption, "m22");
    EXPECT_EQ(texts.label, "m83\r\n\r\nm84\r\n\r\nm85");
}

} // namespace
} // namespace qvl
