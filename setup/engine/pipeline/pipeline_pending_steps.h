#pragma once
// Stand-ins for the pipeline stages whose modules are not built yet (links,
// registry statements, uninstall file, Add/Remove Programs, upgrades,
// patches, running processes, restore points, run programs, the manifest
// level, associations). Each writes the lines its own step frames itself
// with and changes nothing on the machine; the pipeline writes the rest.
// Replace each with its module as that lands.

#include "setup/engine/pipeline_steps.h"

namespace qvl {

class PendingSteps final : public AssociationStep,
                           public RunningProcessStep,
                           public RestorePointStep,
                           public UpgradeStep,
                           public PatchStep,
                           public LinkStep,
                           public RegistryStatementStep,
                           public UninstallFileStep,
                           public ArpEntryStep,
                           public ExecutionLevelStep,
                           public RunProgramStep {
  public:
    StageResult AddAssociationStatements(InstallContext&) override { return {}; }
    StageResult CheckRunningProcesses(InstallContext& context) override;
    StageResult BeginRestorePoint(InstallContext&) override { return {}; }
    StageResult EndRestorePoint(InstallContext&) override { return {}; }
    StageResult PreinstallUpgrade(InstallContext& context, bool& removedOldVersion) override;
    StageResult PostcopyUpgrade(InstallContext& context) override;
    StageResult SpecialPatchProcessing(InstallContext&) override { return {}; }
    StageResult EndPatch(InstallContext&) override { return {}; }
    StageResult AddPatchUninstallLink(InstallContext&) override { return {}; }
    StageResult CreateLinks(InstallContext&) override { return {}; }
    StageResult DeleteRegistryValues(InstallContext&) override { return {}; }
    StageResult DeleteRegistryKeys(InstallContext&) override { return {}; }
    StageResult CreateRegistryKeys(InstallContext&) override { return {}; }
    StageResult SetRegistryValues(InstallContext&) override { return {}; }
    StageResult GetUninstallFilePath(InstallContext&) override { return {}; }
    StageResult WriteUninstallFile(InstallContext&) override { return {}; }
    StageResult WriteArpEntry(InstallContext&) override { return {}; }
    std::optional<std::string> ReadExecutionLevel(InstallContext&) override { return std::nullopt; }
    StageResult RunPrograms(InstallContext&) override { return {}; }
};

// The pending steps with a copy stage, for the composition root.
PipelineSteps PipelineStepsWith(CopyStage& copy, PendingSteps& pending);

} // namespace qvl
