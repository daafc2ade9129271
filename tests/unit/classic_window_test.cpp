/*
 * Tests the classic setup window in two parts. The first is the pure layout function, which turns
 * settings, run state, link scope, the previous install's name and numbered messages into control
 * positions, captions and flags. The second is the ClassicWindow presenter, driven through
 * recording ports and a fake install host, whose ordered call lists pin down the sequence of
 * notices, progress, disclaimer and program end. Unknown message numbers come back as "m" plus the
 * number, so an expected caption such as "m11" shows which message feeds a control. Disclaimer
 * placement, dialog texts, mnemonic marking and the folder list are checked as free functions.
 */
#include "fakes/memory_file_system.h"
#include "setup/ui/classic_window.h"
#include "setup/ui/disclaimer_source.h"
#include "setup/ui/folder_list.h"
#include "setup/ui/mnemonics.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace qvl {
namespace {

// Message N is "m<N>" unless a test gives it a text.
struct Messages {
    std::map<int, std::string> texts;
    MessageLookup Lookup() const {
        return [this](int n) {
            auto it = texts.find(n);
            return it != texts.end() ? it->second : "m" + std::to_string(n);
        };
    }
};

// Each test builds a fresh fixture, changes only the fields it cares about, and calls Layout.
// Layout always passes "Old App 1.0" and "C:\Old" as the previous install and NoLeadBytes.
struct LayoutFixture {
    SetupSettings settings;
    RunState run;
    Messages messages;
    std::string linkScope;
    ClassicLayout Layout() {
        return LayoutClassicWindow(
            {settings, run, linkScope, "Old App 1.0", "C:\\Old", messages.Lookup(), NoLeadBytes});
    }
};

// The expected fields follow the inputs. startMenuLeft and desktopLeft are compared only when that
// box is visible, and scopeTop only when a scope is given.
struct LayoutCase {
    const char* name;
    int16_t language;
    bool startMenuVisible;
    bool desktopVisible;
    const char* restoreCaption;
    const char* scope;
    // expected
    int formHeight;
    int restoreLeft, restoreTop, restoreWidth, restoreHeight;
    int programsLeft, startMenuLeft, desktopLeft, boxTop;
    int scopeTop;
};

TEST(ClassicLayout, PlacesButtonsBoxesAndScopeBoxPerLanguageAndOptions) {
    // Reading the rows against English defaults: language 200 is 260 twips shorter, with the
    // restore button and boxes 360 higher. A scope box adds 400 to the form height, and outside
    // English it sits 250 higher (5430 against 5680). With three boxes, the restore button goes to
    // top 0 and the desktop box moves to 6840. A long caption makes the button 612 tall with three
    // boxes, or 3372 wide with two. Language 400 makes it 472 tall.
    const LayoutCase cases[] = {
        // Programs and Desktop (the defaults): the second box follows the first.
        {"english defaults", 100, false, true, "Restore Defaults", "", 6195, 6940, 4320, 2400, 372,
         120, 3480, 3460, 4380, 0},
        {"one box moves left", 100, false, false, "Restore Defaults", "", 6195, 6940, 4320, 2400,
         372, 120, 3480, 6840, 4380, 0},
        {"three boxes: restore defaults top right", 100, true, true, "Restore Defaults", "", 6195,
         6940, 0, 2400, 372, 120, 3480, 6840, 4380, 0},
        {"three boxes and a long caption", 100, true, true, "Restore the defaults now", "", 6195,
         6940, 0, 2400, 612, 120, 3480, 6840, 4380, 0},
        {"two boxes and a long caption: wider", 100, false, true, "Restore the defaults now", "",
         6195, 6940, 4320, 3372, 372, 120, 3480, 3460, 4380, 0},
        {"french moves up and is shorter", 200, false, true, "Restore Defaults", "", 5935, 6940,
         3960, 2400, 372, 120, 3480, 3460, 4020, 0},
        {"french three boxes: still at the very top", 200, true, true, "Restore Defaults", "", 5935,
         6940, 0, 2400, 372, 120, 3480, 6840, 4020, 0},
        {"all-users box grows the window", 100, false, true, "Restore Defaults", "ALL", 6595, 6940,
         4320, 2400, 372, 120, 3480, 3460, 4380, 5680},
        {"scope box outside English moves up 250", 300, false, true, "Restore Defaults", "USER",
         6335, 6940, 3960, 2400, 372, 120, 3480, 3460, 4020, 5430},
        {"german restore defaults is taller", 400, false, true, "Restore Defaults", "", 5935, 6940,
         3960, 2400, 472, 120, 3480, 3460, 4020, 0},
    };
    for (const LayoutCase& c : cases) {
        LayoutFixture f;
        f.run.languageBase = c.language;
        f.settings.startMenuCheckVisible = c.startMenuVisible;
        f.settings.desktopCheckVisible = c.desktopVisible;
        // Message 15 is the restore-defaults caption, so its length drives the width and height
        // cases.
        f.messages.texts[15] = c.restoreCaption;
        f.linkScope = c.scope;
        const ClassicLayout l = f.Layout();
        EXPECT_EQ(l.formHeight, c.formHeight) << c.name;
        EXPECT_EQ(l.restoreDefaults.rect.left, c.restoreLeft) << c.name;
        EXPECT_EQ(l.restoreDefaults.rect.top, c.restoreTop) << c.name;
        EXPECT_EQ(l.restoreDefaults.rect.width, c.restoreWidth) << c.name;
        EXPECT_EQ(l.restoreDefaults.rect.height, c.restoreHeight) << c.name;
        EXPECT_EQ(l.programs.rect.left, c.programsLeft) << c.name;
        if (c.startMenuVisible) {
            EXPECT_EQ(l.startMenu.rect.left, c.startMenuLeft) << c.name;
        }
        if (c.desktopVisible) {
            EXPECT_EQ(l.desktop.rect.left, c.desktopLeft) << c.name;
        }
        EXPECT_EQ(l.programs.rect.top, c.boxTop) << c.name;
        const std::string scope = c.scope;
        // "ALL" shows only the all-users box, "USER" only the current-user box, and an empty scope
        // neither. The shown box must also start checked.
        EXPECT_EQ(l.allUsers.visible, scope == "ALL") << c.name;
        EXPECT_EQ(l.currentUser.visible, scope == "USER") << c.name;
        if (!scope.empty()) {
            const ControlView& box = scope == "ALL" ? l.allUsers : l.currentUser;
            EXPECT_TRUE(box.checked) << c.name;
            EXPECT_EQ(box.rect.top, c.scopeTop) << c.name;
        }
        // The programs box always counts, and each visible optional box adds one: true converts to
        // 1.
        const int boxes = 1 + c.startMenuVisible + c.desktopVisible;
        EXPECT_EQ(l.numTotalCheckBoxes, boxes) << c.name;
    }
}

TEST(ClassicLayout, OtherLanguagesShortenTheInstructionsAndMoveEveryControlOfTheFrameUp) {
    LayoutFixture english;
    LayoutFixture dutch;
    dutch.run.languageBase = 600;
    const ClassicLayout e = english.Layout();
    const ClassicLayout d = dutch.Layout();
    // Language 600 keeps the instructions' top but cuts 360 from their height. Each frame control
    // listed below moves up by the same 360.
    EXPECT_EQ(d.instructions.rect.height, e.instructions.rect.height - 360);
    EXPECT_EQ(d.instructions.rect.top, e.instructions.rect.top);
    EXPECT_EQ(d.programTitle.rect.top, e.programTitle.rect.top);
    // The pointer-to-member loop applies one check to every control of the frame.
    for (auto member : {&ClassicLayout::frame, &ClassicLayout::driveLabel, &ClassicLayout::drive,
                        &ClassicLayout::folders, &ClassicLayout::text1, &ClassicLayout::installNow,
                        &ClassicLayout::cancel})
        EXPECT_EQ((d.*member).rect.top, (e.*member).rect.top - 360);
}

TEST(ClassicLayout, CaptionsComeFromTheMessagesAndTheProductName) {
    LayoutFixture f;
    f.settings.name = "Acme Notes";
    // The version is stored with its leading space, so plain concatenation gives "Acme Notes 2.1
    // Setup Program".
    f.settings.version = " 2.1";
    f.messages.texts = {{2, "Setup Program"}, {3, "Setup"}, {10, "Install Now!"}};
    ClassicLayout l = f.Layout();
    EXPECT_EQ(l.caption, "Acme Notes 2.1 Setup Program");
    EXPECT_EQ(l.programTitle.caption, "Acme Notes Setup");
    // For language 100 the instructions are a built-in English sentence around the name, not
    // message 4.
    EXPECT_EQ(l.instructions.caption,
              "Select the folder in which you wish to install Acme Notes.  When you are ready, "
              "click the 'Install Now' button and Acme Notes will be installed.");
    EXPECT_EQ(l.installNow.caption, "Install Now!");
    EXPECT_EQ(l.cancel.caption, "m11");
    EXPECT_EQ(l.allUsers.caption, "m82");
    EXPECT_EQ(l.currentUser.caption, "m81");
    EXPECT_FALSE(l.adaptLanguageFonts);

    // Language 1200 switches to message 4 for the instructions, puts "Setup" before the name in
    // the title, and asks for language fonts.
    f.run.languageBase = 1200;
    l = f.Layout();
    EXPECT_EQ(l.programTitle.caption, "Setup Acme Notes");
    EXPECT_EQ(l.instructions.caption, "m4");
    EXPECT_TRUE(l.adaptLanguageFonts);
}

TEST(ClassicLayout, LongLinkCaptionsMakeAllThreeBoxesTaller) {
    const std::pair<int, const char*> cases[] = {
        {12, "Put into the Programs folder"}, // over 22
        {13, "A link on the Start Menu"},     // over 19
        {14, "Link on the Desktop"},          // over 15
    };
    LayoutFixture plain;
    plain.messages.texts = {
        {12, "Put in Programs folder"}, {13, "Link on Start Menu"}, {14, "Link on Desktop"}};
    // With short captions the boxes keep the 252 height, the base for the comparison below.
    EXPECT_EQ(plain.Layout().programs.rect.height, 252);
    // Any one caption past its length makes all three boxes 492 tall, not just the box it labels.
    for (auto [number, caption] : cases) {
        LayoutFixture f;
        f.messages.texts[number] = caption;
        const ClassicLayout l = f.Layout();
        EXPECT_EQ(l.programs.rect.height, 492) << caption;
        EXPECT_EQ(l.startMenu.rect.height, 492) << caption;
        EXPECT_EQ(l.desktop.rect.height, 492) << caption;
    }
}

TEST(ClassicLayout, UpgradeFolderModes) {
    LayoutFixture f;
    // The upgrade folder modes apply only when the install type is a patch; the last block turns
    // that off.
    f.run.installType = kTypePatch;
    f.messages.texts = {{48, "This wizard found"},
                        {49, "on your computer. It will be upgraded and located in:"},
                        {50, "It will be upgraded."}};
    // Modes 1 and 2 share the caption built from messages 48 and 49 around the previous install's
    // name. Mode 1 leaves the drive list usable and the folder text unlocked.
    f.settings.upgradeFolderMode = 1;
    ClassicLayout l = f.Layout();
    EXPECT_EQ(
        l.instructions.caption,
        "This wizard found Old App 1.0 on your computer. It will be upgraded and located in:");
    EXPECT_TRUE(l.drive.enabled);
    EXPECT_FALSE(l.text1Locked);

    f.settings.upgradeFolderMode = 2;
    l = f.Layout();
    EXPECT_EQ(
        l.instructions.caption,
        "This wizard found Old App 1.0 on your computer. It will be upgraded and located in:");
    // Mode 2 disables the drive and folder lists and locks the folder text, but still shows
    // restore defaults.
    EXPECT_FALSE(l.drive.enabled);
    EXPECT_FALSE(l.folders.enabled);
    EXPECT_TRUE(l.text1Locked);
    EXPECT_FALSE(l.hideRestoreDefaults);

    f.settings.upgradeFolderMode = 3;
    l = f.Layout();
    // Mode 3 uses a fixed sentence, shows the previous folder and hides restore defaults.
    EXPECT_EQ(l.instructions.caption, "This wizard found Old App 1.0 on your computer in the "
                                      "following folder. It will be upgraded.");
    EXPECT_TRUE(l.text1Locked);
    EXPECT_TRUE(l.showPreviousFolder);
    EXPECT_TRUE(l.hideRestoreDefaults);

    // upgradeFolderMode is still 3 here; language 200 gets the shorter sentence.
    f.run.languageBase = 200;
    EXPECT_EQ(f.Layout().instructions.caption,
              "This wizard found Old App 1.0. It will be upgraded.");

    // Not an upgrade: the mode means nothing.
    f.run.installType = kTypeApplication;
    l = f.Layout();
    EXPECT_EQ(l.instructions.caption, "m4");
    EXPECT_FALSE(l.text1Locked);
}

// Records what the presenter asks the window to do.
struct RecordingPorts : ClassicWindowPorts {
    // Notices keep their text here and the whole Report in reports. calls holds every other
    // request in order, so tests can compare whole sequences.
    std::vector<std::string> notices, informations, calls;
    std::vector<Report> reports;
    bool acceptDisclaimer = true, createFolder = true;
    std::optional<DisclaimerView> disclaimer;
    // The clock starts at 100 seconds, and Wait only adds up milliseconds, so minimum display
    // times are checked without sleeping.
    double now = 100.0;
    int waited = 0;

    void ShowNotice(const Report& r) override {
        reports.push_back(r);
        notices.push_back(r.text);
    }
    void ShowInformation(const std::string& t) override { informations.push_back(t); }
    bool ShowDisclaimer(const DisclaimerView& v) override {
        disclaimer = v;
        calls.push_back("disclaimer");
        return acceptDisclaimer;
    }
    bool AskCreateFolder(const CreateFolderView&) override {
        calls.push_back("ask");
        return createFolder;
    }
    void ShowProgress(const InstallMessageView&) override { calls.push_back("progress"); }
    void CloseProgress() override { calls.push_back("close progress"); }
    void PumpEvents() override {}
    void Wait(int ms) override { waited += ms; }
    double SecondsNow() override { return now; }
    void CheckAlreadyInstalled() override { calls.push_back("already installed"); }
    void ForceRestorePoint() override { calls.push_back("restore point"); }
    void RemoveLog() override { calls.push_back("remove log"); }
    void EndProgram() override { calls.push_back("end"); }
    void Installed() override { calls.push_back("installed"); }
};

// Install records the request and, when askFolder is set, asks the view first, returning Stay on a
// refusal before InstallStarting. Otherwise it advances the recording ports' clock by duration to
// stand for the install's length. ports must be set before Install runs, which WindowFixture's
// constructor does.
struct FakeHost : InstallHost {
    InstallRequestEnd end = InstallRequestEnd::Installed;
    double duration = 0.5;
    RecordingPorts* ports = nullptr;
    std::optional<InstallRequest> request;
    bool askFolder = false;
    InstallRequestEnd Install(const InstallRequest& r, InstallRequestView& view) override {
        request = r;
        if (askFolder && !view.AskCreateFolder(r.folderText)) return InstallRequestEnd::Stay;
        view.InstallStarting();
        // No cancel may be pending once the install starts in these tests.
        EXPECT_FALSE(view.CancelRequested());
        ports->now += duration;
        return end;
    }
};

struct WindowFixture {
    SetupSettings settings;
    RunState run;
    InstallMembers install;
    ItemLists items;
    PreviousInstall previous;
    Messages messages;
    // A memory file system with only drive C: at first. C:\SETUP is added below so that disclaimer
    // files named relative to the current folder can be found there.
    fakes::MemoryFileSystem files{{"C:"}};
    RecordingPorts ports;
    FakeHost host;
    WindowFixture() {
        host.ports = &ports;
        install.initText1 = "C:\\Program Files\\Acme";
        install.initCurrentDir = "C:\\SETUP";
        files.AddFolder("C:\\SETUP");
        settings.name = "Acme";
        // The animation stays on, so the minimum display time applies unless a test turns it off.
        run.skipAnimation = false;
    }
    // Builds a new window over the fixture's members each time. Tests that change f.install after
    // building it expect the window to see the change.
    ClassicWindow Window() {
        return ClassicWindow({settings, run, install, items, previous, "", messages.Lookup(),
                              NoLeadBytes, files, host},
                             ports);
    }
    ClassicChoice Choice() const { return {"C:\\Apps\\Acme", {}, true, true}; }
};

TEST(ClassicWindowText1, ChangesAwayFromTheInitialFolderShowTheNoticesAndRestoreDefaults) {
    struct Case {
        const char* name;
        const char* text;
        const char* folderMessage;
        int16_t scope;
        bool mode3;
        bool showRestore;
        std::vector<std::string> notices;
    };
    // The restore button shows whenever the text differs from the initial folder, even by letter
    // case. The folder message is shown unless it is blank or spaces only. Scope 2 adds the
    // non-administrator notice after it. Upgrade mode 3 ignores all changes.
    const Case cases[] = {
        {"same text", "C:\\Program Files\\Acme", "Pick well", 2, false, false, {}},
        {"different, no message", "C:\\Program Files\\Acm", "", 1, false, true, {}},
        {"blank message is not shown", "C:\\X", "   ", 1, false, true, {}},
        {"message", "C:\\X", "Pick well", 1, false, true, {"Pick well"}},
        {"message and non-administrator",
         "C:\\X",
         "Pick well",
         2,
         false,
         true,
         {"Pick well", kNotAdministratorFolderText}},
        {"case counts as a change",
         "c:\\program files\\acme",
         "",
         2,
         false,
         true,
         {kNotAdministratorFolderText}},
        {"upgrade mode 3 ignores changes", "C:\\X", "Pick well", 2, true, false, {}},
    };
    for (const Case& c : cases) {
        WindowFixture f;
        f.settings.msgOnFolderChange = c.folderMessage;
        f.run.installScope = c.scope;
        if (c.mode3) {
            f.run.installType = kTypePatch;
            f.settings.upgradeFolderMode = 3;
        }
        ClassicWindow window = f.Window();
        EXPECT_EQ(window.Text1Changed(c.text), c.showRestore) << c.name;
        EXPECT_EQ(f.ports.notices, c.notices) << c.name;
    }
    // With no initial folder text, a change neither shows restore defaults nor raises the folder
    // message.
    WindowFixture noInitial;
    noInitial.install.initText1.clear();
    noInitial.settings.msgOnFolderChange = "Pick well";
    EXPECT_FALSE(noInitial.Window().Text1Changed("C:\\X"));
    EXPECT_TRUE(noInitial.ports.notices.empty());
}

TEST(ClassicWindowButtons, CancelAndRestoreDefaultsAreIgnoredWhileInstalling) {
    WindowFixture f;
    ClassicWindow window = f.Window();
    // While an install runs, Cancel does nothing and RestoreDefaults returns false. Once it ends,
    // RestoreDefaults returns true and Cancel removes the log and then ends the program.
    f.install.doingTheInstall = true;
    window.Cancel();
    EXPECT_FALSE(window.RestoreDefaults());
    EXPECT_TRUE(f.ports.calls.empty());
    f.install.doingTheInstall = false;
    EXPECT_TRUE(window.RestoreDefaults());
    window.Cancel();
    EXPECT_EQ(f.ports.calls, (std::vector<std::string>{"remove log", "end"}));
}

TEST(ClassicWindowButtons, KeyboardSwitchesAndAbout) {
    WindowFixture f;
    f.install.qvlVersion = "1.0";
    f.messages.texts[69] = "Setup program version";
    ClassicWindow window = f.Window();
    // Alt+F12 keeps the log file and says so, naming the log after settings.name. Alt+F11 forces a
    // restore point and reports it. The two information texts arrive in that order.
    window.AltF12();
    EXPECT_TRUE(f.settings.keepLogFile);
    window.AltF11();
    EXPECT_EQ(f.ports.calls, std::vector<std::string>{"restore point"});
    ASSERT_EQ(f.ports.informations.size(), 2u);
    EXPECT_NE(f.ports.informations[0].find("named Install Log-Acme.txt."), std::string::npos);
    EXPECT_EQ(f.ports.informations[1], "A system restore point will be created.");
    window.About();
    // About shows message 69, a space, the version and two CR LF pairs.
    EXPECT_EQ(f.ports.notices, std::vector<std::string>{"Setup program version 1.0\r\n\r\n"});
}

TEST(ClassicInstallNow, HandsTheChoiceToTheHostAndFinishesAfterTheMinimumDisplayTime) {
    WindowFixture f;
    f.host.duration = 1.0; // under 1.5 seconds: 4 seconds on screen
    ClassicWindow window = f.Window();
    ClassicChoice choice = f.Choice();
    choice.boxes.desktop = false;
    choice.allUsersChecked = false;
    EXPECT_EQ(window.InstallNow(choice), InstallNowEnd::Installed);
    ASSERT_TRUE(f.host.request);
    EXPECT_EQ(f.host.request->folderText, "C:\\Apps\\Acme");
    EXPECT_FALSE(f.host.request->boxes.desktop);
    EXPECT_FALSE(f.host.request->allUsersChecked);
    // The install took 1.0 s on the fake clock, below 1.5 s, so the window waits 4000 ms before
    // closing the progress window.
    EXPECT_EQ(f.ports.waited, 4000);
    // The order checked here is already-installed check, progress, close, installed, then end.
    EXPECT_EQ(f.ports.calls, (std::vector<std::string>{"already installed", "progress",
                                                       "close progress", "installed", "end"}));
}

TEST(ClassicInstallNow, MinimumDisplayTime) {
    // The pinned points: 1.0 s gives 4000 ms, 1.5 s and 2.9 s give 3000 ms, 3.0 s gives 0. A true
    // second argument gives 0 even at 0.1 s.
    EXPECT_EQ(MinimumDisplayWaitMs(1.0, false), 4000);
    EXPECT_EQ(MinimumDisplayWaitMs(1.5, false), 3000);
    EXPECT_EQ(MinimumDisplayWaitMs(2.9, false), 3000);
    EXPECT_EQ(MinimumDisplayWaitMs(3.0, false), 0);
    EXPECT_EQ(MinimumDisplayWaitMs(0.1, true), 0);
}

TEST(ClassicInstallNow, RefusalsAndStartOverReturnToTheWindowAndAllowAnotherClick) {
    for (auto end : {InstallRequestEnd::Stay, InstallRequestEnd::StartOver}) {
        WindowFixture f;
        f.host.end = end;
        ClassicWindow window = f.Window();
        const InstallNowEnd got = window.InstallNow(f.Choice());
        // Stay and StartOver from the host map to the same window ends. The progress window still
        // closes, and doingTheInstall is cleared so that another click can start again.
        EXPECT_EQ(got,
                  end == InstallRequestEnd::Stay ? InstallNowEnd::Stay : InstallNowEnd::StartOver);
        EXPECT_FALSE(f.install.doingTheInstall);
        EXPECT_EQ(f.ports.calls,
                  (std::vector<std::string>{"already installed", "progress", "close progress"}));
    }
    // No to Create Folder: the progress window never showed.
    WindowFixture f;
    f.host.askFolder = true;
    f.ports.createFolder = false;
    ClassicWindow window = f.Window();
    EXPECT_EQ(window.InstallNow(f.Choice()), InstallNowEnd::Stay);
    // FakeHost returns before InstallStarting on a refused folder, so no progress call appears.
    EXPECT_EQ(f.ports.calls, (std::vector<std::string>{"already installed", "ask"}));
    EXPECT_FALSE(f.install.doingTheInstall);
}

TEST(ClassicInstallNow, IgnoredWhileAnInstallRuns) {
    WindowFixture f;
    f.install.doingTheInstall = true;
    // While an install is already running, the click returns Ignored without calling the host or
    // any port.
    EXPECT_EQ(f.Window().InstallNow(f.Choice()), InstallNowEnd::Ignored);
    EXPECT_FALSE(f.host.request);
    EXPECT_TRUE(f.ports.calls.empty());
}

TEST(ClassicInstallNow, VerySilentShowsNoWindowAndWaitsNot) {
    WindowFixture f;
    f.run.silentLevel = SilentLevel::VerySilent;
    f.items.disclaimer.disclaimerText = "Terms\r\n";
    // Very silent skips the disclaimer, even though text is present, as well as progress and the
    // minimum wait.
    EXPECT_EQ(f.Window().InstallNow(f.Choice()), InstallNowEnd::Installed);
    EXPECT_EQ(f.ports.waited, 0);
    EXPECT_EQ(f.ports.calls, (std::vector<std::string>{"already installed", "installed", "end"}));
}

TEST(ClassicInstallNow, AnimationOffMeansNoMinimumTime) {
    WindowFixture f;
    f.run.skipAnimation = true;
    EXPECT_EQ(f.Window().InstallNow(f.Choice()), InstallNowEnd::Installed);
    EXPECT_EQ(f.ports.waited, 0);
}

TEST(ClassicInstallNow, Disclaimer) {
    {
        // Inline text, accepted: shown in the label, then the install.
        WindowFixture f;
        f.items.disclaimer.disclaimerText = "Be nice\r\n";
        // Short inline text with type -1 goes into the label, matching the placement table below.
        f.settings.disclaimerType = -1;
        EXPECT_EQ(f.Window().InstallNow(f.Choice()), InstallNowEnd::Installed);
        ASSERT_TRUE(f.ports.disclaimer);
        EXPECT_EQ(f.ports.disclaimer->text, "Be nice\r\n");
        EXPECT_EQ(f.ports.disclaimer->place, DisclaimerPlace::Label);
    }
    {
        // A file, refused: the log goes and the program ends before any install.
        WindowFixture f;
        f.items.disclaimer.disclaimerFiles[kDisclaimerDefaultSlot] = "eula.txt";
        // The test expects the shown text without the file's first two bytes.
        f.files.AddFile("C:\\SETUP\\eula.txt", "\xFF\xFELicence");
        f.ports.acceptDisclaimer = false;
        f.settings.disclaimerType = 0;
        EXPECT_EQ(f.Window().InstallNow(f.Choice()), InstallNowEnd::Ended);
        ASSERT_TRUE(f.ports.disclaimer);
        EXPECT_EQ(f.ports.disclaimer->text, "Licence");
        EXPECT_FALSE(f.host.request);
        // Refusing the disclaimer removes the log and ends the program before the host is asked to
        // install.
        EXPECT_EQ(f.ports.calls, (std::vector<std::string>{"already installed", "disclaimer",
                                                           "remove log", "end"}));
    }
    for (SilentLevel level : {SilentLevel::Interactive, SilentLevel::VerySilent}) {
        // A named file that is missing ends the program, silently with its return line.
        WindowFixture f;
        f.run.silentLevel = level;
        f.items.disclaimer.disclaimerFiles[kDisclaimerDefaultSlot] = "gone.txt";
        EXPECT_EQ(f.Window().InstallNow(f.Choice()), InstallNowEnd::Ended);
        // A missing disclaimer file raises exactly one report. Its text and its silent return text
        // are both kDisclaimerFileMissingText, and both levels end the program without an install.
        ASSERT_EQ(f.ports.reports.size(), 1u);
        EXPECT_EQ(f.ports.reports[0].text, kDisclaimerFileMissingText);
        EXPECT_EQ(f.ports.reports[0].silentReturnText, kDisclaimerFileMissingText);
        EXPECT_FALSE(f.host.request);
    }
    {
        // Silent: the disclaimer counts as accepted.
        WindowFixture f;
        f.run.silentLevel = SilentLevel::Silent;
        f.items.disclaimer.disclaimerText = "Be nice\r\n";
        EXPECT_EQ(f.Window().InstallNow(f.Choice()), InstallNowEnd::Installed);
        // At the silent level the disclaimer counts as accepted, and no disclaimer view is ever
        // shown.
        EXPECT_FALSE(f.ports.disclaimer);
    }
}

TEST(DisclaimerPlacement, LabelOrTextBoxByLengthSourceAndType) {
    struct Case {
        size_t length;
        bool fromFile;
        int16_t type;
        DisclaimerPlace place;
    };
    using P = DisclaimerPlace;
    // From a file, type 0 uses the label up to 525 characters and the text box from 526, and every
    // other type uses the text box. Inline, type 0 stays in the label even at 526, type 1 always
    // uses the text box, and types -1 and 2 use the label at 525. Type -1 switches to the text box
    // at 526.
    const Case cases[] = {
        {525, true, 0, P::Label},    {526, true, 0, P::TextBox},   {525, true, 1, P::TextBox},
        {10, true, -1, P::TextBox},  {10, true, 2, P::TextBox},    {525, false, 0, P::Label},
        {525, false, 1, P::TextBox}, {525, false, -1, P::Label},   {525, false, 2, P::Label},
        {526, false, 0, P::Label},   {526, false, -1, P::TextBox}, {526, false, 1, P::TextBox},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlaceDisclaimer(c.length, c.fromFile, c.type), c.place)
            << c.length << (c.fromFile ? " file " : " inline ") << c.type;
}

TEST(DisclaimerPlacement, CountsCharactersNotBytes) {
    SetupSettings settings;
    settings.disclaimerType = 0;
    // Bytes 0x81 to 0x9F count as lead bytes here, so each of them takes the next byte as its
    // trail.
    auto lead = [](unsigned char b) { return b >= 0x81 && b <= 0x9F; };
    const std::string doubleByte(2 * 300, '\x82'); // 300 characters, 600 bytes
    const DisclaimerView v =
        PresentDisclaimer(settings, 800, doubleByte, true, Messages{}.Lookup(), lead);
    // 600 bytes make 300 characters, under the 526 at which a type-0 file disclaimer leaves the
    // label.
    EXPECT_EQ(v.place, DisclaimerPlace::Label);
}

TEST(DialogTexts, DisclaimerInstallMessageAndCreateFolder) {
    SetupSettings settings;
    settings.name = "Acme Notes Professional"; // 23 characters
    settings.version = " 3";
    Messages m;
    m.texts = {{20, "Installing"}, {21, ".  Please wait..."}, {25, "Information"}, {29, "Install"}};
    DisclaimerView d = PresentDisclaimer(settings, 100, "x", false, m.Lookup(), NoLeadBytes);
    EXPECT_EQ(d.caption, "Acme Notes Professional 3 Information");
    EXPECT_EQ(d.title, d.caption);
    EXPECT_EQ(d.titlePoints, 18);
    EXPECT_EQ(d.installPoints, 14);
    EXPECT_EQ(d.install, "Install Acme Notes Professional");
    d = PresentDisclaimer(settings, 800, "x", false, m.Lookup(), NoLeadBytes);
    EXPECT_NE(d.installPoints, 14);
    EXPECT_TRUE(d.adaptLanguageFonts);

    const InstallMessageView plain = PresentInstallMessage(settings, 100, true, m.Lookup());
    EXPECT_EQ(plain.caption, "Installing Acme Notes Professional");
    EXPECT_EQ(plain.text, "Installing Acme Notes Professional.  Please wait...");
    // A true third argument turns the animation off; false turns it on.
    EXPECT_EQ(plain.formHeight, 1575);
    EXPECT_FALSE(plain.animation);
    EXPECT_TRUE(PresentInstallMessage(settings, 100, false, m.Lookup()).animation);

    const CreateFolderView cf = PresentCreateFolder(m.Lookup());
    // Each create-folder text comes straight from messages 16 to 19, which are unset here and so
    // read as "m" plus the number.
    EXPECT_EQ(cf.caption, "m16");
    EXPECT_EQ(cf.question, "m17");
    EXPECT_EQ(cf.yes, "m18");
    EXPECT_EQ(cf.no, "m19");
}

} // namespace
} // namespace qvl

namespace qvl {
namespace {

TEST(Mnemonics, FirstFreeLetterPerCaptionAndAmpersandsKept) {
    const std::vector<std::string> marked = WithMnemonics(
        {"Install Now!", "Cancel", "Link on Start Menu", "Link on Desktop", "R&D", "!!"},
        NoLeadBytes);
    // Letters are taken without regard to case: "Link on Desktop" cannot use L (Link) or i
    // (Install), so it gets n. A literal & is doubled ("R&D" becomes "&R&&D"), and a caption with
    // no letters stays unchanged.
    EXPECT_EQ(marked, (std::vector<std::string>{"&Install Now!", "&Cancel", "&Link on Start Menu",
                                                "Li&nk on Desktop", "&R&&D", "!!"}));
    auto lead = [](unsigned char b) { return b >= 0x81 && b <= 0x9F; };
    // The trail byte 'A' of a double-byte character is no key.
    EXPECT_EQ(WithMnemonics({"\x82"
                             "AB"},
                            lead),
              std::vector<std::string>{"\x82"
                                       "A&B"});
}

TEST(FolderList, PathFromTheRootThenTheFoldersInsideSorted) {
    fakes::MemoryFileSystem files{{"C:"}};
    files.AddFolder("C:\\Program Files\\Acme\\bin");
    files.AddFolder("C:\\Program Files\\Acme\\Data");
    files.AddFile("C:\\Program Files\\Acme\\readme.txt");
    // The path names a folder missing from the fake file system. The expected list runs from the
    // root down through its ancestors, with the choice at index 2 (Acme), then that folder's
    // subfolders.
    FolderListing l = ListFolders("C:\\Program Files\\Acme\\New", files);
    ASSERT_EQ(l.lines.size(), 5u);
    EXPECT_EQ(l.lines[0].path, "C:\\");
    EXPECT_EQ(l.lines[1].path, "C:\\Program Files");
    EXPECT_EQ(l.lines[2].path, "C:\\Program Files\\Acme");
    EXPECT_EQ(l.chosen, 2);
    // readme.txt is left out, so only folders are listed. "bin" before "Data" shows the sort
    // ignores case, since a byte order would put "Data" first.
    EXPECT_EQ(l.lines[3].text, "bin");
    EXPECT_EQ(l.lines[4].path, "C:\\Program Files\\Acme\\Data");
    EXPECT_EQ(l.lines[4].depth, 3);
    // The drive letter comes back upper-case with a backslash, and a UNC path has no drive root.
    EXPECT_EQ(DriveRootOf("c:\\x"), "C:\\");
    EXPECT_EQ(DriveRootOf("\\\\server\\x"), "");
    EXPECT_TRUE(DriveReadable("C:\\", files));
}

} // namespace
} // namespace qvl
