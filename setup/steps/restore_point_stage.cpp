/*
 * Brackets the install with a System Restore point. BeginRestorePoint decides whether a point is
 * wanted, begins it, and adds a journal entry that removes it on rollback; EndRestorePoint
 * finishes it. The sequence number in held_ links the two calls, so Begin must run before End. End
 * resets held_ to zero whether finishing succeeds or not.
 */
#include "setup/steps/restore_point_stage.h"

#include "setup/base/command_line.h"
#include "setup/base/registry_helpers.h"
#include "setup/engine/install_log.h"
#include "setup/engine/undo_journal.h"
#include "setup/platform/registry.h"

namespace qvl {

namespace {
constexpr int32_t kApplicationInstall = 0;
} // namespace

bool DecideNoSystemRestore(bool setting, bool builderInstalled, const std::string& commandArgs,
                           bool forceRestorePoint) {
    // Later lines override earlier ones: the setting is the default, the builder key or /SRN turns
    // it on, and /SRY or a forced point turns it off again. So /SRN together with /SRY still gives
    // a restore point.
    bool off = setting;
    if (builderInstalled || HasSwitch(commandArgs, "/SRN")) off = true;
    if (HasSwitch(commandArgs, "/SRY") || forceRestorePoint) off = false;
    return off;
}

std::string RestorePointDescription(const std::string& text) {
    // Cuts the text to 64 characters, then pads it: "App 1.0 Install" becomes those 15 characters
    // followed by 49 blanks.
    std::string description = text.substr(0, 64);
    description.resize(64, ' ');
    return description;
}

StageResult RestorePointStage::BeginRestorePoint(InstallContext& context) {
    RegistryHelpers& registry = context.services.registryHelpers;
    // The builder key is looked up in the normal view. The install view is then selected again, so
    // the stages that follow keep it.
    registry.SelectNormalRegistryView();
    const bool builderInstalled = registry.KeyExists(regroot::kLocalMachine, kBuilderKey);
    registry.SelectInstallRegistryView();
    context.settings.noSystemRestore =
        DecideNoSystemRestore(context.settings.noSystemRestore, builderInstalled,
                              context.run.commandArgs, context.flags.forceRestorePoint);
    if (context.settings.noSystemRestore) return StageResult::Continue();

    const std::string description = context.settings.name + context.settings.version + " Install";
    context.log.LogStep(" - Create Restore Point: " + description);
    std::optional<int64_t> sequence;
    // While a point is already held, no new one is begun; sequence stays empty and the failure
    // line is logged.
    if (held_ == 0)
        sequence =
            restore_.BeginSystemChange(RestorePointDescription(description), kApplicationInstall);
    if (!sequence) {
        context.log.LogStep(" - Restore Point creation failed (okay on non-XP/Vista or for "
                            "non-Admins)");
        return StageResult::Continue();
    }
    held_ = *sequence;
    context.log.LogStep(" - Restore Point created successfully");
    // The undo captures the service by reference and the number by value. It can therefore remove
    // this point after End has reset held_, as long as restore_ outlives the journal's rollback.
    SystemRestore& restore = restore_;
    const int64_t held = held_;
    context.journal.Append(undo::CustomUndo{
        "Restore point " + std::to_string(held), [&restore, held](InstallContext&) {
            return restore.RemoveRestorePoint(held) ? winerr::kSuccess : winerr::kAccessDenied;
        }});
    return StageResult::Continue();
}

StageResult RestorePointStage::EndRestorePoint(InstallContext& context) {
    const std::string description = context.settings.name + context.settings.version + " Install";
    context.log.LogStep(" - Finalize Restore Point: " + description);
    // EndSystemChange is called only when a point is held. held_ returns to zero either way, so a
    // second End logs failure without calling the service.
    const bool ended = held_ != 0 && restore_.EndSystemChange(held_);
    held_ = 0;
    context.log.LogStep(ended ? " - Restore Point finalization succeeded"
                              : " - Restore Point finalization failed (okay on non-XP/Vista or "
                                "for non-Admins)");
    context.log.WriteLine("");
    return StageResult::Continue();
}

} // namespace qvl
