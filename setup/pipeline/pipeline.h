#pragma once
// RunInstallPipeline: the fixed sequence of stages that installs the product,
// from opening the log to running the requested programs. It never ends the
// program: a failure is rolled back and returned, and the window (or the
// silent driver) shows the notice and ends.

#include "setup/base/report.h"
#include "setup/engine/install_context.h"
#include "setup/engine/pipeline_steps.h"

#include <optional>

namespace qvl {

struct InstallOutcome {
    enum class Result {
        Installed, // every stage ran; the log ends with the completion marker
        StartOver, // targets existed: the window asks for another folder
        Failed,    // rolled back (unless the failure says otherwise)
        Cancelled, // the user cancelled while it was allowed
    };
    Result result = Result::Installed;
    // The notice the window shows before it ends (the failure's, or the
    // cancel's message 72). Shown at the silent levels as reports are.
    std::optional<Report> notice;
    // A failure after which the notice offers to keep the log (it lies in the
    // installation folder).
    bool offerKeepLog = false;
    // Cancelled after the install was committed: instead of the rollback the
    // window runs the new uninstaller with "/AUTO".
    bool runUninstaller = false;
};

// Runs the stages over context with the given steps. The caller has set
// DoingTheInstall, ProgramPath, ProgramPathMade and the flags' progressShown
// (the SHOWPROGRESSBAR setting) and forceRestorePoint; wizardLoaded says
// whether progress can be shown at all.
InstallOutcome RunInstallPipeline(InstallContext& context, PipelineSteps& steps, bool wizardLoaded);

} // namespace qvl
