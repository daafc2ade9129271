#pragma once
// The upgrade steps of the install pipeline: before the copy the upgrade files are saved and
// the old version is removed; after it the files are put back and the external upgrade
// program is scheduled.

#include "setup/definition/item_lists.h"
#include "setup/engine/pipeline_steps.h"
#include "setup/platform/process_runner.h"
#include "setup/platform/shell_folders.h"
#include "setup/platform/waiting.h"
#include "setup/steps/step_log.h"

#include <string>
#include <vector>

namespace qvl {

// Puts ExternalUpgradeProgram + " " + the installation folder first in the run-program list,
// waited for. A full list loses its last item.
void AddExternalUpgradeProgram(BoundedList<RunProgramItem, 100>& runPrograms,
                               const std::string& externalProgram, const std::string& programPath,
                               StepLog& log);

struct UpgradeServices {
    ProcessRunner& runner;
    Waiting& waiting;
    ShellFolders& shellFolders; // the VirtualStore folders
};

class UpgradeStage final : public UpgradeStep {
  public:
    explicit UpgradeStage(const UpgradeServices& services) : services_(services) {}

    // The temporary upgrade location lies in the run's private folder, where no other user
    // can plant or read files.
    StageResult PreinstallUpgrade(InstallContext& context, bool& removedOldVersion) override;
    StageResult PostcopyUpgrade(InstallContext& context) override;
    void DiscardSavedFiles(InstallContext& context) override;

  private:
    std::string UpgradeTempFolder(InstallContext& context, StageResult& result);

    UpgradeServices services_;
    std::string tempFolder_;
    std::vector<std::string> restoredCopies_;
};

} // namespace qvl
