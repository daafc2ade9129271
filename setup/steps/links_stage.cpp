/*
 * Runs the link steps inside the install pipeline, building their inputs from the InstallContext.
 * CreateLinks wires the context's services, paths and item lists into a LinkStepContext. Its
 * FolderMaker adds each folder it makes to the tally's createdFolders. Any notice the links step
 * returns is shown through the observer.
 */
#include "setup/steps/links_stage.h"

#include "setup/engine/install_observer.h"
#include "setup/steps/install_step_log.h"
#include "setup/steps/link_scope.h"
#include "setup/steps/links.h"
#include "setup/steps/previous_install.h"

namespace qvl {

namespace {

std::string FoundProgramName(const InstallContext& context) {
    // When no previous install was found, an empty name is passed on.
    return context.previous ? context.previous->foundProgramName : std::string();
}

} // namespace

StageResult LinkStage::AddPatchUninstallLink(InstallContext& context) {
    qvl::AddPatchUninstallLink(context.items.links, context.settings, FoundProgramName(context),
                               shell_, context.services.files, context.run.windowsFolder);
    return StageResult::Continue();
}

StageResult LinkStage::CreateLinks(InstallContext& context) {
    InstallStepLog log(context.log);
    FolderMaker folders(context.services.files, context.tally.createdFolders);
    // The lambda captures context by reference. It stays valid because qvl::CreateLinks finishes
    // before this method returns.
    LinkStepContext step{context.services.files,
                         shell_,
                         links_,
                         folders,
                         log,
                         context.settings,
                         context.run,
                         boxes_,
                         context.settings.uninstallerName,
                         context.paths.uninstallerPath,
                         context.paths.uninstallFilePath,
                         FoundProgramName(context),
                         context.items.uninstallFileList,
                         [&context] { context.observer.PumpEvents(); },
                         &context.journal};
    const LinksOutcome outcome = qvl::CreateLinks(step, context.items.links);
    // A notice message of 0 means there is nothing to show; every outcome lets the install
    // continue.
    if (outcome.noticeMessage != 0)
        context.observer.ShowNotice(Report::Message(outcome.noticeMessage));
    return StageResult::Continue();
}

} // namespace qvl
