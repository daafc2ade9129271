/*
 * Runs the start-up decisions as one chain. Each step of InstallLoad::Run either returns true so
 * the next step runs, or records a fatal report and stops the chain. In order, the steps turn away
 * unsupported Windows, settle administrator rights and the install scope, and run the requirement
 * and custom checks. They then call the injected services for folders and settings, choose a base
 * folder, test that its drive can be written and propose the folder. The class works through
 * references into the caller's settings, run state and install members, and gathers reports and
 * log lines in one InstallLoadResult that Run moves out at the end.
 */
#include "setup/environment/install_load.h"

#include "setup/base/command_line.h"
#include "setup/base/program_commands.h"
#include "setup/base/text.h"
#include "setup/environment/custom_check.h"
#include "setup/environment/windows_names.h"
#include "setup/platform/error_text.h"
#include "setup/platform/registry.h"

namespace qvl {

namespace {

// Texts ending in Return become a report's silentReturnText for silent runs; the others are shown
// as notices or boxes.
constexpr const char* kNotSupportedReturn = "Your version of Windows is not supported.";
constexpr const char* kAdministratorReturn = "Administrator account required to install this.";
constexpr const char* kWindows7Box =
    "Your operating system is v7.0 or higher which is not supported by this installer version. "
    "Please check with the provider of this program for an update.";
constexpr const char* kRedirectionNotice =
    "Error: 64-Bit file redirection not working correctly. You cannot install this program.";
constexpr const char* kRedirectionReturn = "64-Bit file redirection is not working correctly.";
constexpr const char* kBothAdminSettings =
    "QVLSET.DAT ERROR:You cannot use the BYPASSADMINCHECK:1 setting if you also use the "
    "ALLOWNONADMIN:1 setting.  If you want to allow a non-admin to install, just use the "
    "ALLOWNONADMIN:1 setting and remove the BYPASSADMINCHECK:1 setting.";
constexpr const char* kRightsNotice = "Error: Insufficient user rights.  This program can only be "
                                      "installed through an Administrator account.";
constexpr const char* kRightsReturn =
    "Insufficient user rights. This program can only be installed through an Administrator "
    "account.";
// Name of a folder that is created and removed again to test writing; only whether both calls
// succeed matters.
constexpr const char* kDriveProbe = "1928283Test";

// Attaches the text a silent run returns to a report and hands the report back, so one fatal
// report carries both what is shown and what is returned.
Report Stop(Report report, std::string returnText) {
    report.silentReturnText = std::move(returnText);
    return report;
}

// Drops at most one trailing backslash, so "C:\" becomes "C:".
std::string WithoutTrailingBackslash(std::string path) {
    if (!path.empty() && path.back() == '\\') path.pop_back();
    return path;
}

// Adds a backslash only when the folder lacks one, so "C:\" and "D:\Apps" both get a single
// separator before the name.
std::string Join(const std::string& folder, const std::string& name) {
    if (!folder.empty() && folder.back() == '\\') return folder + name;
    return folder + "\\" + name;
}

// ASCII-only uppercase: digits, spaces and any non-ASCII byte come back unchanged.
char UpperLetter(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}

// One run of the start-up decisions, built fresh by each RunInstallLoad call. It holds references
// into the caller's state and services, so every change it makes to settings, run state or install
// members is already visible to the caller.
class InstallLoad {
  public:
    // args_ keeps an uppercase copy of the command arguments, so a switch is found by Has in any
    // letter case.
    InstallLoad(InstallLoadState& state, InstallLoadServices& services)
        : s_(state), settings_(state.settings), run_(state.run), install_(state.install),
          svc_(services), args_(text::Upper(state.run.commandArgs)) {}

    // The && chain runs a step only while every earlier one returned true, and a failing step has
    // already filled r_ through Fail or set endedByWindow. The order matters: RefuseWindows sets
    // registry64BitView, which PrepareAndCheck uses. ApplyAdministratorRules sets isAdmin and
    // installScope for ChooseBase and ApplyScopes. ChooseBase fills base_, which TestDrive and
    // ProposeFolder use.
    InstallLoadResult Run() {
        r_.bypassedChecks = Has("/BYPASSCHECKS");
        install_.qvlVersion = s_.ownVersion;
        install_.initCurrentDir = WithoutTrailingBackslash(run_.sourceFolder);
        if (RefuseWindows() && ApplyAdministratorRules() && PrepareAndCheck() &&
            ReadFoldersAndSettings() && ChooseBase() && ApplyScopes() && TestDrive())
            ProposeFolder();
        return std::move(r_);
    }

  private:
    bool Has(const char* commandSwitch) const { return text::Contains(args_, commandSwitch); }
    bool Diagnostic() const { return IsDiagnosticMode(run_.commandArgs); }
    bool VerySilent() const { return run_.silentLevel == SilentLevel::VerySilent; }
    // Stores the fatal report and returns false, so a step can write return Fail(...) and break
    // the chain in Run.
    bool Fail(Report report) {
        r_.outcome.fatal = std::move(report);
        return false;
    }
    // Appends the outcome's non-fatal reports first, so they are shown before any fatal one it
    // carries; returns false only when the outcome is fatal.
    bool Take(const Outcome& outcome) {
        r_.outcome.reports.insert(r_.outcome.reports.end(), outcome.reports.begin(),
                                  outcome.reports.end());
        if (outcome.fatal) return Fail(*outcome.fatal);
        return true;
    }
    // Tested and found not to be one; unknown (the test was bypassed) is not "no".
    bool KnownNonAdministrator() const { return run_.isAdmin == AdminRights::Absent; }
    // Both the setting and the machine must be 64-bit; a 64-bit product on 32-bit Windows gives
    // false here and is turned away by the ALL32BIT exclusion instead.
    bool Is64BitInstall() const { return settings_.installAs64Bit && s_.platform.is64BitWindows; }

    // Refusals in order: a major version below 4 always fails. Above 6 fails unless noLimitOs is
    // set, with a box for runs that show windows and the return text for very silent ones. Next
    // comes the redirection test for 64-bit installs, then the exclusion list, which /BYPASSCHECKS
    // skips.
    bool RefuseWindows() {
        const PlatformInfo& p = s_.platform;
        if (p.osMajor < 4) return Fail(Stop(Report::Message(53), kNotSupportedReturn));
        if (!settings_.noLimitOs && p.osMajor > 6) {
            if (VerySilent()) return Fail(Stop(Report::Message(53), kNotSupportedReturn));
            r_.outcome.reports.push_back(Report::Message(53));
            return Fail(Report::ErrorBox(kWindows7Box));
        }
        // A 64-bit product refuses 32-bit Windows through the exclusion list.
        if (settings_.installAs64Bit) settings_.noInstall += ",ALL32BIT";
        if (Is64BitInstall()) {
            // Redirection is switched off and straight back on; either call failing stops the run
            // with the notice and its return text.
            const WinError off = svc_.redirection.DisableFsRedirection();
            const WinError on = svc_.redirection.RevertFsRedirection();
            if (off != winerr::kSuccess || on != winerr::kSuccess)
                return Fail(Stop(Report::Notice(kRedirectionNotice), kRedirectionReturn));
        }
        if (!r_.bypassedChecks && MatchesExclusionList(settings_.noInstall, p))
            return Fail(Stop(Report::Message(53), kNotSupportedReturn));
        // Set only after every refusal has passed; PrepareAndCheck turns it into the 64-bit view
        // flag for the registry checks.
        r_.registry64BitView = Is64BitInstall();
        return true;
    }

    // With bypassAdminCheck no test is made and the scope is 1, but combining it with
    // allowNonAdmin is a fatal settings error. Otherwise NT asks the system and other platforms
    // count as administrator.
    bool ApplyAdministratorRules() {
        if (settings_.bypassAdminCheck) {
            run_.installScope = 1;
            if (settings_.allowNonAdmin) return Fail(Report::Notice(kBothAdminSettings));
            return true;
        }
        if (s_.platform.IsNt()) {
            const AdministratorAnswer answer = svc_.facts.IsAdministrator();
            run_.isAdmin = answer.isMember ? AdminRights::Present : AdminRights::Absent;
            // The error is only logged; isAdmin has already been taken from isMember above.
            if (answer.error != winerr::kSuccess)
                r_.log.push_back("Administrator test failed (" + DescribeWinError(answer.error) +
                                 "); counted as not an administrator.");
        } else {
            run_.isAdmin = AdminRights::Present;
        }
        // Diagnostic mode lets a known non-administrator go on even without allowNonAdmin.
        if (!settings_.allowNonAdmin && KnownNonAdministrator() && !Diagnostic())
            return Fail(Stop(Report::Message(64), kAdministratorReturn));
        if (run_.isAdmin == AdminRights::Present) run_.installScope = 1;
        // An allowed non-administrator gets dotNetDownload "2", except that a setting of "0" stays
        // "0".
        if (KnownNonAdministrator() && settings_.allowNonAdmin && settings_.dotNetDownload != "0")
            settings_.dotNetDownload = "2";
        return true;
    }

    // Copies QVLInternetUpdater.exe from the setup folder into the temp folder as QVLIU.exe;
    // downloaderPlaced records whether that copy succeeded.
    void PlaceDownloader() {
        // Best effort: the download window finds the downloader or does without.
        const std::string target = run_.tempFolder + "\\QVLIU.exe";
        install_.downloaderPlaced = false;
        svc_.files.Delete(target);
        // A target still present after the delete is left in place and downloaderPlaced stays
        // false.
        if (svc_.files.GetAttributes(target).error == winerr::kSuccess) return; // not ours
        const std::string beside = install_.initCurrentDir + "\\QVLInternetUpdater.exe";
        if (svc_.files.GetAttributes(beside).error == winerr::kSuccess)
            install_.downloaderPlaced = svc_.files.Copy(beside, target, false) == winerr::kSuccess;
    }

    // /BYPASSCHECKS skips both the requirement checks and the custom check program. The psapi.dll
    // note and the audio start happen either way.
    bool PrepareAndCheck() {
        if (svc_.findSystemFolders) svc_.findSystemFolders();
        PlaceDownloader();
        if (!r_.bypassedChecks) {
            // The registry is read in the 64-bit view only when RefuseWindows chose it; English
            // texts are chosen when languageBase is 100.
            RequirementServices checks{svc_.facts,
                                       svc_.registry,
                                       svc_.files,
                                       run_.systemFolder,
                                       r_.registry64BitView ? regaccess::kWow64_64Key : 0u,
                                       svc_.message,
                                       run_.languageBase == 100,
                                       svc_.showMissingComponent};
            RequirementResult result =
                CheckRequirements(settings_, s_.platform, run_.commandArgs, checks);
            r_.measures = result.measures;
            install_.windowsInstallerVersion = result.measures.windowsInstaller;
            if (result.missingComponent) {
                install_.requirementProgram = result.missingComponent->program;
                install_.requirementDownload = result.missingComponent->download;
            }
            // The window has already ended the program, so no fatal report is added; Continues()
            // reads endedByWindow instead.
            if (result.endedByWindow) {
                r_.endedByWindow = true;
                return false;
            }
            if (!Take(result.outcome)) return false;
            // runCheckExe is made absolute against the setup folder; its log lines join r_.log and
            // a fatal outcome stops the chain.
            if (!settings_.runCheckExe.empty()) {
                const std::string command =
                    AbsoluteCommand(settings_.runCheckExe, install_.initCurrentDir);
                svc_.files.AsFile(ProgramCommandOf(command).program);
                CustomCheckResult custom =
                    RunCustomCheck(command, svc_.runner, svc_.files, run_.tempFolder,
                                   run_.silentLevel, svc_.message, svc_.customCheckTimeoutMs);
                r_.log.insert(r_.log.end(), custom.log.begin(), custom.log.end());
                if (!Take(custom.outcome)) return false;
            }
        }
        // Only logged: a missing psapi.dll never stops the run.
        if (s_.platform.IsNt() &&
            svc_.files.GetAttributes(run_.systemFolder + "\\psapi.dll").error != winerr::kSuccess)
            r_.log.push_back("psapi.dll is missing from the system folder; none is placed.");
        // Only state 2 starts the audio here; setting 1 afterwards keeps a second pass from
        // starting it again.
        if (run_.audioState == 2) {
            if (svc_.startAudio) svc_.startAudio();
            run_.audioState = 1;
        }
        return true;
    }

    bool ReadFoldersAndSettings() {
        // Without the service nothing is read and the chain goes on.
        if (!svc_.resolveFoldersAndReadPass1) return true;
        return Take(svc_.resolveFoldersAndReadPass1());
    }

    // True only for an existing directory; a file of that name or an attributes error gives false.
    bool FolderExists(const std::string& path) {
        const AttributesResult found = svc_.files.GetAttributes(path);
        return found.error == winerr::kSuccess && (found.attributes & fileattr::kDirectory);
    }

    // Administrators, and users not known to be non-administrators, take initialBasePath when it
    // is an existing folder and programFilesFolder otherwise. An allowed non-administrator needs
    // an answer from checkNonAdminInstall and gets scope 2. Its base is replaced by
    // initialBasePath only when that folder exists and does not contain the Program Files folder;
    // a path containing the Windows or system folder is fatal.
    bool ChooseBase() {
        const std::string& initial = settings_.initialBasePath;
        if (!(settings_.allowNonAdmin && KnownNonAdministrator())) {
            base_ = !initial.empty() && FolderExists(initial) ? initial : run_.programFilesFolder;
            return true;
        }
        const std::optional<std::string> perUser =
            svc_.checkNonAdminInstall ? svc_.checkNonAdminInstall() : std::nullopt;
        if (!perUser) return Fail(Stop(Report::Message(64), kAdministratorReturn));
        run_.installScope = 2;
        base_ = *perUser;
        if (initial.empty()) return true;
        const std::string upper = text::Upper(initial);
        // Case-insensitive containment, and an empty folder never matches. For example,
        // "c:\windows\apps" contains "C:\Windows".
        auto names = [&upper](const std::string& folder) {
            return !folder.empty() && text::Contains(upper, text::Upper(folder));
        };
        if (names(run_.windowsFolder) || names(run_.systemFolder)) return Fail(Report::Message(64));
        if (FolderExists(initial) && !names(run_.programFilesFolder)) base_ = initial;
        return true;
    }

    // Link conversions run only for scope 1. When both switches are given, /CURRENTUSER is
    // converted first and /ALLUSERS last.
    bool ApplyScopes() {
        if (run_.installScope == 1) {
            if (Has("/CURRENTUSER") && svc_.convertLinkScope) svc_.convertLinkScope(1);
            if (Has("/ALLUSERS") && svc_.convertLinkScope) svc_.convertLinkScope(2);
            if (settings_.showLinkChangeOption && svc_.detectLinkScope) svc_.detectLinkScope();
        }
        // Scope 2 writes under the current user's root, and any other scope under the local
        // machine.
        run_.scopeRoot = run_.installScope == 2 ? regroot::kCurrentUser : regroot::kLocalMachine;
        // No bootstrapper started us: nothing could start the finishing
        // programs without elevation.
        if (!Diagnostic() && !Has("/BS")) settings_.requiresElevatedAdmin = true;
        return true;
    }

    // Creating and removing a folder there works.
    bool CanWriteIn(const std::string& folder) {
        // A failed removal counts as not writable even when the creation worked, and the probe
        // folder then stays behind.
        const std::string probe = Join(folder, kDriveProbe);
        if (svc_.files.CreateFolder(probe) != winerr::kSuccess) return false;
        return svc_.files.RemoveFolder(probe) == winerr::kSuccess;
    }

    // For a lettered path, za becomes the lowercased drive with its colon, and thelet is its first
    // character. For example, "D:\Apps" gives "d:" because 'D' | 0x20 is 'd'. Any other path, such
    // as a network path, is kept whole in za.
    void SetDriveOf(const std::string& path) {
        const bool lettered = path.size() >= 2 && path[1] == ':';
        install_.za = lettered ? std::string{static_cast<char>(path[0] | 0x20), ':'} : path;
        install_.thelet = install_.za.substr(0, 1);
    }

    // dir1_ falls back to the setup folder when no base was chosen, and zb cuts a bare root "C:\"
    // to "C:". If dir1_ cannot be written, the root of the other drive is tried: D after C, and C
    // after any other drive.
    bool TestDrive() {
        dir1_ = base_.empty() ? install_.initCurrentDir : base_;
        SetDriveOf(dir1_);
        install_.zb = dir1_;
        if (install_.zb.size() == 3 && install_.zb.back() == '\\') install_.zb.resize(2);
        if (CanWriteIn(dir1_)) return true;

        // An empty thelet maps to a space, which is not C, so C is tried.
        const char other =
            UpperLetter(install_.thelet.empty() ? ' ' : install_.thelet[0]) == 'C' ? 'D' : 'C';
        const std::string otherRoot = std::string{other, ':', '\\'};
        r_.log.push_back("Cannot write in " + dir1_ + "; trying drive " + other + ":");
        // The second drive must both exist as a folder and be writable; otherwise the run ends
        // with the rights notice.
        if (!FolderExists(otherRoot) || !CanWriteIn(otherRoot))
            return Fail(Stop(Report::Notice(kRightsNotice), kRightsReturn));
        // The proposal follows the drive that can be written; the base lay on
        // the other one.
        dir1_ = otherRoot;
        SetDriveOf(dir1_);
        // Clearing base_ sends ProposeFolder down its drive-letter branch.
        base_.clear();
        return true;
    }

    // iType overrides installType when it is set. progpath is the base, or Program Files on drive
    // thelet when there is none. dlpath is "false" when the product folder can be created there
    // and "true" otherwise; a folder made by this test is removed at once. initText1 joins dir1_
    // with the product folder name, and dir1Path passes dir1_ back.
    void ProposeFolder() {
        if (!install_.iType.empty()) run_.installType = install_.iType;
        if (!base_.empty()) {
            install_.progpath = base_;
        } else {
            install_.progpath = install_.thelet + ":\\Program Files";
            // Success is taken to mean the folder was absent, so the folder just made is removed
            // and progpath cleared.
            if (svc_.files.CreateFolder(install_.progpath) == winerr::kSuccess) {
                // The drive has no Program Files folder: propose its root.
                svc_.files.RemoveFolder(install_.progpath);
                install_.progpath.clear();
                // dir1_ moves to the root of thelet only when zb is empty or on another drive. For
                // example, zb "C:" with thelet "d" sets dir1_ to "d:\", while zb "D:" leaves dir1_
                // as it is.
                if (install_.zb.empty() ||
                    UpperLetter(install_.zb[0]) != UpperLetter(install_.thelet[0]))
                    dir1_ = install_.thelet + ":\\";
                install_.initText1 = Join(dir1_, ProductFolderName(settings_));
                r_.dir1Path = dir1_;
                return;
            }
        }
        const std::string productFolder = install_.progpath + "\\" + ProductFolderName(settings_);
        if (svc_.files.CreateFolder(productFolder) == winerr::kSuccess) {
            svc_.files.RemoveFolder(productFolder);
            install_.dlpath = "false";
        } else {
            install_.dlpath = "true";
        }
        // A bare drive such as "C:" gets its backslash back, so dir1Path reads "C:\"; longer paths
        // stand as they are.
        dir1_ = install_.progpath.size() <= 2 ? install_.progpath + "\\" : install_.progpath;
        install_.initText1 = Join(dir1_, ProductFolderName(settings_));
        r_.dir1Path = dir1_;
    }

    InstallLoadState& s_;
    SetupSettings& settings_;
    RunState& run_;
    InstallMembers& install_;
    InstallLoadServices& svc_;
    const std::string args_;
    InstallLoadResult r_;
    // Empty means no base, which TestDrive and ProposeFolder read as a cue to use the drive alone.
    std::string base_;
    std::string dir1_;
};

} // namespace

// A nonzero major gives "major.minor", so 2 and 5 give "2.5". For major 0, the text after "QVL
// SETUP V" up to the next space is taken, and comments2 wins when both comments have it. For
// example, comments "qvl setup v3.1b build" gives "3.1b". Without that text "0.minor" stays.
std::string OwnVersionText(int major, int minor, const std::string& comments,
                           const std::string& comments2) {
    if (major != 0) return std::to_string(major) + "." + std::to_string(minor);
    std::string version = std::to_string(major) + "." + std::to_string(minor);
    for (const std::string* value : {&comments, &comments2}) {
        const size_t at = text::Upper(*value).find("QVL SETUP V");
        if (at == std::string::npos) continue;
        const std::string rest = value->substr(at + 11);
        version = rest.substr(0, rest.find(' '));
    }
    return version;
}

// Each call builds a new InstallLoad, so nothing carries over between runs except what was written
// into state.
InstallLoadResult RunInstallLoad(InstallLoadState& state, InstallLoadServices& services) {
    return InstallLoad(state, services).Run();
}

// The same text serves as notice and as silent return text; error 7, for example, ends with "Error
// #7.".
Report UnknownInstallLoadError(int errorNumber) {
    const std::string text = "An unknown error occurred. The program cannot be installed. Error #" +
                             std::to_string(errorNumber) + ".";
    return Stop(Report::Notice(text), text);
}

} // namespace qvl
