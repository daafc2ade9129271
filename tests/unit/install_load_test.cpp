// The second half of start-up over faked machines: refusals, administrator
// rules, checks and the proposed installation folder.

#include <gtest/gtest.h>

#include "fakes/fake_file_versions.h"
#include "fakes/fake_shell_folders.h"
#include "fakes/fake_system_facts.h"
#include "fakes/fault_injecting_file_system.h"
#include "fakes/memory_file_system.h"
#include "fakes/memory_registry.h"
#include "setup/environment/install_load.h"
#include "setup/steps/non_admin_install.h"

namespace qvl {
namespace {

// Counts every redirection call and fails each one with kCallNotImplemented when works is false.
// This lets a test check that a 64-bit load makes exactly two calls, and that a refused 32-bit
// load makes none.
class FakeRedirection : public FsRedirection {
  public:
    bool works = true;
    int calls = 0;
    WinError DisableFsRedirection() override {
        // The comma operator counts the call before the result is chosen.
        return ++calls, works ? winerr::kSuccess : winerr::kCallNotImplemented;
    }
    WinError RevertFsRedirection() override {
        return ++calls, works ? winerr::kSuccess : winerr::kCallNotImplemented;
    }
};

// Records each started command as its command-line text and answers through run. By default run
// reports success, a finished process and exit code 0. The wait-while variant ignores its
// condition and delegates to RunAndWait.
class FakeRunner : public ProcessRunner {
  public:
    std::function<ProcessRun(const std::string&)> run = [](const std::string&) {
        return ProcessRun{winerr::kSuccess, true, 0};
    };
    std::vector<std::string> commands;
    ProcessRun RunAndWait(const ProgramCommand& command, uint32_t) override {
        commands.push_back(CommandLineText(command));
        // run receives the text just recorded, so a replacement can react to the exact quoted
        // command.
        return run(commands.back());
    }
    ProcessRun RunAndWaitWhile(const ProgramCommand& command,
                               const std::function<bool()>&) override {
        return RunAndWait(command, 0);
    }
};

// A complete faked machine. The code under test sees disk only through files, so faults injected
// there apply, while tests inspect and seed disk directly.
struct Machine {
    fakes::FakeSystemFacts facts;
    fakes::MemoryRegistry registry;
    // Only drives C: and D: exist. disk must be declared before files because files is built from
    // it and members are constructed in declaration order.
    fakes::MemoryFileSystem disk{{"C:", "D:"}};
    fakes::FaultInjectingFileSystem files{disk};
    FakeRedirection redirection;
    FakeRunner runner;
    RunState run;
    InstallMembers install;
    SetupSettings settings;
    PlatformInfo platform;
    std::vector<MissingComponent> windowsShown;
    AfterComponentWindow windowAnswer = AfterComponentWindow::GoOn;
    // Returned by the per-user callback when perUserItems is null; resetting it makes that
    // callback report no base.
    std::optional<std::string> perUserBase = "C:\\Users\\u\\AppData\\Roaming";
    // When set, the per-user test is the real one over this machine.
    ItemLists* perUserItems = nullptr;
    fakes::FakeFileVersions versions;
    // Maps one shell folder id to the same roaming path that the constructor adds to disk.
    fakes::FakeShellFolders shell{{{0x1A, "C:\\Users\\u\\AppData\\Roaming"}}};

    // The default is an NT 6.1 64-bit platform with the product Tool and version text " 2.1"; the
    // leading blank shows up as the space in "Tool 2.1". Every folder the run names exists except
    // the source folder on E:, plus D:\Program Files for the drive fallback.
    Machine() {
        platform.osMajor = 6;
        platform.osMinor = 1;
        platform.platformId = platformid::kNt;
        platform.productType = 1;
        platform.is64BitWindows = true;
        // Kept with its trailing backslash. Load reports it without the backslash as
        // initCurrentDir, and relative check programs are joined to it without doubling it.
        run.sourceFolder = "E:\\package\\";
        run.tempFolder = "C:\\Temp";
        run.windowsFolder = "C:\\Windows";
        run.systemFolder = "C:\\Windows\\system32";
        run.programFilesFolder = "C:\\Program Files (x86)";
        run.commandArgs = "";
        settings.name = "Tool";
        settings.version = " 2.1";
        for (const char* folder :
             {"C:\\Temp", "C:\\Windows\\system32", "C:\\Program Files (x86)", "C:\\Program Files",
              "C:\\Users\\u\\AppData\\Roaming", "D:\\Program Files"})
            disk.AddFolder(folder);
    }

    // Builds the service bundle by position, with empty braces leaving a service default. The
    // lambdas capture this and read fields at call time, so tests change fields before calling
    // Load.
    InstallLoadResult Load() {
        InstallLoadServices services{
            facts,
            registry,
            files,
            redirection,
            runner,
            [](int n) { return "message " + std::to_string(n); },
            [this](const MissingComponent& c) {
                windowsShown.push_back(c);
                return windowAnswer;
            },
            {},
            {},
            {},
            [this] { return perUserItems ? CheckPerUser() : perUserBase; },
            {},
            {},
        };
        // "1.0" is the setup's own version, reported back as install.qvlVersion.
        InstallLoadState state{run, install, settings, platform, "1.0"};
        return RunInstallLoad(state, services);
    }

    // Runs the real CheckNonAdminInstall over this machine's files, versions, shell folders and
    // registry. The first flag is true only for OS 4.0, which the nt4 case uses to show that no
    // per-user install is granted there.
    std::optional<std::string> CheckPerUser() {
        RegistryHelpers helpers(registry);
        const NonAdminCheck check =
            CheckNonAdminInstall({files, versions, shell, helpers}, settings, run, *perUserItems,
                                 {platform.osMajor == 4 && platform.osMinor == 0, false});
        // Only an allowed check yields a base; a refusal becomes nullopt, which the load treats
        // like a missing per-user base.
        return check.allowed ? std::optional(check.baseFolder) : std::nullopt;
    }

    // Nothing may be created below this folder.
    void ReadOnly(const std::string& prefix) {
        // Matches by string prefix. ReadOnly("C:") therefore blocks every folder creation on C:,
        // and ReadOnly("") blocks it everywhere. All other operations, writes included, still
        // succeed.
        files.SetFault(
            [prefix](const fakes::FaultInjectingFileSystem::Call& call) -> std::optional<WinError> {
                if (call.op == "CreateFolder" && call.path.rfind(prefix, 0) == 0)
                    return winerr::kAccessDenied;
                return std::nullopt;
            });
    }
};

// Reduces a result to the fatal report's silent return text. It gives nothing when there is no
// fatal report, so nullopt in a table row means the load continued.
std::optional<std::string> FatalReturnText(const InstallLoadResult& result) {
    if (!result.outcome.fatal) return std::nullopt;
    return result.outcome.fatal->silentReturnText;
}

// Without an initial folder, the proposal is the run's Program Files folder plus name and version.
// progpath is the base, and dlpath is "false" because the folder does not exist. za and thelet
// carry the lowercased drive. Nothing is left behind on disk: neither the proposed folder nor a
// folder named 1928283Test.
TEST(InstallLoad, DefaultPackageProposesProgramFilesWithNameAndVersion) {
    Machine m;
    const InstallLoadResult result = m.Load();
    ASSERT_TRUE(result.Continues());
    EXPECT_EQ(m.install.initText1, "C:\\Program Files (x86)\\Tool 2.1");
    EXPECT_EQ(m.install.progpath, "C:\\Program Files (x86)");
    EXPECT_EQ(m.install.dlpath, "false");
    EXPECT_EQ(m.install.za, "c:");
    EXPECT_EQ(m.install.thelet, "c");
    EXPECT_EQ(m.install.initCurrentDir, "E:\\package");
    EXPECT_EQ(m.install.qvlVersion, "1.0");
    EXPECT_EQ(m.run.installScope, 1);
    EXPECT_EQ(m.run.scopeRoot, regroot::kLocalMachine);
    EXPECT_TRUE(m.settings.requiresElevatedAdmin); // no bootstrapper
    EXPECT_FALSE(m.disk.IsFolder("C:\\Program Files (x86)\\Tool 2.1"));
    EXPECT_FALSE(m.disk.IsFolder("C:\\Program Files (x86)\\1928283Test"));

    Machine withFolder;
    // An initial folder is joined to Program Files; because this one already exists, dlpath
    // becomes "true".
    withFolder.settings.initialFolder = "Acme\\Tool";
    // With /BS given, requiresElevatedAdmin ends up false.
    withFolder.run.commandArgs = "/BS";
    withFolder.disk.AddFolder("C:\\Program Files (x86)\\Acme\\Tool");
    ASSERT_TRUE(withFolder.Load().Continues());
    EXPECT_EQ(withFolder.install.initText1, "C:\\Program Files (x86)\\Acme\\Tool");
    EXPECT_EQ(withFolder.install.dlpath, "true"); // it exists already
    EXPECT_FALSE(withFolder.settings.requiresElevatedAdmin);
}

TEST(InstallLoad, AdministratorRules) {
    // A nullopt returnText means the load continues. scope is the expected installScope: 1 pairs
    // with the machine root and 2 with the current user in the other tests, and a refusal leaves
    // 0.
    struct Case {
        const char* name;
        bool admin, allowNonAdmin, bypass;
        const char* args;
        std::optional<std::string> returnText; // nothing: continues
        int16_t scope;
    } cases[] = {
        {"admin", true, false, false, "", std::nullopt, 1},
        {"non-admin refused", false, false, false, "",
         "Administrator account required to install this.", 0},
        {"non-admin diagnostic", false, false, false, "/diag", std::nullopt, 0},
        // Diagnostic mode is the whole text, as the window decision reads it.
        {"non-admin, more than /DIAG", false, false, false, "/DIAG ",
         "Administrator account required to install this.", 0},
        {"non-admin allowed", false, true, false, "", std::nullopt, 2},
        {"bypass", false, false, true, "", std::nullopt, 1},
        {"bypass and allow", false, true, true, "", "", 1}, // shown at every level
    };
    for (const Case& c : cases) {
        Machine m;
        m.facts.administrator.isMember = c.admin;
        m.settings.allowNonAdmin = c.allowNonAdmin;
        m.settings.bypassAdminCheck = c.bypass;
        m.run.commandArgs = c.args;
        const InstallLoadResult result = m.Load();
        EXPECT_EQ(FatalReturnText(result), c.returnText) << c.name;
        EXPECT_EQ(m.run.installScope, c.scope) << c.name;
        // A bypassed check must never read the administrator fact.
        if (c.bypass) {
            EXPECT_EQ(m.facts.administratorAsked, 0) << c.name;
        }
    }
}

// A permitted non-administrator ignores the configured base and takes the per-user base from the
// callback. The install registers under the current user, and dotNetDownload is set to "2".
TEST(InstallLoad, AllowedNonAdministratorGetsThePerUserBaseAndWebDownloads) {
    Machine m;
    m.facts.administrator.isMember = false;
    m.settings.allowNonAdmin = true;
    m.settings.initialBasePath = "C:\\Program Files (x86)"; // not for this user
    ASSERT_TRUE(m.Load().Continues());
    EXPECT_EQ(m.install.initText1, "C:\\Users\\u\\AppData\\Roaming\\Tool 2.1");
    EXPECT_EQ(m.run.scopeRoot, regroot::kCurrentUser);
    EXPECT_EQ(m.settings.dotNetDownload, "2");

    Machine system;
    system.facts.administrator.isMember = false;
    system.settings.allowNonAdmin = true;
    // A base below the system folder, matched regardless of case, is refused with report 64 and an
    // empty return text.
    system.settings.initialBasePath = "c:\\windows\\system32\\x";
    const InstallLoadResult inSystem = system.Load();
    ASSERT_TRUE(inSystem.outcome.fatal);
    EXPECT_EQ(inSystem.outcome.fatal->messageNumber, 64);
    EXPECT_EQ(inSystem.outcome.fatal->silentReturnText, ""); // at every silent level

    Machine refused;
    refused.facts.administrator.isMember = false;
    refused.settings.allowNonAdmin = true;
    // With no per-user base, a permitted non-administrator falls back to the ordinary
    // administrator refusal.
    refused.perUserBase.reset();
    EXPECT_EQ(FatalReturnText(refused.Load()), "Administrator account required to install this.");

    // An administrator test that fails to read the token is not an answer of "yes".
    Machine broken;
    broken.facts.administrator = {winerr::kAccessDenied, false};
    const InstallLoadResult brokenResult = broken.Load();
    EXPECT_EQ(FatalReturnText(brokenResult), "Administrator account required to install this.");
    // The token failure must leave at least one log line.
    EXPECT_FALSE(brokenResult.log.empty());
}

TEST(InstallLoad, ThePerUserTestDecidesWhetherANonAdministratorMayInstall) {
    // Marks the machine as a permitted non-administrator and routes the per-user callback to the
    // real check over items.
    auto nonAdministrator = [](Machine& m, ItemLists& items) {
        m.facts.administrator.isMember = false;
        m.settings.allowNonAdmin = true;
        m.perUserItems = &items;
    };
    // Program Files is closed to this user: the base is the user's application data.
    ItemLists userItems;
    // Only a current-user key is declared, so nothing in the list needs machine-wide rights.
    ASSERT_TRUE(userItems.createKeys.Append("HKEY_CURRENT_USER\\Software\\Tool"));
    Machine allowed;
    nonAdministrator(allowed, userItems);
    // Blocking folder creation under Program Files is what closes it to this user.
    allowed.ReadOnly("C:\\Program Files");
    ASSERT_TRUE(allowed.Load().Continues());
    EXPECT_EQ(allowed.install.initText1, "C:\\Users\\u\\AppData\\Roaming\\Tool 2.1");
    EXPECT_EQ(allowed.run.installScope, 2);

    // A machine-wide registry statement needs an administrator.
    ItemLists machineItems;
    SetKeyValueItem machineValue;
    machineValue.key = "HKEY_LOCAL_MACHINE\\Software\\Tool";
    ASSERT_TRUE(machineItems.setKeyValues.Append(machineValue));
    Machine refused;
    nonAdministrator(refused, machineItems);
    const InstallLoadResult result = refused.Load();
    ASSERT_TRUE(result.outcome.fatal);
    EXPECT_EQ(result.outcome.fatal->messageNumber, 64);
    EXPECT_EQ(FatalReturnText(result), "Administrator account required to install this.");
    // The refusal comes before any folder is proposed.
    EXPECT_TRUE(refused.install.initText1.empty());

    // Windows NT 4.0 has no per-user install at all.
    ItemLists noItems;
    Machine nt4;
    nonAdministrator(nt4, noItems);
    nt4.platform.osMajor = 4;
    nt4.platform.osMinor = 0;
    EXPECT_EQ(FatalReturnText(nt4.Load()), "Administrator account required to install this.");
}

// Major version 3 is refused outright. Major 7 is refused with exactly one report, number 53,
// shown as a message box. At the very silent level the report list stays empty but the same return
// text is kept. noLimitOs lets major 10 through, and the noInstall list "XP,2008" refuses the
// default machine.
TEST(InstallLoad, WindowsVersionRefusals) {
    Machine nt3;
    nt3.platform.osMajor = 3;
    EXPECT_EQ(FatalReturnText(nt3.Load()), "Your version of Windows is not supported.");

    Machine seven;
    seven.platform.osMajor = 7;
    InstallLoadResult result = seven.Load();
    ASSERT_EQ(result.outcome.reports.size(), 1u);
    EXPECT_EQ(result.outcome.reports[0].messageNumber, 53);
    EXPECT_EQ(result.outcome.fatal->kind, Report::Kind::MessageBox);

    Machine sevenQuiet;
    sevenQuiet.platform.osMajor = 7;
    sevenQuiet.run.silentLevel = SilentLevel::VerySilent;
    result = sevenQuiet.Load();
    EXPECT_TRUE(result.outcome.reports.empty()); // nothing shown at the very silent level
    EXPECT_EQ(FatalReturnText(result), "Your version of Windows is not supported.");

    Machine unlimited;
    unlimited.platform.osMajor = 10;
    unlimited.settings.noLimitOs = true;
    EXPECT_TRUE(unlimited.Load().Continues());

    Machine excluded;
    excluded.settings.noInstall = "XP,2008";
    EXPECT_EQ(FatalReturnText(excluded.Load()), "Your version of Windows is not supported.");
}

// On 32-bit Windows a 64-bit product is refused before redirection is touched. On 64-bit Windows,
// redirection is disabled and reverted once each, the 64-bit registry view is requested, and the
// proposal uses the run's Program Files folder. A failing redirection call stops the load with its
// own text.
TEST(InstallLoad, SixtyFourBitProduct) {
    Machine on32;
    on32.platform.is64BitWindows = false;
    on32.settings.installAs64Bit = true;
    EXPECT_EQ(FatalReturnText(on32.Load()), "Your version of Windows is not supported.");
    EXPECT_EQ(on32.redirection.calls, 0);

    Machine on64;
    on64.settings.installAs64Bit = true;
    on64.run.programFilesFolder = "C:\\Program Files";
    const InstallLoadResult result = on64.Load();
    ASSERT_TRUE(result.Continues());
    EXPECT_TRUE(result.registry64BitView);
    EXPECT_EQ(on64.redirection.calls, 2);
    EXPECT_EQ(on64.install.initText1, "C:\\Program Files\\Tool 2.1");

    Machine broken;
    broken.settings.installAs64Bit = true;
    broken.redirection.works = false;
    EXPECT_EQ(FatalReturnText(broken.Load()), "64-Bit file redirection is not working correctly.");
}

// When C: rejects folder creation, the proposal moves to D:, written lowercase like thelet.
// Without D:\Program Files, the drive root takes the product folder and progpath is empty. When no
// drive accepts a folder, the load refuses with the rights text.
TEST(InstallLoad, UnwritableDriveMovesTheProposalToTheOtherDrive) {
    Machine m;
    m.ReadOnly("C:");
    ASSERT_TRUE(m.Load().Continues());
    EXPECT_EQ(m.install.thelet, "d");
    EXPECT_EQ(m.install.initText1, "d:\\Program Files\\Tool 2.1");

    Machine bare; // D has no Program Files folder: its root is proposed
    bare.ReadOnly("C:");
    bare.disk.RemoveFolder("D:\\Program Files");
    ASSERT_TRUE(bare.Load().Continues());
    EXPECT_EQ(bare.install.initText1, "d:\\Tool 2.1");
    EXPECT_EQ(bare.install.progpath, "");

    Machine neither;
    // An empty prefix matches every path, so every drive is read-only.
    neither.ReadOnly("");
    neither.run.silentLevel = SilentLevel::VerySilent;
    EXPECT_EQ(FatalReturnText(neither.Load()),
              "Insufficient user rights. This program can only be installed through an "
              "Administrator account.");
}

TEST(InstallLoad, BypassChecksReachesTheWindowDecision) {
    // Makes every check fail: an excluded OS, unreachable memory and CPU figures, an oversized
    // display, a .NET requirement, a check program, and memory facts of 512 MB.
    auto failing = [](Machine& m) {
        m.settings.noInstall = "2008";
        m.settings.ram = "64G";
        m.settings.cpu = "90G";
        m.settings.videoResWidth = 4000;
        m.settings.videoResHeight = 3000;
        m.settings.dotNetVersion = "4.0";
        m.settings.runCheckExe = "C:\\check.exe";
        m.facts.memory = {winerr::kSuccess, 512ull << 20, 256ull << 20};
    };
    Machine checked;
    failing(checked);
    // With the OS exclusion removed and downloading set to "0", the fatal text is the missing .NET
    // 4.0 rather than the memory or CPU shortfall.
    checked.settings.noInstall.clear();
    checked.settings.dotNetDownload = "0";
    const InstallLoadResult refused = checked.Load();
    ASSERT_TRUE(refused.outcome.fatal);
    EXPECT_EQ(refused.outcome.fatal->silentReturnText,
              ".NET Framework 4.0 is required but has not been installed on this system.");

    Machine bypassed;
    failing(bypassed);
    // /bypasschecks skips every check, so the check program is never started and the usual
    // proposal is still made.
    bypassed.run.commandArgs = "/verysilent /bypasschecks";
    const InstallLoadResult result = bypassed.Load();
    EXPECT_TRUE(result.Continues());
    EXPECT_TRUE(bypassed.runner.commands.empty());
    EXPECT_EQ(bypassed.install.initText1, "C:\\Program Files (x86)\\Tool 2.1");
}

TEST(InstallLoad, MissingDotNetOpensTheComponentWindow) {
    Machine m;
    m.settings.dotNetVersion = "3.5";
    // Plants an Internet Explorer version of 8.0 as a NUL-terminated string value.
    m.registry.PutValue(regroot::kLocalMachine, "SOFTWARE\\Microsoft\\Internet Explorer", "Version",
                        regtype::kSz, {'8', '.', '0', 0});
    // With .NET 3.5 missing, the component window is shown once with download "1", and its program
    // is kept as requirementProgram.
    ASSERT_TRUE(m.Load().Continues());
    ASSERT_EQ(m.windowsShown.size(), 1u);
    EXPECT_EQ(m.windowsShown[0].program, ".NET Framework 3.5");
    EXPECT_EQ(m.windowsShown[0].download, "1");
    EXPECT_EQ(m.install.requirementProgram, ".NET Framework 3.5");

    Machine ended;
    ended.settings.dotNetVersion = "2.0";
    // Answering End stops the load, sets endedByWindow and proposes no folder.
    ended.windowAnswer = AfterComponentWindow::End;
    const InstallLoadResult result = ended.Load();
    EXPECT_TRUE(result.endedByWindow);
    EXPECT_FALSE(result.Continues());
    EXPECT_EQ(ended.install.initText1, "");
}

TEST(InstallLoad, CustomCheckProgramVetoesOrIsSkipped) {
    Machine vetoed;
    vetoed.settings.runCheckExe = "C:\\check.exe /x";
    // The fake check writes its answer file into the temp folder and exits with 1. The load
    // reports message 68 followed by the file's first line, here the untrimmed "  ", and then
    // deletes the file. The command quotes the program path and keeps its arguments.
    vetoed.runner.run = [&vetoed](const std::string&) {
        vetoed.disk.AddFile("C:\\Temp\\qvlsetup-ret1.dat", "  \r\nsecond\r\n");
        return ProcessRun{winerr::kSuccess, true, 1};
    };
    InstallLoadResult result = vetoed.Load();
    ASSERT_TRUE(result.outcome.fatal);
    EXPECT_EQ(result.outcome.fatal->text, "message 68\r\n  ");
    EXPECT_EQ(result.outcome.fatal->silentReturnText, "Failed custom check - specifics unknown.");
    EXPECT_FALSE(vetoed.disk.IsFile("C:\\Temp\\qvlsetup-ret1.dat"));
    EXPECT_EQ(vetoed.runner.commands, std::vector<std::string>{"\"C:\\check.exe\" /x"});

    // A check named without its folder is the package's own, started by its full path.
    Machine relative;
    // Joined to "E:\package\" without doubling the backslash, giving "E:\package\tools\check.exe".
    relative.settings.runCheckExe = "tools\\check.exe /x";
    EXPECT_TRUE(relative.Load().Continues());
    EXPECT_EQ(relative.runner.commands,
              std::vector<std::string>{"\"E:\\package\\tools\\check.exe\" /x"});

    // A stale answer from an earlier run does not veto; a hung program does
    // not hold start-up and the log says so.
    Machine hung;
    hung.settings.runCheckExe = "C:\\check.exe";
    hung.disk.AddFile("C:\\Temp\\qvlsetup-ret1.dat", "old reason\r\n");
    // A finished flag of false with no error stands for a program that outlived its wait.
    hung.runner.run = [](const std::string&) { return ProcessRun{winerr::kSuccess, false, 0}; };
    result = hung.Load();
    EXPECT_TRUE(result.Continues());
    bool logged = false;
    for (const std::string& line : result.log)
        logged = logged || line.find("did not end within") != std::string::npos;
    EXPECT_TRUE(logged);

    Machine missing;
    missing.settings.runCheckExe = "C:\\absent.exe";
    // A program that cannot be started does not stop the load; it adds one report naming
    // RUNCHECKEXE.
    missing.runner.run = [](const std::string&) {
        return ProcessRun{winerr::kFileNotFound, false, 0};
    };
    result = missing.Load();
    EXPECT_TRUE(result.Continues());
    ASSERT_EQ(result.outcome.reports.size(), 1u);
    EXPECT_EQ(result.outcome.reports[0].text,
              "The .EXE specified by RUNCHECKEXE: couldn't be run.");
}

// The downloader in the temporary folder is run only when this run put its own copy there.
TEST(InstallLoad, TheDownloaderIsThisRunsOwnCopyOrNone) {
    // A deletable stale QVLIU.exe in the temp folder is replaced by the package's updater, and
    // downloaderPlaced is set.
    Machine fresh;
    fresh.run.sourceFolder = "D:\\package\\";
    fresh.disk.AddFile("D:\\package\\QVLInternetUpdater.exe", "ours");
    fresh.disk.AddFile("C:\\Temp\\QVLIU.exe", "stale");
    EXPECT_TRUE(fresh.Load().Continues());
    EXPECT_TRUE(fresh.install.downloaderPlaced);
    EXPECT_EQ(fresh.disk.ContentOf("C:\\Temp\\QVLIU.exe"), "ours");

    Machine planted; // a file that cannot be deleted is not ours, whatever it holds
    planted.run.sourceFolder = "D:\\package\\";
    planted.disk.AddFile("D:\\package\\QVLInternetUpdater.exe", "ours");
    planted.disk.AddFile("C:\\Temp\\QVLIU.exe", "planted", fileattr::kReadOnly);
    EXPECT_TRUE(planted.Load().Continues());
    EXPECT_FALSE(planted.install.downloaderPlaced);

    // With no updater in the package, nothing is placed.
    Machine none;
    EXPECT_TRUE(none.Load().Continues());
    EXPECT_FALSE(none.install.downloaderPlaced);
}

// Each row changes one setting against the default facts, which report 512MB of memory and a
// 1024x768 display. The texts quote both the requirement and the value found.
TEST(InstallLoad, HardwareShortfallsStopWithTheirTexts) {
    struct Case {
        const char* name;
        std::function<void(Machine&)> set;
        const char* returnText;
    } cases[] = {
        {"memory", [](Machine& m) { m.settings.ram = "1G"; },
         "Not enough memory (RAM). Your computer must have 1GB of memory (RAM). Your computer "
         "only has 512MB of memory."},
        {"display",
         [](Machine& m) {
             m.settings.videoResWidth = 1280;
             m.settings.videoResHeight = 600;
         },
         "Display resolution inadequate. Your computer must have a display resolution of at "
         "least 1280x600. Your computer's display resolution is 1024x768."},
        {"colour",
         [](Machine& m) {
             m.settings.videoBit = 32;
             m.facts.colorBits = 16;
         },
         "Display color depth inadequate. Your computer must have a display resolution with at "
         "least 32 bits. Your computer's display resolution only has 16 bits."},
        {"bad memory text", [](Machine& m) { m.settings.ram = "LOTSM"; },
         "QVLSET.DAT ERROR: The RAM: setting \"LOTSM\" is not understood. Write it like 512M or "
         "1.5G."},
    };
    for (const Case& c : cases) {
        Machine m;
        c.set(m);
        EXPECT_EQ(FatalReturnText(m.Load()), std::optional<std::string>(c.returnText)) << c.name;
    }
    Machine unknownDepth; // a depth Windows cannot tell passes
    unknownDepth.settings.videoBit = 32;
    unknownDepth.facts.colorBits = 0;
    EXPECT_TRUE(unknownDepth.Load().Continues());
}

// A version found after "QVL Setup v", matched in any case, replaces major.minor and ends at the
// next blank, so "7.2a beta" gives "7.2a". When both texts carry one, the second wins. With no
// marker, major.minor is printed.
TEST(OwnVersionText, MajorMinorOrTheCommentsVersion) {
    EXPECT_EQ(OwnVersionText(1, 0, "", ""), "1.0");
    EXPECT_EQ(OwnVersionText(0, 5, "Built by QVL Setup v7.2a beta", ""), "7.2a");
    EXPECT_EQ(OwnVersionText(0, 5, "qvl setup v7.2", "QVL SETUP V8.1"), "8.1");
    EXPECT_EQ(OwnVersionText(0, 5, "nothing", ""), "0.5");
}

} // namespace
} // namespace qvl
