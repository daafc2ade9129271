#pragma once
// Stand-ins for the pipeline stages whose modules are not built yet
// (upgrades, patches, running processes, restore points, run programs, the
// manifest level). Each writes the lines its own step frames itself with and
// changes nothing on the machine; the pipeline writes the rest. Replace each
// with its module as that lands.

#include "setup/engine/pipeline_steps.h"

namespace qvl {

class PendingSteps final : public RunningProcessStep,
                           public RestorePointStep,
                           public UpgradeStep,
                           public PatchStep,
                           public ExecutionLevelStep,
                           public RunProgramStep {
  public:
    StageResult CheckRunningProcesses(InstallContext& context) override;
    StageResult BeginRestorePoint(InstallContext&) override { return {}; }
    StageResult EndRestorePoint(InstallContext&) override { return {}; }
    StageResult PreinstallUpgrade(InstallContext& context, bool& removedOldVersion) override;
    StageResult PostcopyUpgrade(InstallContext& context) override;
    StageResult SpecialPatchProcessing(InstallContext&) override { return {}; }
    StageResult EndPatch(InstallContext&) override { return {}; }
    std::optional<std::string> ReadExecutionLevel(InstallContext&) override { return std::nullopt; }
    StageResult RunPrograms(InstallContext&) override { return {}; }
};

} // namespace qvl
