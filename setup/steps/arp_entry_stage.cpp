/*
 * Adapts the install context to WriteArpEntry. It totals the size of the installed files and
 * gathers the paths, icon and today's date into ArpEntryInputs. It then writes the entry with the
 * install log and undo journal.
 */
#include "setup/steps/arp_entry_stage.h"

#include "setup/steps/arp_entry.h"
#include "setup/steps/install_step_log.h"
#include "setup/steps/previous_install.h"

namespace qvl {

StageResult ArpEntryStage::WriteArpEntry(InstallContext& context) {
    uint64_t bytes = 0;
    const auto& placed = context.tally.placedSizes;
    for (const std::string& file : context.tally.installedFiles) {
        auto known = placed.find(file);
        // Sizes recorded when files were placed take precedence; otherwise the file is measured,
        // and a file that cannot be measured counts as 0 bytes.
        bytes += known != placed.end() ? known->second : sizes_.SizeOf(file).value_or(0);
    }
    const ArpEntryInputs inputs{context.settings,
                                context.run,
                                context.settings.uninstallerName,
                                context.paths.uninstallerPath,
                                context.paths.uninstallFilePath,
                                context.settings.arpIcon,
                                context.previous ? context.previous->foundProgramName : "",
                                context.ProgramPath(),
                                bytes,
                                calendar_.Today()};
    InstallStepLog log(context.log);
    qvl::WriteArpEntry(context.services.registryHelpers, inputs, context.items.uninstallRegistry,
                       log, &context.journal);
    return StageResult::Continue();
}

} // namespace qvl
