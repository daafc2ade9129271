/*
 * Gives the run one private temporary folder, made the first time it is needed and journalled as
 * soon as it exists, so that a rollback removes it again.
 */
#include "setup/engine/run_temp_folder.h"

#include "setup/engine/install_context.h"
#include "setup/engine/undo_journal.h"
#include "setup/platform/private_folder.h"

namespace qvl {

WinError EnsureRunTempFolder(InstallContext& context) {
    // A non-empty path means an earlier call already made the folder, so a repeat call adds
    // nothing.
    if (!context.paths.runTempFolder.empty()) return winerr::kSuccess;
    PrivateFolderResult folder =
        context.services.privateFolders.CreatePrivateFolder(context.run.tempFolder);
    if (folder.error != winerr::kSuccess) return folder.error;
    context.paths.runTempFolder = folder.path;
    context.journal.Append(undo::FolderMade{folder.path});
    return winerr::kSuccess;
}

} // namespace qvl
