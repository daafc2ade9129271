#pragma once
// The stages one install run is made of, each carried out by its module:
// the copy engine, the links, the registry statements, the associations, the
// uninstall definition file and the Add/Remove Programs entry. Stages whose
// modules are not built yet are the pending steps.

#include "setup/engine/copy_engine.h"
#include "setup/engine/package_seal_stage.h"
#include "setup/engine/pipeline/pipeline_pending_steps.h"
#include "setup/platform/file_reader.h"
#include "setup/platform/file_sizes.h"
#include "setup/platform/local_calendar.h"
#include "setup/platform/shell_folders.h"
#include "setup/platform/shell_links.h"
#include "setup/steps/arp_entry_stage.h"
#include "setup/steps/associations_stage.h"
#include "setup/steps/links_stage.h"
#include "setup/steps/registry_statements_stage.h"
#include "setup/steps/uninstall_file_stage.h"

namespace qvl {

// The system services the stages need beyond those of the install context.
struct InstallStageServices {
    CopyEngineServices copy;
    ShellFolders& shellFolders;
    ShellLinks& shellLinks;
    FileReader& fileReader; // registry data read from text files, the package's files
    FileSizes& fileSizes;   // the installed size for Add/Remove Programs
    LocalCalendar& calendar;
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
    LinkStage links_;
    RegistryStatementStage registry_;
    UninstallFileStage uninstallFile_;
    ArpEntryStage arpEntry_;
    PendingSteps pending_;
    PackageSealStage seal_;
    PipelineSteps steps_;
};

} // namespace qvl
