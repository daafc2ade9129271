#include "setup/app/startup_sequence.h"

#include <windows.h>

#include <commctrl.h>

#include <exception>
#include <new>

#include "setup/app/diagnostic_mode.h"
#include "setup/app/install_run.h"
#include "setup/app/language_font.h"
#include "setup/app/missing_component.h"
#include "setup/app/silent_driver.h"
#include "setup/app/system_folders.h"
#include "setup/app/system_language.h"
#include "setup/base/app_title.h"
#include "setup/base/command_line.h"
#include "setup/base/file_helpers.h"
#include "setup/definition/definition_file.h"
#include "setup/definition/folder_tokens.h"
#include "setup/definition/item_reader.h"
#include "setup/definition/language.h"
#include "setup/definition/program_files_folders.h"
#include "setup/definition/sections.h"
#include "setup/definition/settings.h"
#include "setup/environment/detect_platform.h"
#include "setup/environment/install_load.h"
#include "setup/platform/win32/system_comctl32.h"
#include "setup/platform/win32/win32_code_page.h"
#include "setup/platform/win32/win32_file_system.h"
#include "setup/platform/win32/win32_file_version.h"
#include "setup/platform/win32/win32_fs_redirection.h"
#include "setup/platform/win32/win32_process_runner.h"
#include "setup/platform/win32/win32_registry.h"
#include "setup/platform/win32/win32_shell_folders.h"
#include "setup/platform/win32/win32_system_facts.h"
#include "setup/steps/link_scope.h"
#include "setup/steps/non_admin_install.h"
#include "setup/steps/previous_install.h"
#include "setup/ui/background_audio.h"
#include "setup/ui/welcome_splash.h"
#include "setup/ui/win32/fade_welcome_form.h"
#include "setup/ui/window_decision.h"

namespace qvl::win32 {

namespace {

constexpr const char* kUnknownStartupError =
    "ERROR: An unknown serious error occurred which prevents Setup from launching.  This "
    "program cannot be installed on your computer. Error #: ";

// Run-time errors end the program with a numbered notice at every silent level.
void EndWithStartupError(SetupProgram& program, int errorNumber) {
    program.Follow(
        Outcome::Ending(Report::Notice(kUnknownStartupError + std::to_string(errorNumber) + ".")));
}

template <typename Step> void GuardStartupErrors(SetupProgram& program, Step step) {
    try {
        step();
    } catch (const std::bad_alloc&) {
        EndWithStartupError(program, 7); // out of memory
    } catch (...) {
        EndWithStartupError(program, 51); // internal error
    }
}

void InitCommonControlsVB() {
    INITCOMMONCONTROLSEX init{};
    init.dwSize = 8;
    init.dwICC = 0x200; // the extended combo box
    comctl32::InitCommonControlsEx(&init);
}

void SelectLanguageNow(RunState& state, const SetupSettings* settings) {
    LanguageInputs inputs;
    inputs.currentBase = state.languageBase;
    if (settings) {
        inputs.useLanguage = settings->useLanguage;
        inputs.disableLanguage = settings->disableLanguage;
    }
    ReadSystemLanguage(inputs);
    state.languageBase = SelectLanguage(inputs);
}

// The steps below return what is to be shown and whether the program goes on;
// the sequence follows each outcome as soon as its step has run.

Outcome ParseSettingsPass(SetupProgram& program, StartupData& data, int16_t pass) {
    DefinitionItemReader itemReader(data.items, Is64BitWindows());
    SettingsContext context{program.state, program.install.initCurrentDir,
                            pass == 1 ? &itemReader : nullptr};
    SettingsOutcome outcome =
        ParseSettings(pass, data.lines, data.sections, data.settings, context);
    outcome.run.StoreIn(program.state);
    // A failed pass ends the program with the uninstaller copy of the pass before.
    if (!outcome.EndsProgram()) program.uninstallerName = data.settings.uninstallerName;
    return outcome;
}

Outcome ReadDefinition(StartupData& data) {
    DefinitionReadResult read = ReadDefinitionFile();
    data.lines = std::move(read.lines);
    if (read.outcome.EndsProgram()) return std::move(read.outcome);
    SectionsResult sections = LocateSections(data.lines);
    data.sections = sections.ranges;
    read.outcome.fatal = std::move(sections.fatal);
    return std::move(read.outcome);
}

// The Program Files folders, then the machine's folders in place of the
// definition's folder tokens, before the settings are read a second time.
Outcome ResolveMachineFolders(SetupProgram& program, StartupData& data) {
    Win32ShellFolders shell;
    Win32FileSystem files;
    Win32Registry registry;
    FindProgramFilesFolders(program.state, {data.settings.installAs64Bit, Is64BitWindows()}, shell,
                            files, registry);
    FolderTokenResult tokens = ResolveFolderTokens(
        data.lines, {program.state, program.install, shell, files}, data.settings.allowNonAdmin);
    data.nonAdminBlocked = tokens.nonAdminBlocked;
    return std::move(tokens.outcome);
}

// The folders, then the settings' second pass; reports of both in order.
Outcome ResolveFoldersAndReadPass1(SetupProgram& program, StartupData& data) {
    Outcome outcome = ResolveMachineFolders(program, data);
    if (outcome.EndsProgram()) return outcome;
    Outcome pass1 = ParseSettingsPass(program, data, 1);
    outcome.reports.insert(outcome.reports.end(), pass1.reports.begin(), pass1.reports.end());
    outcome.fatal = std::move(pass1.fatal);
    outcome.end = pass1.end;
    return outcome;
}

// Where a user without administrator rights may install, when every place the install
// writes is the user's own: the Program Files folder when this user can write there, else the
// user's application data. On success the links have become the current user's.
std::optional<std::string> PerUserBaseFolder(const RunState& state, StartupData& data,
                                             FileSystem& files) {
    const PlatformInfo& platform = data.platform;
    Win32FileVersionReader versions;
    Win32ShellFolders shell;
    Win32Registry registry;
    RegistryHelpers helpers(registry);
    helpers.SetPolicy(
        {data.settings.installAs64Bit, data.settings.processRegistryAs64Bit, Is64BitWindows()});
    const NonAdminFacts facts{platform.osMajor == 4 && platform.osMinor == 0 && platform.IsNt(),
                              data.nonAdminBlocked};
    const NonAdminCheck check = CheckNonAdminInstall({files, versions, shell, helpers},
                                                     data.settings, state, data.items, facts);
    if (!check.allowed) return std::nullopt;
    return check.baseFolder;
}

// The splash gives way to the missing-component window.
AfterComponentWindow ShowMissingComponent(SetupProgram& program, StartupData& data,
                                          const MissingComponent& component) {
    program.PauseSplashTimer();
    data.welcome.Unload();
    return OfferMissingComponent(program, component, data.settings, data.platform);
}

std::string OwnVersion() {
    Win32SystemFacts facts;
    const std::string exe = OwnExePath();
    const FileVersionAnswer version = facts.GetFileVersion(exe);
    return OwnVersionText(version.parts[0], version.parts[1], GetVersionString(exe, "Comments"),
                          GetVersionString(exe, "Comments2"));
}

// The second half of start-up (the Load event of the classic window's state).
Outcome RunLoadInstall(SetupProgram& program, StartupData& data) {
    Win32SystemFacts facts;
    Win32Registry registry;
    FileSystem& files = program.source.Files();
    Win32FsRedirection redirection;
    Win32ProcessRunner runner;
    InstallLoadServices services{
        facts,
        registry,
        files,
        redirection,
        runner,
        [&program](int number) { return program.Message(number); },
        [&program, &data](const MissingComponent& component) {
            return ShowMissingComponent(program, data, component);
        },
        [&program] { FindSystemFolders(program.state); },
        [&program, &data] { program.StartBackgroundMusic(data.settings.audioLoop); },
        [&program, &data] { return ResolveFoldersAndReadPass1(program, data); },
        [&program, &data, &files] { return PerUserBaseFolder(program.state, data, files); },
        [&data](int16_t mode) {
            Win32ShellFolders shell;
            ConvertLinkScope(data.items.links, mode, shell);
        },
        [&data, &program] {
            LinkScopeResult scope =
                DetectLinkScope(data.items.links, data.settings.showLinkChangeOption);
            data.linkScope = scope.linkScope;
            if (scope.fatalNotice)
                program.Follow(Outcome::Ending(Report::Notice(*scope.fatalNotice)));
        },
    };
    InstallLoadState state{program.state, program.install, data.settings, data.platform,
                           OwnVersion()};
    InstallLoadResult result = RunInstallLoad(state, services);
    data.startupLog.insert(data.startupLog.end(), result.log.begin(), result.log.end());
    for (const std::string& line : result.log)
        OutputDebugStringA(("Setup: " + line + "\n").c_str());
    if (result.endedByWindow) result.outcome.end = true;
    return std::move(result.outcome);
}

// Any error of its own ends Install Load with its numbered notice.
void LoadInstall(SetupProgram& program, StartupData& data) {
    try {
        program.Follow(RunLoadInstall(program, data));
        data.proposedFolder = program.install.initText1;
        OfferInstallFolder(program, data);
    } catch (const std::bad_alloc&) {
        program.Follow(Outcome::Ending(UnknownInstallLoadError(7))); // out of memory
    } catch (const std::exception&) {
        program.Follow(Outcome::Ending(UnknownInstallLoadError(51))); // internal error
    }
}

void ApplyTitle(StartupData& data) {
    const std::string exe = OwnExePath();
    if (auto title = ChooseApplicationTitle(GetVersionString(exe, "FileDescription")))
        data.applicationTitle = *title;
}

} // namespace

StartupSequence::StartupSequence(SetupProgram& program, StartupData& data, SetupInstallHost& host,
                                 InstallerWindows& windows, PatchInstaller& patch)
    : program_(program), data_(data), host_(host), windows_(windows), patch_(patch) {}

void StartupSequence::Start() {
    GuardStartupErrors(program_, [this] { FirstHalf(); });
}

void StartupSequence::ReloadInstaller() {
    LoadInstall(program_, data_);
}

// The window start-up ends in, or the silent driver in its place.
void StartupSequence::CarryOut(WindowChoice choice) {
    if (choice == WindowChoice::SilentPatch || choice == WindowChoice::SilentUpgrade ||
        choice == WindowChoice::SilentUpgradeOnly || choice == WindowChoice::QuietInstall) {
        data_.welcome.Unload();
        RunSilently(program_, data_, host_, patch_);
    }
    if (choice == WindowChoice::PatchWindow) {
        patch_.Show();
        return;
    }
    if (choice == WindowChoice::Classic) {
        windows_.ShowClassic();
        return;
    }
    if (choice == WindowChoice::Wizard) {
        windows_.ShowWizard();
        return;
    }
    if (choice == WindowChoice::Diagnostic) {
        RunDiagnosticMode(program_, data_); // ends the program
        return;
    }
    // The first window's Activate is where the splash goes; until those
    // windows exist, the end of start-up stands in for it.
    if (choice != WindowChoice::NoPreviousInstall) data_.welcome.Unload();
    program_.Follow(StartupOutcome(choice));
}

void StartupSequence::DecideAndShowWindow(DecisionVariant variant) {
    WindowDecisionInput input;
    input.variant = variant;
    input.guiType = data_.settings.guiType;
    input.findPreviousInstall = [this] {
        return FindPreviousInstallOfProgram(program_, data_.settings);
    };
    const WindowChoice choice = DecideWindow(program_.state, input);
    // Now that the run is known to be an upgrade or not.
    OfferInstallFolder(program_, data_);
    CarryOut(choice);
}

void StartupSequence::HandOverAfterSplash() {
    // The splash stays up through the second half: its notices appear over it.
    GuardStartupErrors(program_, [this] {
        LoadInstall(program_, data_);
        DecideAndShowWindow(DecisionVariant::AfterSplash);
    });
}

void StartupSequence::FirstHalf() {
    SetupProgram& program = program_;
    StartupData& data = data_;
    FadeWelcomeForm& welcome = data.welcome;
    const CommandLine commandLine =
        ParseCommandLine(GetCommandLineArguments(), FolderOf(OwnExePath()));
    program.state.quiet = HasSwitch(commandLine.commandArgs, "/QUIET");
    // A quiet run shows nothing, so it makes no window, not even the hidden splash: the
    // display side of the system is then never started (under Wine, a desktop process).
    if (!program.state.quiet) welcome.Create();
    program.SetSplashTimer({[&welcome] { return welcome.FadeTimerRunning(); },
                            [&welcome](bool run) { welcome.EnableFadeTimer(run); }});
    if (!program.state.quiet) InitCommonControlsVB();
    program.installerMutex.Take(OsMajorVersion());
    ApplyTitle(data);

    {
        Win32SystemFacts facts;
        data.platform = DetectPlatform(facts, GetCommandLineArguments());
    }
    program.state.commandArgs = commandLine.commandArgs;
    program.state.dirSwitchFolder = commandLine.dirSwitchFolder;
    program.state.sourceFolder = commandLine.sourceFolder;
    program.state.exeFolder = commandLine.exeFolder;
    program.install.initCurrentDir = program.state.sourceFolder;
    // A definition path on the command line makes its folder the current one.
    if (!commandLine.exeFolder.empty()) SetCurrentSourceFolder(program.state.sourceFolder);
    // Started from a packed program: a damaged one is refused like a missing source.
    if (!commandLine.packagePath.empty() &&
        !program.source.Open(commandLine.packagePath, program.state.sourceFolder))
        program.Follow(Outcome::Ending(Report::Message(kMessageFilesNotAccessible)));
    // The launcher writes the definition out beside us; where it did not, the package's is.
    program.source.Files().AsFile(program.state.sourceFolder + "\\QVLset.dat");

    SelectLanguageNow(program.state, nullptr);
    program.Follow(ReadDefinition(data));
    program.Follow(ParseSettingsPass(program, data, 0));
    SelectLanguageNow(program.state, &data.settings);
    FindSystemFolders(program.state);

    if (!data.settings.msgOnStartup.empty() &&
        program.state.silentLevel == SilentLevel::Interactive) {
        program.install.theCaptionLine = data.settings.msgOnStartup;
        program.ShowNotice();
    }
    FileSystem& files = program.source.Files();
    program.state.cdFlagPresent = PathExists(files, program.state.sourceFolder + "\\cdflag.dat");
    PrepareAnimation(program.state, files);
    program.state.audioState = AudioStateAtStartUp(
        data.settings.audioPlay, program.state.silentLevel == SilentLevel::Interactive,
        data.settings.showWelcome);
    if (program.state.audioState == 1) program.StartBackgroundMusic(data.settings.audioLoop);

    const int16_t language = program.state.languageBase;
    if (language >= 800 && language <= 1200 && welcome.IsOpen()) {
        ApplyLanguageFont(welcome.Greeting(), 0, language);
        ApplyLanguageFont(welcome.ProductName(), 0, language);
    }
    if (welcome.IsOpen()) SetWindowTextA(welcome.Greeting(), program.Message(1).c_str());
    if (program.Message(1).find("??") != std::string::npos) program.state.languageBase = 100;

    GuardStartupErrors(program, [&] {
        welcome.EnableFadeTimer(true);
        if (program.state.silentLevel == SilentLevel::Interactive && data.settings.showWelcome) {
            SetWindowTextA(welcome.Greeting(), program.Message(1).c_str());
            const std::string caption = SplashProductCaption(
                data.settings.name, data.settings.version, data.settings.welcomeVersion);
            SetWindowTextA(welcome.ProductName(), caption.c_str());
            const int size = SplashFontSize(caption, program.state.languageBase, IsAnsiLeadByte);
            if (size != 24) welcome.SetFontSize(size, DEFAULT_CHARSET, L"Arial");
            welcome.ShowSplash([this] { HandOverAfterSplash(); });
            return;
        }
        welcome.EnableFadeTimer(false);
        welcome.Hide();
        LoadInstall(program, data);
        DecideAndShowWindow(DecisionVariant::Direct);
    });
}

} // namespace qvl::win32
