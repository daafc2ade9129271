#pragma once
// The stages of the install pipeline, in their order; the table in
// pipeline_stages.cpp names them with their conditions.

#include "setup/pipeline/pipeline_stages.h"

namespace qvl::stages {

// Logs announcement and the switch's outcome; a failure does not stop the install.
void SwitchRedirectionOff(InstallContext& context, const char* announcement);

// Before the copy (pipeline_stages.cpp).
StageResult Start(PipelineRun& run);
StageResult OpenLog(PipelineRun& run);
StageResult InsertInstallationFolder(PipelineRun& run);
StageResult CheckPackageSeal(PipelineRun& run);
StageResult RedirectionOff(PipelineRun& run);
StageResult RunningPrograms(PipelineRun& run);
StageResult BeginRestorePoint(PipelineRun& run);
StageResult PatchUninstallerName(PipelineRun& run);
StageResult PreinstallUpgrade(PipelineRun& run);

// pipeline_uninstaller.cpp
StageResult PrepareUninstaller(PipelineRun& run);

// pipeline_setup_copies.cpp
StageResult AddSetupCopies(PipelineRun& run);
StageResult AddUpdateModule(PipelineRun& run);

// The copy and its end (pipeline_copy_stages.cpp).
StageResult CopyFiles(PipelineRun& run);
StageResult RedirectionBackOn(PipelineRun& run);
StageResult StartOver(PipelineRun& run);
StageResult AfterCopy(PipelineRun& run);
StageResult FreeDefinitionLines(PipelineRun& run);

// After the copy (pipeline_step_stages.cpp).
StageResult PostcopyUpgrade(PipelineRun& run);
StageResult UninstallFilePath(PipelineRun& run);
StageResult SpecialPatchProcessing(PipelineRun& run);
StageResult CloseCancel(PipelineRun& run);
StageResult Links(PipelineRun& run);
StageResult RegistryStatements(PipelineRun& run);
StageResult ArpEntry(PipelineRun& run);
StageResult ExecutionLevel(PipelineRun& run);
StageResult UninstallFile(PipelineRun& run);
StageResult RunPrograms(PipelineRun& run);
StageResult EndPatch(PipelineRun& run);
StageResult EndRestorePoint(PipelineRun& run);
StageResult Finish(PipelineRun& run);

} // namespace qvl::stages
