// The stages after the copy, each a call into the module that carries it out,
// framed by the pipeline's log lines.

#include "setup/base/registry_helpers.h"
#include "setup/engine/install_log.h"
#include "setup/engine/install_observer.h"
#include "setup/engine/undo_journal.h"
#include "setup/pipeline/pipeline_stage_functions.h"
#include "setup/platform/shell_notify.h"

#include <initializer_list>

namespace qvl::stages {

namespace {

// Runs the calls in order until one fails.
template <typename... Calls> StageResult InOrder(Calls&&... calls) {
    StageResult result = StageResult::Continue();
    ((result.Failed() ? void() : void(result = calls())), ...);
    return result;
}

// A call between a BEGIN and an END timed line, followed by an empty line.
template <typename Call>
StageResult Framed(InstallLog& log, const char* begin, const char* end, Call&& call) {
    log.LogStep(begin);
    StageResult result = call();
    // On failure the END line and the blank line are left out, so the log shows a BEGIN without an
    // END at the point where the run stopped.
    if (result.Failed()) return result;
    log.LogStep(end);
    log.WriteLine("");
    return result;
}

} // namespace

StageResult PostcopyUpgrade(PipelineRun& run) {
    StageResult result = run.steps.upgrade.PostcopyUpgrade(run.context);
    // The blank line separates the upgrade's output from the next stage only on success.
    if (!result.Failed()) run.context.log.WriteLine("");
    return result;
}

StageResult UninstallFilePath(PipelineRun& run) {
    return Framed(run.context.log, " - BEGIN Getting the Uninstall File Path",
                  " - END Getting the Uninstall File Path",
                  [&] { return run.steps.uninstallFile.GetUninstallFilePath(run.context); });
}

StageResult SpecialPatchProcessing(PipelineRun& run) {
    return Framed(run.context.log, " - BEGIN Special Patch Processing",
                  " - END Special Patch Processing",
                  [&] { return run.steps.patch.SpecialPatchProcessing(run.context); });
}

StageResult CloseCancel(PipelineRun& run) {
    run.context.TakeProgressStep();
    // Cancel stays closed from here until UninstallFile reopens it after writing the uninstall
    // info. Finish closes it again.
    run.context.flags.cancelAllowed = false;
    return StageResult::Continue();
}

StageResult Links(PipelineRun& run) {
    InstallContext& context = run.context;
    // A patch with an uninstaller first gets its uninstall link. If that fails, the stage returns
    // before the BEGIN line is logged.
    if (context.IsPatch() && !context.settings.uninstallerName.empty()) {
        StageResult result = run.steps.links.AddPatchUninstallLink(context);
        if (result.Failed()) return result;
    }
    context.log.LogStep(" - BEGIN Processing Links");
    StageResult result = run.steps.links.CreateLinks(context);
    if (result.Failed()) return result;
    context.log.WriteLine("");
    context.log.LogStep(" - END Processing Links");
    context.log.WriteLine("");
    // PumpEvents is called after the links are done, and only when they succeeded.
    context.observer.PumpEvents();
    return result;
}

StageResult RegistryStatements(PipelineRun& run) {
    InstallContext& context = run.context;
    InstallLog& log = context.log;
    RegistryStatementStep& registry = run.steps.registry;
    // The statement view is selected before any statement runs and is restored right after them,
    // so the later stages use the install view.
    context.services.registryHelpers.SelectStatementRegistryView();
    log.LogStep(" - BEGIN Processing Registry");
    // Requires both a 64-bit install and the processRegistryAs64Bit setting; this value is used
    // here only to choose the logged line.
    bool as64 = context.InstallsAs64Bit() && context.settings.processRegistryAs64Bit;
    log.LogStep(as64 ? " - Processing Registry as 64-Bit" : " - Processing Registry as 32-Bit");
    // Builds a closure that logs begin, runs call, and logs end only when call did not fail. It
    // keeps log by reference, so it must not outlive this stage.
    auto step = [&](const char* begin, const char* end, auto call) {
        return [&log, begin, end, call] {
            log.LogStep(begin);
            StageResult result = call();
            if (!result.Failed()) log.LogStep(end);
            return result;
        };
    };
    // Values are deleted first, then keys, then keys are created and values set. InOrder stops at
    // the first failing group, and that group's END line is not logged.
    StageResult result = InOrder(step(" - BEGIN Processing Registry DeleteValue Statements",
                                      " - END Processing Registry DeleteValue Statements",
                                      [&] { return registry.DeleteRegistryValues(context); }),
                                 step(" - BEGIN Processing Registry DeleteKey Statements",
                                      " - END Processing Registry DeleteKey Statements",
                                      [&] { return registry.DeleteRegistryKeys(context); }),
                                 step(" - BEGIN Processing Registry CreateKey Statements",
                                      " - END Processing Registry CreateKey Statements",
                                      [&] { return registry.CreateRegistryKeys(context); }),
                                 step(" - BEGIN Processing Registry SetKeyValue Statements",
                                      " - END Processing Registry SetKeyValue Statements",
                                      [&] { return registry.SetRegistryValues(context); }));
    // The statement view holds for this stage only, also when it fails.
    context.services.registryHelpers.SelectInstallRegistryView();
    // The failure returns only after the view was restored above, and without the stage's END
    // line.
    if (result.Failed()) return result;
    log.LogStep(" - END Processing Registry");
    log.WriteLine("");
    context.observer.PumpEvents();
    return result;
}

StageResult ArpEntry(PipelineRun& run) {
    return Framed(run.context.log, " - BEGIN Putting Uninstall info in Add/Remove Programs",
                  " - END Putting Uninstall info in Add/Remove Programs",
                  [&] { return run.steps.arpEntry.WriteArpEntry(run.context); });
}

StageResult ExecutionLevel(PipelineRun& run) {
    InstallContext& context = run.context;
    InstallLog& log = context.log;
    log.LogStep(" - BEGIN OpenProgram requestedExecutionLevel Processing");
    bool elevatedBefore = context.settings.requiresElevatedAdmin;
    // Reading the level may change settings.requiresElevatedAdmin. Comparing it with the value
    // saved above shows whether this call raised the program to elevated admin.
    std::optional<std::string> level = run.steps.executionLevel.ReadExecutionLevel(context);
    if (level) {
        log.LogStep(" - OpenProgram's detected requestedExecutionLevel: " + *level);
    } else {
        log.LogStep(" - OpenProgram's detected requestedExecutionLevel: None detected");
        log.WriteLine("");
        log.LogStep(" - WARNING: The lack of a requestedExecutionLevel in a manifest signifies "
                    "that your program may not be fully Windows Vista-aware and thus may not "
                    "operate as expected on Vista (or greater OS). It should install fine, but "
                    "you may want to make sure your program operates as you expect it to on "
                    "Vista.");
        log.WriteLine("");
    }
    if (context.settings.requiresElevatedAdmin != elevatedBefore)
        log.LogStep(" - Because the requestedExecutionLevel specifies needing admin or "
                    "highestavailable, the program has been changed to be run as an elevated "
                    "admin");
    log.LogStep(" - END OpenProgram requestedExecutionLevel Processing");
    log.WriteLine("");
    // The stage never fails, whether or not a level was found.
    return StageResult::Continue();
}

StageResult UninstallFile(PipelineRun& run) {
    InstallContext& context = run.context;
    StageResult result = Framed(
        context.log, " - BEGIN Writing Uninstall Info File", " - END Writing Uninstall Info File",
        [&] { return run.steps.uninstallFile.WriteUninstallFile(context); });
    // If the file cannot be written, the install stays uncommitted and cancel stays closed.
    if (result.Failed()) return result;
    context.TakeProgressStep();
    context.flags.cancelAllowed = true;
    // From here CloseLogAndRemoveTempFiles deletes the earlier uninstaller's backup instead of
    // keeping it for a rollback.
    context.flags.installCommitted = true;
    return result;
}

StageResult RunPrograms(PipelineRun& run) {
    return Framed(run.context.log, " - BEGIN Processing Run Program items",
                  " - END Processing Run Program items",
                  [&] { return run.steps.runPrograms.RunPrograms(run.context); });
}

StageResult EndPatch(PipelineRun& run) {
    return run.steps.patch.EndPatch(run.context);
}

StageResult EndRestorePoint(PipelineRun& run) {
    return run.steps.restorePoint.EndRestorePoint(run.context);
}

StageResult Finish(PipelineRun& run) {
    InstallContext& context = run.context;
    // Nothing undoes the install from here on: the journal goes first, and only then the
    // saved copies of the user's files, which a rollback would still have needed.
    context.flags.cancelAllowed = false;
    context.journal.Finish();
    if (context.IsUpgrade()) run.steps.upgrade.DiscardSavedFiles(context);
    context.log.LogStep(" - END Program Installation");
    context.log.WriteLine("");
    context.log.WriteLine("**PROGRAM INSTALLATION COMPLETE!**");
    // The backup path is cleared here, so the later cleanup finds nothing more to delete.
    RemoveUninstallerBackup(context);
    RemoveRunTempFolder(context);
    // The shell is told that associations changed only when the forceShellUpdate setting asks for
    // it.
    if (context.settings.forceShellUpdate) context.services.shell.AssociationsChanged();
    context.TakeProgressStep();
    return StageResult::Continue();
}

} // namespace qvl::stages
