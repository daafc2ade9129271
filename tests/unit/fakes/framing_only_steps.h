#pragma once
// Steps that write only the lines their real steps frame themselves with and change nothing,
// so that a test of the pipeline sees its own frame lines alone.

#include "setup/engine/install_log.h"
#include "setup/engine/pipeline_steps.h"

namespace qvl::fakes {

class FramingOnlySteps final : public RunningProcessStep,
                               public RestorePointStep,
                               public UpgradeStep,
                               public PatchStep,
                               public ExecutionLevelStep,
                               public RunProgramStep {
  public:
    StageResult CheckRunningProcesses(InstallContext& context) override {
        context.log.WriteLine("");
        return {};
    }
    StageResult BeginRestorePoint(InstallContext&) override { return {}; }
    StageResult EndRestorePoint(InstallContext&) override { return {}; }
    StageResult PreinstallUpgrade(InstallContext& context, bool& removedOldVersion) override {
        removedOldVersion = false;
        context.log.LogStep(" - BEGIN Preinstall Upgrade Processing");
        context.log.LogStep(" - END Preinstall Upgrade Processing");
        context.log.WriteLine("");
        return {};
    }
    StageResult PostcopyUpgrade(InstallContext& context) override {
        context.log.LogStep(" - BEGIN Postcopy Upgrade Processing");
        context.log.LogStep(" - END Postcopy Upgrade Processing");
        return {};
    }
    void DiscardSavedFiles(InstallContext&) override {}
    StageResult SpecialPatchProcessing(InstallContext&) override { return {}; }
    StageResult EndPatch(InstallContext&) override { return {}; }
    std::optional<std::string> ReadExecutionLevel(InstallContext&) override { return std::nullopt; }
    StageResult RunPrograms(InstallContext&) override { return {}; }
};

} // namespace qvl::fakes
