// RunInstallPipeline: walks the stage table, writes the log out after every
// stage, watches for a cancel, and turns a failure into a rolled-back outcome
// for the window to report.

#include "setup/engine/install_log.h"
#include "setup/engine/install_observer.h"
#include "setup/engine/rollback.h"
#include "setup/pipeline/pipeline.h"
#include "setup/pipeline/pipeline_stages.h"

namespace qvl {

namespace {

constexpr int kMessageInstallFailed = 37;
constexpr int kMessageCancelled = 72;
constexpr const char* kInstallFailedReturnText = "An error occurred while trying to install.";

InstallOutcome Fail(PipelineRun& run, StageResult& failure) {
    InstallContext& context = run.context;
    InstallOutcome outcome;
    outcome.result = InstallOutcome::Result::Failed;
    if (failure.notice) {
        outcome.notice = std::move(failure.notice);
    } else {
        Report notice = Report::Message(kMessageInstallFailed);
        notice.silentReturnText = kInstallFailedReturnText;
        outcome.notice = notice;
    }
    if (run.logNotOpened) return outcome;
    // The rollback first: a failed run's log ends with the critical block.
    if (failure.rollBack) RollbackInstall(context);
    if (failure.writeCriticalError)
        WriteCriticalError(context.log, failure.errorNumber, failure.errorDescription);
    CloseLogAndRemoveTempFiles(context);
    outcome.offerKeepLog = true;
    return outcome;
}

InstallOutcome Cancel(PipelineRun& run) {
    InstallContext& context = run.context;
    InstallOutcome outcome;
    outcome.result = InstallOutcome::Result::Cancelled;
    outcome.notice = Report::Message(kMessageCancelled);
    // Once committed the new uninstaller knows the whole install and undoes it. The log ends
    // with the cancel's block either way.
    if (context.flags.installCommitted)
        outcome.runUninstaller = true;
    else
        RollbackInstall(context);
    context.log.WriteLine("**USER CANCELLED INSTALLATION!**");
    context.log.WriteLine("");
    context.log.WriteLine("**INSTALL FAILED!**");
    CloseLogAndRemoveTempFiles(context);
    return outcome;
}

} // namespace

InstallOutcome RunInstallPipeline(InstallContext& context, PipelineSteps& steps,
                                  bool wizardLoaded) {
    PipelineRun run{context, steps, wizardLoaded};
    for (const PipelineStage& stage : InstallPipelineStages()) {
        if (stage.condition && !stage.condition(context)) continue;
        StageResult result = stage.run(run);
        context.log.Flush();
        if (result.Failed()) return Fail(run, result);
        if (run.startOver) {
            InstallOutcome outcome;
            outcome.result = InstallOutcome::Result::StartOver;
            return outcome;
        }
        if (context.flags.cancelAllowed && context.observer.CancelRequested()) return Cancel(run);
    }
    return InstallOutcome{};
}

} // namespace qvl
