// The file copy and what follows it directly: redirection back on, the
// return to the window when targets already existed, and the end of copying.

#include "setup/engine/install_log.h"
#include "setup/engine/install_observer.h"
#include "setup/pipeline/pipeline_stage_functions.h"
#include "setup/platform/file_system.h"
#include "setup/platform/redirection.h"

namespace qvl::stages {

StageResult CheckPackageSeal(PipelineRun& run) {
    return run.steps.package.CheckPackage(run.context);
}

StageResult CopyFiles(PipelineRun& run) {
    InstallContext& context = run.context;
    context.TakeProgressStep();
    context.log.LogStep(" - BEGIN Copying Files");
    return run.steps.copy.CopyInstallItems(context);
}

StageResult RedirectionBackOn(PipelineRun& run) {
    InstallContext& context = run.context;
    if (context.InstallsAs64Bit()) {
        context.log.LogStep(" - RE-ENABLE 64-BIT File Redirection");
        if (context.services.redirection.RevertFsRedirection() == winerr::kSuccess)
            context.log.LogStep(" - 64-BIT File Redirection re-enabled");
        else
            context.log.LogStep(
                " - ERROR: Redirection NOT re-enabled - this could cause problems...");
    }
    context.observer.PumpEvents();
    return StageResult::Continue();
}

// The copy engine sent the user back to choose another folder: the log goes
// (kept at the silent levels, where nobody chooses again) and the window
// starts over.
StageResult StartOver(PipelineRun& run) {
    InstallContext& context = run.context;
    context.flags.restartRequested = false;
    CloseLogAndRemoveTempFiles(context);
    if (context.run.silentLevel == SilentLevel::Interactive) context.log.Delete();
    context.install.doingTheInstall = false;
    run.startOver = true;
    return StageResult::Continue();
}

StageResult AfterCopy(PipelineRun& run) {
    InstallContext& context = run.context;
    context.log.LogStep(" - END Copying Files");
    context.log.WriteLine("");
    if (context.InstallsAs64Bit()) {
        SwitchRedirectionOff(context, " - DISABLE 64-BIT File Redirection (again)");
    }
    return StageResult::Continue();
}

StageResult FreeDefinitionLines(PipelineRun& run) {
    run.context.definitionLines.Clear();
    run.context.TakeProgressStep();
    return StageResult::Continue();
}

} // namespace qvl::stages
