/*
 * Steps that change nothing and succeed with a default StageResult. They write only the log lines
 * each step's contract frames itself with: an empty line after the process check and BEGIN and END
 * pairs for both upgrade phases.
 */
#include "setup/engine/pipeline/pipeline_pending_steps.h"

#include "setup/engine/install_log.h"

namespace qvl {

StageResult PendingSteps::CheckRunningProcesses(InstallContext& context) {
    context.log.WriteLine("");
    return {};
}

StageResult PendingSteps::PreinstallUpgrade(InstallContext& context, bool& removedOldVersion) {
    // Reports that no old version was removed.
    removedOldVersion = false;
    context.log.LogStep(" - BEGIN Preinstall Upgrade Processing");
    context.log.LogStep(" - END Preinstall Upgrade Processing");
    context.log.WriteLine("");
    return {};
}

StageResult PendingSteps::PostcopyUpgrade(InstallContext& context) {
    context.log.LogStep(" - BEGIN Postcopy Upgrade Processing");
    context.log.LogStep(" - END Postcopy Upgrade Processing");
    return {};
}

} // namespace qvl
