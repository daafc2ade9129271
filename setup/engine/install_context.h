#pragma once
// Everything one installation run works on. Every stage and step takes the
// context as its argument and reaches nothing global: the parsed definition,
// the run state, the paths, the pipeline's flags, the log, the journal of
// changes, the operating-system services and the observer.

#include "setup/base/created_folders.h"
#include "setup/base/report.h"
#include "setup/base/run_state.h"
#include "setup/definition/definition_lines.h"
#include "setup/definition/item_lists.h"
#include "setup/definition/settings.h"
#include "setup/platform/win_errors.h"

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace qvl {

struct PlatformInfo;    // setup/environment/platform_info.h
struct PreviousInstall; // setup/steps/previous_install.h

class Clock;
class FileSystem;
class FsRedirection;
class InstallLog;
class InstallObserver;
class OutputFiles;
class PrivateFolders;
class ProgramResources;
class Registry;
class RegistryHelpers;
class ShellNotify;
class UndoJournal;

// The operating-system services of a run. The composition root passes the
// Win32 ones; tests pass fakes.
struct InstallServices {
    FileSystem& files;
    OutputFiles& outputs;
    Registry& registry;
    RegistryHelpers& registryHelpers; // carries the selected registry view
    FsRedirection& redirection;
    ProgramResources& resources;
    PrivateFolders& privateFolders;
    ShellNotify& shell;
    Clock& clock;
};

// The pipeline's own run state.
struct InstallFlags {
    bool cancelAllowed = false;     // the wizard's Cancel may end the install now
    bool installCommitted = false;  // from now on a cancel runs the new uninstaller
    bool restartRequested = false;  // the copy engine met existing targets: start over
    bool progressShown = false;     // SHOWPROGRESSBAR, off when no wizard window is loaded
    bool forceRestorePoint = false; // Alt+F11: make a restore point even when it would be skipped
};

// Folders and files the run works with; folders carry no trailing backslash.
struct InstallPaths {
    std::string ownFolder;         // the setup program's own folder (test-mode uninstaller)
    std::string runTempFolder;     // private folder of this run, made by the pipeline
    std::string uninstallerTemp;   // the uninstaller's temporary copy in runTempFolder
    std::string uninstallerPath;   // installation folder + "\" + settings.uninstallerName
    std::string uninstallFilePath; // the chosen uninstall definition file
    // The earlier installation's uninstaller, backed up in runTempFolder when
    // the copy replaced it; deleted when the install is through.
    std::string uninstallerBackup;
};

// What the copy engine and the backup steps count while they work; the
// uninstall definition file and the rollback read it afterwards.
struct InstallTally {
    std::vector<std::string> installedFiles; // ordinary files placed, in order
    CreatedFolderList createdFolders;        // folders made, sorted
    int32_t overwriteCount = 0;              // existing files replaced with a backup
    int32_t overwriteFolderNumber = 0;       // m of OverwriteFileBackups\m; 0 before a backup
    int16_t systemBackupCount = 0;
    int32_t systemBackupFolderNumber = 0; // n of SystemFileBackups\n; 0 before a backup
    int32_t inUseCounter = 0;
    // Folder levels the window created above a missing installation folder,
    // deepest first; the uninstaller removes them when they are empty.
    std::vector<std::string> madeProgramFolders;
    // The previous version's registry statements an upgrade takes over.
    std::vector<std::string> takenOverRegistry;
    // The sizes of files the copy engine placed, as listed when they were
    // copied, so that the Add/Remove Programs size does not ask for every
    // file again. Whatever rewrites a placed file later drops its entry.
    std::unordered_map<std::string, uint64_t> placedSizes;
};

// Facts about the machine the log header reports. The composition root fills
// them from the platform record (and, in diagnostic mode, the measurements).
struct MachineFacts {
    uint32_t osMajor = 0, osMinor = 0, osBuild = 0;
    uint32_t platformId = 2; // 2 is the NT family
    std::string servicePackText;
    uint32_t servicePackMajor = 0, servicePackMinor = 0;
    bool is64BitWindows = false;
    std::string systemWow64Folder;     // the 32-bit system folder of 64-bit Windows
    std::string runtimeLibraryVersion; // "-1" when it could not be found
};

// How a stage ended. A failing stage says why; the runner writes the
// critical-error block, rolls back and hands the notice to the window.
struct StageResult {
    enum class Kind {
        Continue, // go on with the next stage
        Fail,     // the installation failed
    };
    Kind kind = Kind::Continue;
    int32_t errorNumber = 0;
    std::string errorDescription;
    std::optional<Report> notice;   // what the window shows after the rollback
    bool writeCriticalError = true; // the critical-error block goes to the log
    bool rollBack = true;           // the run's changes are undone

    bool Failed() const { return kind == Kind::Fail; }
    static StageResult Continue() { return {}; }
    static StageResult Failure(int32_t errorNumber, std::string description,
                               std::optional<Report> notice) {
        StageResult result;
        result.kind = Kind::Fail;
        result.errorNumber = errorNumber;
        result.errorDescription = std::move(description);
        result.notice = std::move(notice);
        return result;
    }
};

struct InstallContext {
    SetupSettings& settings;
    ItemLists& items;
    DefinitionLines& definitionLines; // emptied after the copy; nothing later reads them
    RunState& run;
    InstallMembers& install; // ProgramPath, TheCaptionLine, DoingTheInstall, ProgramPathMade
    const PreviousInstall* previous = nullptr; // from the previous-version search
    const PlatformInfo* platform = nullptr;
    MachineFacts machine;
    InstallPaths paths;
    InstallFlags flags;
    InstallTally tally;
    InstallLog& log;
    UndoJournal& journal;
    InstallServices services;
    InstallObserver& observer;

    const std::string& ProgramPath() const { return install.programPath; }
    // One step of the wizard's progress bar when progress is shown: the
    // pipeline takes 8, the copy engine 11.
    void TakeProgressStep();
    bool IsUpgrade() const {
        return run.installType == kTypePatch && run.declaredType != kTypePatch;
    }
    bool IsPatch() const { return run.installType == kTypePatch && run.declaredType == kTypePatch; }
    // 64-bit install on 64-bit Windows: redirection is switched off around the copy.
    bool InstallsAs64Bit() const { return settings.installAs64Bit && machine.is64BitWindows; }
};

} // namespace qvl
