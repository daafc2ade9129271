/*
 * Adapts the four registry statement steps to install stages. Each stage method calls Run, which
 * builds a fresh statement context over the install context and runs one step over the whole item
 * lists. Every stage returns Continue, so failed statements are only logged.
 */
#include "setup/steps/registry_statements_stage.h"

#include "setup/steps/install_step_log.h"
#include "setup/steps/previous_install.h"
#include "setup/steps/registry_statements.h"

namespace qvl {

namespace {

StageResult Run(InstallContext& context, FileReader& files,
                void (*step)(RegistryStatementContext&, const ItemLists&)) {
    InstallStepLog log(context.log);
    // The uninstall list and the shell-update flag are bound by reference, so the step's changes
    // land in the install context. The previous folder is copied, empty when no previous install
    // was found, and the journal is always given.
    RegistryStatementContext statements{context.services.registryHelpers,
                                        files,
                                        log,
                                        context.items.uninstallRegistry,
                                        context.settings.forceShellUpdate,
                                        context.previous ? context.previous->previousFolder
                                                         : std::string(),
                                        &context.journal};
    step(statements, context.items);
    return StageResult::Continue();
}

} // namespace

StageResult RegistryStatementStage::DeleteRegistryValues(InstallContext& context) {
    // The qvl:: qualification names the free function; unqualified, the name would find this
    // member.
    return Run(context, files_, qvl::DeleteRegistryValues);
}
StageResult RegistryStatementStage::DeleteRegistryKeys(InstallContext& context) {
    return Run(context, files_, qvl::DeleteRegistryKeys);
}
StageResult RegistryStatementStage::CreateRegistryKeys(InstallContext& context) {
    return Run(context, files_, qvl::CreateRegistryKeys);
}
StageResult RegistryStatementStage::SetRegistryValues(InstallContext& context) {
    return Run(context, files_, qvl::SetRegistryValues);
}

} // namespace qvl
