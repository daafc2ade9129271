#pragma once
// The stages one install run is made of, each carried out by its module: the copy engine, the
// running-process check, the restore point, the upgrade and patch steps, the links, the
// registry statements, the associations, the uninstall definition file, the Add/Remove
// Programs entry and the run programs.

#include "setup/engine/copy_engine.h"
#include "setup/engine/package_seal_stage.h"
#include "setup/platform/file_reader.h"
#include "setup/platform/file_sizes.h"
#include "setup/platform/local_calendar.h"
#include "setup/platform/process_runner.h"
#include "setup/platform/program_manifests.h"
#include "setup/platform/program_starter.h"
#include "setup/platform/running_processes.h"
#include "setup/platform/shell_folders.h"
#include "setup/platform/shell_links.h"
#include "setup/platform/system_restore.h"
#include "setup/platform/waiting.h"
#include "setup/steps/arp_entry_stage.h"
#include "setup/steps/associations_stage.h"
#include "setup/steps/links_stage.h"
#include "setup/steps/patch_stage.h"
#include "setup/steps/registry_statements_stage.h"
#include "setup/steps/restore_point_stage.h"
#include "setup/steps/run_programs_stage.h"
#include "setup/steps/running_processes_stage.h"
#include "setup/steps/uninstall_file_stage.h"
#include "setup/steps/upgrade_stage.h"

namespace qvl {

// The services of the steps around the product's life cycle: other programs (the old
// uninstaller, the run programs, running processes), pauses, restore points, manifests.
struct LifecycleServices {
    ProcessRunner& runner;
    ProgramStarter& starter;
    Waiting& waiting;
    RunningProcesses& processes;
    SystemRestore& restore;
    ProgramManifests& manifests;
};

// The system services the stages need beyond those of the install context.
struct InstallStageServices {
    CopyEngineServices copy;
    ShellFolders& shellFolders;
    ShellLinks& shellLinks;
    FileReader& fileReader; // registry data read from text files, the package's files
    FileSizes& fileSizes;   // the installed size for Add/Remove Programs
    LocalCalendar& calendar;
    LifecycleServices lifecycle;
};

class InstallStages {
  public:
    // boxes: the window's link check boxes, read when the links are made.
    InstallStages(const InstallStageServices& services, const LinkCheckBoxes& boxes);
    InstallStages(const InstallStages&) = delete;
    InstallStages& operator=(const InstallStages&) = delete;

    PipelineSteps& Steps() { return steps_; }

  private:
    CopyEngine copy_;
    AssociationStage associations_;
    RunningProcessStage runningProcesses_;
    RestorePointStage restorePoint_;
    UpgradeStage upgrade_;
    PatchStage patch_;
    LinkStage links_;
    RegistryStatementStage registry_;
    UninstallFileStage uninstallFile_;
    ArpEntryStage arpEntry_;
    RunProgramStage runPrograms_;
    PackageSealStage seal_;
    PipelineSteps steps_;
};

} // namespace qvl
