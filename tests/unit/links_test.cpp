// The links step: where each link goes, what blocks it, what is written and what is listed
// for the uninstaller.

#include <gtest/gtest.h>

#include "fakes/fake_shell_folders.h"
#include "fakes/fake_shell_links.h"
#include "fakes/memory_file_system.h"
#include "fakes/recording_step_log.h"
#include "setup/steps/link_scope.h"
#include "setup/steps/links.h"
#include "setup/steps/links_shell_link.h"

#include <algorithm>

namespace qvl {
namespace {

// Drives the link step through in-memory fakes of the file system, shell folders and shell-link
// writer, then checks where each link lands, what stops it, what each link file holds, what is
// logged and which paths go onto the uninstall list. The LinksTest fixture wires one
// LinkStepContext to those fakes, and Run hands a LinkList to CreateLinks, so each test changes
// settings, run state or context fields first and inspects the fakes afterwards. Standalone tests
// cover CreateShellLink, AddPatchUninstallLink and the scope functions DetectLinkScope and
// ConvertLinkScope.
const std::string kUserDesktop = "C:\\Users\\me\\Desktop";
const std::string kCommonDesktop = "C:\\Users\\Public\\Desktop";
const std::string kUserPrograms = "C:\\Users\\me\\Start Menu\\Programs";
const std::string kCommonPrograms = "C:\\ProgramData\\Start Menu\\Programs";

// Non-web targets get themselves as icon file at index 0, while targets IsWebLinkTarget accepts
// keep empty icon fields, so a web shortcut carries no icon lines unless a test sets them.
LinkItem Link(std::string target, std::string location, std::string name = "App") {
    LinkItem item;
    item.target = std::move(target);
    item.location = std::move(location);
    item.name = std::move(name);
    if (!IsWebLinkTarget(item.target)) {
        item.iconFile = item.target;
        item.iconIndex = "0";
    }
    return item;
}

class LinksTest : public ::testing::Test {
  protected:
    // Every folder id the step may ask for gets a fixed path, but only the desktops, the Programs
    // folders and the Windows folder are created here, so a folder a link needs below them must be
    // made by the step and then appears in createdFolders.
    LinksTest() {
        shell.Set(0x00, kUserDesktop);
        shell.Set(0x19, kCommonDesktop);
        shell.Set(0x0B, "C:\\Users\\me\\Start Menu");
        shell.Set(0x16, "C:\\ProgramData\\Start Menu");
        shell.Set(0x02, kUserPrograms);
        shell.Set(0x17, kCommonPrograms);
        shell.Set(0x07, kUserPrograms + "\\Startup");
        shell.Set(0x18, kCommonPrograms + "\\Startup");
        for (const std::string& folder : {kUserDesktop, kCommonDesktop, kUserPrograms,
                                          kCommonPrograms, std::string("C:\\Windows")})
            files.AddFolder(folder);
        files.AddFile("C:\\App\\app.exe");
        settings.name = "Tool";
        // The version keeps its leading blank because the default program folder is the name and
        // version joined, giving "Tool 2.1".
        settings.version = " 2.1";
        // Last fallback for common folders: CommonFoldersFallBackToTheUsersThenToTheWindowsFolder
        // expects links under this folder plus "\Start Menu\Programs\...".
        run.windowsFolder = "C:\\Windows";
    }

    // Each item must append; a refused append marks the test failed but the step still runs on
    // whatever was appended.
    LinksOutcome Run(std::vector<LinkItem> items) {
        LinkList list;
        for (LinkItem& item : items)
            EXPECT_TRUE(list.Append(std::move(item)));
        return CreateLinks(context, list);
    }
    bool Listed(const std::string& path) const {
        const auto& all = uninstallFiles.All();
        return std::find(all.begin(), all.end(), path) != all.end();
    }
    // Matches a whole log line exactly, not a substring.
    bool Logged(const std::string& line) const {
        return std::find(log.lines.begin(), log.lines.end(), line) != log.lines.end();
    }

    fakes::MemoryFileSystem files;
    fakes::FakeShellFolders shell;
    fakes::FakeShellLinks links{files};
    CreatedFolderList createdFolders;
    FolderMaker folders{files, createdFolders};
    fakes::RecordingStepLog log;
    SetupSettings settings;
    RunState run;
    UninstallFileList uninstallFiles;
    // Counts calls to the callback given last in the context; LocationDecidesTheFolder expects one
    // call per single-link run.
    int pumped = 0;
    // UninstallProgramLink clears the uninstaller name and
    // PatchUninstallLinkGoesUnderTheUpdatedProgram sets foundProgramName, while the uninstaller
    // path and data file are what the <UninstallProgram> keyword turns into.
    LinkStepContext context{files,
                            shell,
                            links,
                            folders,
                            log,
                            settings,
                            run,
                            {},
                            "Uninstall-Tool.exe",
                            "C:\\App\\Uninstall-Tool.exe",
                            "C:\\App\\QVLun.dat",
                            "",
                            uninstallFiles,
                            [this] { ++pumped; }};
};

// Location keywords match in any case and lose a trailing backslash; a bare Programs keyword uses
// the default folder "Tool 2.1" while a subfolder replaces it, desktop, Start Menu and Startup
// keywords put the link straight into their folder, and a plain path is used as given.
TEST_F(LinksTest, LocationDecidesTheFolder) {
    struct Case {
        const char* location;
        std::string linkPath;
    } cases[] = {
        {"PROGRAMSUSER", kUserPrograms + "\\Tool 2.1\\App.lnk"},
        {"ProgramsUser\\Tools", kUserPrograms + "\\Tools\\App.lnk"},
        {"PROGRAMSUSER\\", kUserPrograms + "\\Tool 2.1\\App.lnk"},
        {"PROGRAMSALL\\Tools\\", kCommonPrograms + "\\Tools\\App.lnk"},
        {"DESKTOPUSER", kUserDesktop + "\\App.lnk"},
        {"DesktopALL\\Sub\\", kCommonDesktop + "\\Sub\\App.lnk"},
        {"STARTMENUUSER", "C:\\Users\\me\\Start Menu\\App.lnk"},
        {"STARTUPALL", kCommonPrograms + "\\Startup\\App.lnk"},
        {"C:\\Custom\\Place\\", "C:\\Custom\\Place\\App.lnk"},
    };
    // The uninstall list is cleared so each case must list exactly its own link, and the link is
    // deleted afterwards because two cases resolve to the same path and the second would otherwise
    // be refused as an existing link.
    for (const Case& c : cases) {
        uninstallFiles.Clear();
        EXPECT_EQ(Run({Link("C:\\App\\app.exe", c.location)}).noticeMessage, 0) << c.location;
        EXPECT_TRUE(files.IsFile(c.linkPath)) << c.location;
        EXPECT_EQ(uninstallFiles.All(), std::vector<std::string>{c.linkPath});
        files.Delete(c.linkPath);
    }
    // The folders the links needed were made and recorded, parents first.
    EXPECT_EQ(
        createdFolders.Entries(),
        (std::vector<std::string>{"C:\\Custom", "C:\\Custom\\Place", kCommonPrograms + "\\Startup",
                                  kCommonPrograms + "\\Tools", kUserPrograms + "\\Tool 2.1",
                                  kUserPrograms + "\\Tools", kCommonDesktop + "\\Sub"}));
    // The folder list above is expected in sorted path order, not the order the cases ran, and
    // each folder appears once even though two cases needed it.
    EXPECT_EQ(pumped, int(std::size(cases)));
}

// Removing the common Startup id sends STARTUPALL to the user's Startup folder; removing the
// user's id too gives C:\Windows + \Start Menu\Programs\Startup, so "Two" lands at
// C:\Windows\Start Menu\Programs\Startup\Two.lnk.
TEST_F(LinksTest, CommonFoldersFallBackToTheUsersThenToTheWindowsFolder) {
    shell.Remove(0x18);
    EXPECT_EQ(Run({Link("C:\\App\\app.exe", "STARTUPALL")}).noticeMessage, 0);
    EXPECT_TRUE(files.IsFile(kUserPrograms + "\\Startup\\App.lnk"));
    shell.Remove(0x07);
    EXPECT_EQ(Run({Link("C:\\App\\app.exe", "STARTUPALL", "Two")}).noticeMessage, 0);
    EXPECT_TRUE(files.IsFile("C:\\Windows\\Start Menu\\Programs\\Startup\\Two.lnk"));
}

// The string icon index "3" and show command "7" are saved as numbers, the working folder is the
// target's folder C:\App, and the description is the link name.
TEST_F(LinksTest, ShellLinkFields) {
    LinkItem item = Link("C:\\App\\app.exe", "DESKTOPUSER", "My App");
    item.arguments = "/x \"y z\"";
    item.iconFile = "C:\\App\\icons.dll";
    item.iconIndex = "3";
    item.showCommand = "7";
    Run({item});
    const LoadedShellLink saved = links.LoadShellLink(kUserDesktop + "\\My App.lnk");
    ASSERT_EQ(saved.error, 0u);
    EXPECT_EQ(saved.fields, (ShellLinkFields{"C:\\App\\app.exe", "C:\\App", "/x \"y z\"",
                                             "C:\\App\\icons.dll", 3, "My App", 7}));
}

// The description is the file name without its .lnk ending, and "App.LNK.lnk" also ends as "App";
// with no working folder given it is the target cut at its last backslash, so "C:\x.exe" gives
// "C:" and a target with no backslash is kept whole.
TEST_F(LinksTest, ShellLinkDescriptionAndWorkingFolder) {
    struct Case {
        const char* link;
        const char* target;
        const char* workDir;
        const char* description;
        const char* expectedWorkDir;
    } cases[] = {
        {"C:\\L\\App.lnk", "C:\\App\\app.exe", "", "App", "C:\\App"},
        {"C:\\L\\App.LNK.lnk", "C:\\App\\app.exe", "", "App", "C:\\App"},
        {"C:\\L\\Tool.lnk", "C:\\Tool\\Tool", "", "Tool", "C:\\Tool"}, // not cut at "C:\"
        {"C:\\L\\Root.lnk", "C:\\x.exe", "", "Root", "C:"},
        {"C:\\L\\Bare.lnk", "x.exe", "", "Bare", "x.exe"},
        {"C:\\L\\Given.lnk", "C:\\App\\app.exe", "D:\\Work", "Given", "D:\\Work"},
    };
    files.AddFolder("C:\\L");
    for (const Case& c : cases) {
        ASSERT_TRUE(CreateShellLink(links, c.link, c.target, c.workDir, "", "", 0, 5)) << c.link;
        const ShellLinkFields& saved = links.Saved().at(c.link);
        EXPECT_EQ(saved.description, c.description) << c.link;
        EXPECT_EQ(saved.workingFolder, c.expectedWorkDir) << c.link;
    }
    // An empty link path or an empty target makes CreateShellLink return false.
    EXPECT_FALSE(CreateShellLink(links, "", "C:\\App\\app.exe", "", "", "", 0, 5));
    EXPECT_FALSE(CreateShellLink(links, "C:\\L\\Empty.lnk", "", "", "", "", 0, 5));
}

// The boxes are in desktop, Start Menu, Programs order, and a box blocks a link only when cleared
// while its setting makes it visible; Startup follows no box, and for a plain path the words
// Desktop, Start Menu\Programs or Start Menu pick the box, so "Start Menu\X" ignores a cleared
// Programs box.
TEST_F(LinksTest, CheckBoxesBlockOnlyWhenClearedAndShown) {
    struct Case {
        const char* location;
        LinkCheckBoxes boxes;
        bool desktopVisible, startMenuVisible, programsVisible;
        bool created;
    } cases[] = {
        {"DESKTOPALL", {false, true, true}, true, false, true, false},
        {"DESKTOPALL", {false, true, true}, false, false, true, true},
        {"DESKTOPUSER", {true, true, true}, true, true, true, true},
        {"STARTMENUUSER", {true, false, true}, true, true, true, false},
        {"STARTMENUUSER", {true, false, true}, true, false, true, true},
        {"PROGRAMSALL\\Sub", {true, true, false}, true, true, true, false},
        {"STARTUPUSER", {false, false, false}, true, true, true, true},
        // A folder path is judged by its words.
        {"C:\\Users\\me\\Start Menu\\Programs\\X", {true, true, false}, true, true, true, false},
        {"C:\\Users\\me\\Start Menu\\X", {true, false, true}, true, true, true, false},
        {"C:\\Users\\me\\Start Menu\\X", {true, true, false}, true, true, true, true},
        {"C:\\Users\\me\\Desktop\\X", {false, true, true}, true, true, true, false},
    };
    for (const Case& c : cases) {
        log.lines.clear();
        uninstallFiles.Clear();
        context.boxes = c.boxes;
        settings.desktopCheckVisible = c.desktopVisible;
        settings.startMenuCheckVisible = c.startMenuVisible;
        settings.programsCheckVisible = c.programsVisible;
        const LinksOutcome outcome = Run({Link("C:\\App\\app.exe", c.location)});
        // A blocked link is logged but leaves the notice at 0 and puts nothing on the uninstall
        // list.
        EXPECT_EQ(outcome.noticeMessage, 0) << c.location; // declining is no error
        EXPECT_EQ(uninstallFiles.Count(), c.created ? 1 : 0) << c.location;
        EXPECT_EQ(Logged("T - Link not created because the user chose not to allow links to this "
                         "location"),
                  !c.created)
            << c.location;
        // Created links are removed so a repeated location in the next case is not refused as an
        // existing link.
        for (const std::string& path : uninstallFiles.All())
            files.Delete(path);
    }
}

// Web targets become .url files of CRLF lines, with IconIndex then IconFile written only when an
// icon is set; no shell link is saved, and writing them turns forceShellUpdate back on after the
// test cleared it.
TEST_F(LinksTest, WebLinksAreInternetShortcuts) {
    LinkItem plain = Link("http://example.com/", "DESKTOPUSER", "Site");
    LinkItem withIcon = Link("www.example.com", "DESKTOPUSER", "Icon Site");
    withIcon.iconFile = "C:\\App\\app.exe";
    withIcon.iconIndex = "2";
    settings.forceShellUpdate = false;
    EXPECT_EQ(Run({plain, withIcon}).noticeMessage, 0);
    EXPECT_EQ(files.ContentOf(kUserDesktop + "\\Site.url"),
              "[InternetShortcut]\r\nURL=http://example.com/\r\n");
    EXPECT_EQ(files.ContentOf(kUserDesktop + "\\Icon Site.url"),
              "[InternetShortcut]\r\nURL=www.example.com\r\nIconIndex=2\r\nIconFile=C:\\App\\app."
              "exe\r\n");
    EXPECT_TRUE(settings.forceShellUpdate);
    EXPECT_TRUE(links.Saved().empty());
}

// A file already at the link path is left as it was, is not listed, and counts as an error, so the
// notice becomes kMessageLinkErrors.
TEST_F(LinksTest, ExistingLinkIsNeitherTouchedNorListedForRemoval) {
    files.AddFile(kUserDesktop + "\\App.lnk", "the user's own");
    EXPECT_EQ(Run({Link("C:\\App\\app.exe", "DESKTOPUSER")}).noticeMessage, kMessageLinkErrors);
    EXPECT_EQ(files.ContentOf(kUserDesktop + "\\App.lnk"), "the user's own");
    EXPECT_TRUE(uninstallFiles.Empty());
    EXPECT_TRUE(
        Logged("T - Link cannot be created because a link with the same name already exists"));
}

// Each failure kind logs its own line and raises kMessageLinkErrors, and only the failed save
// leaves its path on the uninstall list; every erroring run ends with a blank line and then the
// notice line.
TEST_F(LinksTest, ErrorsAndTheirNotice) {
    struct Case {
        const char* label;
        LinkItem item;
        const char* logged;
        bool listed;
    } cases[] = {
        {"missing target", Link("C:\\App\\gone.exe", "DESKTOPUSER"),
         "T - ERROR: Link path is not valid - link not created", false},
        {"folder not found", Link("C:\\App\\app.exe", "<FOLDERNOTFOUND>\\Sub"),
         "T - Link not created because the <&Hx> location couldn't be located on this computer",
         false},
        {"folder cannot be made", Link("C:\\App\\app.exe", "Q:\\NoDrive"),
         "T - ERROR: The link folder could not be created - link not created", false},
        {"save fails", Link("C:\\App\\app.exe", "DESKTOPUSER", "Broken"),
         "T - ERROR: The link was supposed to be created, but an error occurred and it was not.",
         true},
    };
    // Only the "Broken" link path fails to save; the other cases write elsewhere.
    links.FailSaving(kUserDesktop + "\\Broken.lnk");
    for (const Case& c : cases) {
        log.lines.clear();
        uninstallFiles.Clear();
        EXPECT_EQ(Run({c.item}).noticeMessage, kMessageLinkErrors) << c.label;
        EXPECT_TRUE(Logged(c.logged)) << c.label;
        EXPECT_EQ(uninstallFiles.Count(), c.listed ? 1 : 0) << c.label;
        EXPECT_EQ(log.lines[log.lines.size() - 2], "") << c.label;
        EXPECT_EQ(log.lines.back(), "T - An error occurred trying to set one or more links so show "
                                    "message to user and then continue");
    }
    // Very silent: logged, no notice; a patch still shows it.
    run.silentLevel = SilentLevel::VerySilent;
    // Very silent runs keep the log lines but return no notice.
    EXPECT_EQ(Run({cases[0].item}).noticeMessage, 0);
    run.installType = run.declaredType = kTypePatch;
    // A patch install shows the notice even when very silent.
    EXPECT_EQ(Run({cases[0].item}).noticeMessage, kMessageLinkErrors);
}

// The keyword is matched in any case: the target becomes the uninstaller path, the arguments the
// data file and the icon the uninstaller path, and this link is saved with show command 5 although
// the item asks for 3.
TEST_F(LinksTest, UninstallProgramLink) {
    // The uninstaller must exist on disk or the replaced target fails the target check.
    files.AddFile("C:\\App\\Uninstall-Tool.exe");
    LinkItem item = Link("<UninstallProgram>", "PROGRAMSUSER", "Uninstall Tool");
    item.iconFile = "<UNINSTALLPROGRAM>";
    item.showCommand = "3";
    EXPECT_EQ(Run({item}).noticeMessage, 0);
    const ShellLinkFields& saved =
        links.Saved().at(kUserPrograms + "\\Tool 2.1\\Uninstall Tool.lnk");
    EXPECT_EQ(saved.target, "C:\\App\\Uninstall-Tool.exe");
    EXPECT_EQ(saved.arguments, "C:\\App\\QVLun.dat");
    EXPECT_EQ(saved.iconFile, "C:\\App\\Uninstall-Tool.exe");
    EXPECT_EQ(saved.showCommand, 5);

    // Without uninstall support the keyword stays and fails the target check.
    log.lines.clear();
    // An empty uninstaller name means no uninstall support, so the keyword is left in the target
    // and the link is refused.
    context.uninstallerName.clear();
    EXPECT_EQ(Run({item}).noticeMessage, kMessageLinkErrors);
    EXPECT_TRUE(Logged("T - Uninstall support is not enabled so we can't create this link"));
    EXPECT_TRUE(Logged("T - ERROR: Link path is not valid - link not created"));
}

// The processing line echoes the raw target and location joined by <TO>, while the "Link is for"
// line names the keyword as ProgramsUser whatever case it was given in.
TEST_F(LinksTest, OneLinksLogLines) {
    Run({Link("C:\\App\\app.exe", "PROGRAMSUSER")});
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{
                  "", "T - Processing link: C:\\App\\app.exe<TO>PROGRAMSUSER",
                  "T - Preparing to create link", "T - Link is for ProgramsUser",
                  "T - Folder does not exist so creating it: " + kUserPrograms + "\\Tool 2.1",
                  "T - Ready to create link", "T - Link created successfully"}));
    log.lines.clear();
    Run({Link("C:\\App\\app.exe", "C:\\App")});
    // A plain path gets the non-predefined wording at the same log position.
    EXPECT_EQ(log.lines[3], "T - Link is for non-predefined/<&Hx> location");
}

// An error the step cannot carry on past stops it, says so and lets the install go on.
TEST_F(LinksTest, AnErrorThatStopsTheStepIsLoggedAsAMajorLinkError) {
    // Saving now throws; the step stops at the first link, logs the five-line block below, returns
    // kMessageLinkStepFailed and never reaches the second link.
    links.ThrowOnSaving("out of memory");
    EXPECT_EQ(Run({Link("C:\\App\\app.exe", "PROGRAMSUSER"), Link("C:\\App\\b.exe", "C:\\App")})
                  .noticeMessage,
              kMessageLinkStepFailed);
    const std::vector<std::string> tail(log.lines.end() - 5, log.lines.end());
    EXPECT_EQ(tail, (std::vector<std::string>{
                        "**MAJOR LINK ERROR ENCOUNTERED!**", "ERROR NUMBER: 0",
                        "ERROR DESCRIPTION: out of memory", "",
                        "T - Link processing suspended - Installation will now continue."}));
    EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(),
                         "T - Processing link: C:\\App\\b.exe<TO>C:\\App"),
              0);
}

// AddPatchUninstallLink appends a link only when a Programs folder holds the found program's
// folder, choosing ProgramsUser when the user's copy exists; its name is "Uninstall Update - "
// plus name and version, and it is placed under that program's Installed Updates folder.
TEST_F(LinksTest, PatchUninstallLinkGoesUnderTheUpdatedProgram) {
    run.installType = run.declaredType = kTypePatch;
    context.foundProgramName = "Tool 2.0";
    files.AddFile("C:\\App\\Uninstall-Tool.exe");
    LinkList list;
    // Neither Programs folder has the program: nothing is added.
    EXPECT_FALSE(AddPatchUninstallLink(list, settings, "Tool 2.0", shell, files, "C:\\Windows"));
    files.AddFolder(kCommonPrograms + "\\Tool 2.0");
    ASSERT_TRUE(AddPatchUninstallLink(list, settings, "Tool 2.0", shell, files, "C:\\Windows"));
    // LinkList indexes from 1, so the first appended link is list[1].
    EXPECT_EQ(list[1].location, "ProgramsALL");
    EXPECT_EQ(list[1].name, "Uninstall Update - Tool 2.1");
    files.AddFolder(kUserPrograms + "\\Tool 2.0");
    ASSERT_TRUE(AddPatchUninstallLink(list, settings, "Tool 2.0", shell, files, "C:\\Windows"));
    EXPECT_EQ(list[2].location, "ProgramsUser"); // the user's folder wins

    // Both appended links have the same name but different folders, so both are written.
    CreateLinks(context, list);
    EXPECT_TRUE(files.IsFile(kCommonPrograms +
                             "\\Tool 2.0\\Installed Updates\\Uninstall Update - Tool 2.1.lnk"));
    EXPECT_TRUE(files.IsFile(kUserPrograms +
                             "\\Tool 2.0\\Installed Updates\\Uninstall Update - Tool 2.1.lnk"));

    // patchNoUninstallLink turns AddPatchUninstallLink off even though both folders exist.
    settings.patchNoUninstallLink = true;
    EXPECT_FALSE(AddPatchUninstallLink(list, settings, "Tool 2.0", shell, files, "C:\\Windows"));
}

// Keywords are matched in any case with blanks trimmed; all ALL gives "ALL", all USER gives "USER"
// and plain paths add nothing, but mixed scopes, or only plain paths, are fatal when the flag is
// true, while with it false a mix gives "USER" and plain paths give "".
TEST(LinkScopeTest, DetectLinkScope) {
    struct Case {
        std::vector<const char*> locations;
        bool option;
        const char* scope;
        bool fatal;
    } cases[] = {
        {{}, true, "", false},
        {{"DesktopALL", "ProgramsAll\\X"}, true, "ALL", false},
        {{" startupuser ", "C:\\Else"}, true, "USER", false},
        {{"DESKTOPALL", "PROGRAMSUSER"}, true, "", true},
        {{"DESKTOPALL", "PROGRAMSUSER"}, false, "USER", false},
        {{"C:\\Else"}, true, "", true},
        {{"C:\\Else"}, false, "", false},
    };
    for (const Case& c : cases) {
        LinkList list;
        for (const char* location : c.locations)
            ASSERT_TRUE(list.Append(Link("C:\\a.exe", location)));
        const LinkScopeResult result = DetectLinkScope(list, c.option);
        EXPECT_EQ(result.linkScope, c.scope);
        EXPECT_EQ(result.fatalNotice.has_value(), c.fatal);
    }
}

// Mode 1 turns ALL into USER and mode 2 USER into ALL, writing keywords in upper case without a
// trailing backslash; a path is rewritten only when it starts with a registered folder that has a
// counterpart, matched in any case despite that folder's trailing backslash, and the rest of the
// path is kept.
TEST(LinkScopeTest, ConvertLinkScope) {
    fakes::FakeShellFolders shell;
    shell.Set(0x19, "C:\\Users\\Public\\Desktop\\");
    shell.Set(0x00, "C:\\Users\\me\\Desktop");
    shell.Set(0x17, "C:\\ProgramData\\Programs");
    shell.Set(0x02, "C:\\Users\\me\\Programs");
    shell.Set(0x1F, "C:\\Users\\Public\\Favorites"); // no user side: skipped
    struct Case {
        const char* location;
        int16_t mode;
        const char* converted;
    } cases[] = {
        {"DESKTOPALL\\Sub", 1, "DESKTOPUSER\\Sub"},
        {"DesktopAll\\", 1, "DESKTOPUSER"},
        {"ProgramsUser\\Tools", 2, "PROGRAMSALL\\Tools"},
        {"STARTUPALL", 2, "STARTUPALL"},
        {"c:\\users\\public\\desktop\\Sub", 1, "C:\\Users\\me\\Desktop\\Sub"},
        {"C:\\Users\\me\\Programs\\Tool", 2, "C:\\ProgramData\\Programs\\Tool"},
        {"C:\\Users\\Public\\Favorites\\X", 1, "C:\\Users\\Public\\Favorites\\X"},
        {"C:\\Elsewhere", 1, "C:\\Elsewhere"},
    };
    for (const Case& c : cases) {
        LinkList list;
        ASSERT_TRUE(list.Append(Link("C:\\a.exe", c.location)));
        ConvertLinkScope(list, c.mode, shell);
        EXPECT_EQ(list[1].location, c.converted) << c.location;
    }
}

} // namespace
} // namespace qvl
