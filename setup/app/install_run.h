#pragma once
// One install run over the Win32 services: the context the pipeline works on,
// its log and journal, and the stages, alive together for as long as the
// window needs them (a failure's notice and second rollback come after the
// pipeline has returned).

#include "setup/app/setup_program.h"
#include "setup/app/startup_data.h"
#include "setup/base/registry_helpers.h"
#include "setup/engine/install_context.h"
#include "setup/engine/install_log.h"
#include "setup/engine/undo_journal.h"
#include "setup/pipeline/install_stages.h"
#include "setup/pipeline/pipeline.h"
#include "setup/platform/win32/win32_component_host.h"
#include "setup/platform/win32/win32_engine_services.h"
#include "setup/platform/win32/win32_file_reader.h"
#include "setup/platform/win32/win32_file_sizes.h"
#include "setup/platform/win32/win32_file_system.h"
#include "setup/platform/win32/win32_file_version.h"
#include "setup/platform/win32/win32_fs_redirection.h"
#include "setup/platform/win32/win32_lifecycle_services.h"
#include "setup/platform/win32/win32_local_calendar.h"
#include "setup/platform/win32/win32_process_runner.h"
#include "setup/platform/win32/win32_registry.h"
#include "setup/platform/win32/win32_restart_replacement.h"
#include "setup/platform/win32/win32_shell_folders.h"
#include "setup/platform/win32/win32_shell_links.h"
#include "setup/steps/finishing.h"

namespace qvl::win32 {

class InstallRun {
  public:
    // program, data: the run's state the pipeline works on; observer: the
    // window's side while the pipeline runs.
    InstallRun(SetupProgram& program, StartupData& data, InstallObserver& observer,
               const LinkCheckBoxes& boxes);
    InstallRun(const InstallRun&) = delete;
    InstallRun& operator=(const InstallRun&) = delete;

    // Refuses (and ends the program) when this version is installed already.
    InstallOutcome Run(bool wizardLoaded);
    InstallContext& Context() { return context_; }
    InstallLog& Log() { return log_; }
    // A file was parked to be replaced at the next restart.
    bool RestartNeeded() const;

  private:
    SetupProgram& program_;
    // The source folder's files, overlaid by the packed program when there is one.
    FileSystem& files_{program_.source.Files()};
    Win32OutputFiles outputs_;
    Win32Registry registry_;
    RegistryHelpers registryHelpers_{registry_};
    Win32FsRedirection redirection_;
    Win32ProgramResources resources_;
    Win32PrivateFolders privateFolders_;
    Win32ShellNotify shellNotify_;
    Win32Clock clock_;
    FileVersionReader& versions_{program_.source.Versions()};
    Win32ComponentHost components_;
    Win32RestartReplacement restart_;
    Win32ShellFolders shell_;
    Win32ShellLinks links_;
    FileReader& reader_{program_.source.Reader()};
    FileSizes& sizes_{program_.source.Sizes()};
    Win32LocalCalendar calendar_;
    Win32ProcessRunner runner_;
    Win32ProgramStarter starter_;
    Win32Waiting waiting_;
    Win32RunningProcesses processes_;
    Win32SystemRestore restore_;
    Win32ProgramManifests manifests_;
    LinkCheckBoxes boxes_;
    InstallLog log_{files_, outputs_, clock_};
    UndoJournal journal_;
    InstallContext context_;
    InstallStages stages_;
};

// Ends the program with the notice when this very version is installed already ("/CLEAR"
// removes its entries first). The classic window calls it when the user starts the install,
// the wizard when it opens; a run calls it again before it installs.
void CheckAlreadyInstalledOrEnd(SetupProgram& program, const SetupSettings& settings);

// FindPreviousInstall over the product's upgrade list; fills the program's PreviousInstall and
// says whether one was found.
bool FindPreviousInstallOfProgram(SetupProgram& program, const SetupSettings& settings);

// After a successful install: the closing message, the restart, the product's program and its
// README, as the user left the boxes of the success window or the wizard's last page.
void FinishAfterInstall(SetupProgram& program, const SetupSettings& settings,
                        const PlatformInfo& platform, const FinishingChoices& choices);

// A silent run that shows no success window opens the product's program (unless /NOAUTORUN).
void OpenProgramAfterSilentInstall(SetupProgram& program, const SetupSettings& settings,
                                   const PlatformInfo& platform);

} // namespace qvl::win32
