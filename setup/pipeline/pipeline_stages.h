#pragma once
// The install pipeline as data: a constant table of stages in their fixed
// order, each with its name, the condition under which it runs and what it
// does. The runner (RunInstallPipeline) walks the table.

#include "setup/engine/install_context.h"
#include "setup/engine/pipeline_steps.h"

#include <span>

namespace qvl {

// What the stages of one run share besides the context.
struct PipelineRun {
    InstallContext& context;
    PipelineSteps& steps;
    bool wizardLoaded = false;
    bool startOver = false; // the copy met existing targets: return to the window
    bool logNotOpened = false;
};

struct PipelineStage {
    const char* name;
    bool (*condition)(const InstallContext&); // nullptr: always runs
    StageResult (*run)(PipelineRun&);
};

std::span<const PipelineStage> InstallPipelineStages();

// AppendInstallItem: a lenient item that keeps an existing target. False when
// the list is full.
bool AppendInstallItem(InstallContext& context, const std::string& source,
                       const std::string& target);

// Closes the log (read-only when it lies in the installation folder) and
// removes the run's temporary files and private folder, ignoring errors.
void CloseLogAndRemoveTempFiles(InstallContext& context);
// Removes the uninstaller's temporary copy and the run's private folder, ignoring errors.
void RemoveRunTempFolder(InstallContext& context);
// Deletes the earlier installation's uninstaller that the copy backed up,
// once the install no longer rolls back.
void RemoveUninstallerBackup(InstallContext& context);

} // namespace qvl
