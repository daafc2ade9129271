#pragma once
// The stages of the install pipeline that other modules carry out, one
// interface each, so that the pipeline can be run with any of them replaced.
// The pipeline writes the log lines that frame each call.

#include "setup/engine/install_context.h"

#include <optional>
#include <string>

namespace qvl {

// The file copy (the copy engine). Sets context.flags.restartRequested when
// targets already exist in the installation folder.
class CopyStage {
  public:
    virtual ~CopyStage() = default;
    virtual StageResult CopyInstallItems(InstallContext& context) = 0;
};

// File type associations become registry statements before the folder tokens
// are resolved.
class AssociationStep {
  public:
    virtual ~AssociationStep() = default;
    virtual StageResult AddAssociationStatements(InstallContext& context) = 0;
};

// Programs of the product that are running block an upgrade or a patch.
class RunningProcessStep {
  public:
    virtual ~RunningProcessStep() = default;
    // Ends with an empty line in the log.
    virtual StageResult CheckRunningProcesses(InstallContext& context) = 0;
};

class RestorePointStep {
  public:
    virtual ~RestorePointStep() = default;
    // Decides NOSYSTEMRESTORE (switches, the builder's key, forceRestorePoint)
    // and, when it is off, begins a restore point; logs the outcome. A begun
    // point is journalled so that a rollback removes it.
    virtual StageResult BeginRestorePoint(InstallContext& context) = 0;
    // EndRestorePoint with its frame lines and an empty line.
    virtual StageResult EndRestorePoint(InstallContext& context) = 0;
};

class UpgradeStep {
  public:
    virtual ~UpgradeStep() = default;
    // From " - BEGIN Preinstall Upgrade Processing" to its END line.
    // removedOldVersion: RemoveOldVersion ran (the old version is gone).
    virtual StageResult PreinstallUpgrade(InstallContext& context, bool& removedOldVersion) = 0;
    // From " - BEGIN Postcopy Upgrade Processing" to its END line.
    virtual StageResult PostcopyUpgrade(InstallContext& context) = 0;
    // Once the install has succeeded: the saved copies of the user's files go.
    virtual void DiscardSavedFiles(InstallContext& context) = 0;
};

class PatchStep {
  public:
    virtual ~PatchStep() = default;
    // Adjusts the previous installation's uninstall definition file.
    virtual StageResult SpecialPatchProcessing(InstallContext& context) = 0;
    virtual StageResult EndPatch(InstallContext& context) = 0;
};

class LinkStep {
  public:
    virtual ~LinkStep() = default;
    virtual StageResult AddPatchUninstallLink(InstallContext& context) = 0;
    virtual StageResult CreateLinks(InstallContext& context) = 0;
};

// The four kinds of registry statements, in the statement registry view.
class RegistryStatementStep {
  public:
    virtual ~RegistryStatementStep() = default;
    virtual StageResult DeleteRegistryValues(InstallContext& context) = 0;
    virtual StageResult DeleteRegistryKeys(InstallContext& context) = 0;
    virtual StageResult CreateRegistryKeys(InstallContext& context) = 0;
    virtual StageResult SetRegistryValues(InstallContext& context) = 0;
};

class UninstallFileStep {
  public:
    virtual ~UninstallFileStep() = default;
    // Sets context.paths.uninstallFilePath.
    virtual StageResult GetUninstallFilePath(InstallContext& context) = 0;
    virtual StageResult WriteUninstallFile(InstallContext& context) = 0;
};

class ArpEntryStep {
  public:
    virtual ~ArpEntryStep() = default;
    virtual StageResult WriteArpEntry(InstallContext& context) = 0;
};

// The requestedExecutionLevel in the manifest of the program OPENPROGRAM
// names; may switch REQUIRESELEVATEDADMIN on.
class ExecutionLevelStep {
  public:
    virtual ~ExecutionLevelStep() = default;
    // The level text, or none when no manifest level was found.
    virtual std::optional<std::string> ReadExecutionLevel(InstallContext& context) = 0;
};

class RunProgramStep {
  public:
    virtual ~RunProgramStep() = default;
    virtual StageResult RunPrograms(InstallContext& context) = 0;
};

// A sealed package is checked against its seal before anything is installed.
class PackageCheckStep {
  public:
    virtual ~PackageCheckStep() = default;
    virtual StageResult CheckPackage(InstallContext& context) = 0;
};

// One implementation of each, chosen by the composition root.
struct PipelineSteps {
    CopyStage& copy;
    AssociationStep& associations;
    RunningProcessStep& runningProcesses;
    RestorePointStep& restorePoint;
    UpgradeStep& upgrade;
    PatchStep& patch;
    LinkStep& links;
    RegistryStatementStep& registry;
    UninstallFileStep& uninstallFile;
    ArpEntryStep& arpEntry;
    ExecutionLevelStep& executionLevel;
    RunProgramStep& runPrograms;
    PackageCheckStep& package;
};

} // namespace qvl
