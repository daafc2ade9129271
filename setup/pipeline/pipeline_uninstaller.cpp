// The uninstaller preparation: the product's uninstaller is written to this
// run's private folder (from the program's own resource, or in test mode from
// QVLUninstaller.exe beside the setup program), and install item 1 copies it
// into the installation folder.

#include "setup/base/file_helpers.h"
#include "setup/engine/install_log.h"
#include "setup/engine/run_temp_folder.h"
#include "setup/engine/undo_journal.h"
#include "setup/pipeline/pipeline_stage_functions.h"
#include "setup/platform/error_text.h"
#include "setup/platform/file_system.h"
#include "setup/platform/private_folder.h"
#include "setup/platform/program_resources.h"

#include <string>

namespace qvl::stages {

namespace {

// The Windows error number becomes the failure code and its system description the text, with no
// report attached.
StageResult Failed(WinError error) {
    return StageResult::Failure(static_cast<int32_t>(error), DescribeWinError(error), std::nullopt);
}

} // namespace

StageResult PrepareUninstaller(PipelineRun& run) {
    InstallContext& context = run.context;
    FileSystem& files = context.services.files;
    const std::string& name = context.settings.uninstallerName;

    // EnsureRunTempFolder returns a nonzero WinError on failure, which ends the stage before any
    // path is recorded.
    if (WinError error = EnsureRunTempFolder(context)) return Failed(error);
    context.paths.uninstallerTemp = context.paths.runTempFolder + "\\" + name;
    // The temporary copy is entered in the journal before it is written, so the entry exists even
    // if the write fails part-way.
    context.journal.Append(
        undo::FilePlaced{context.paths.uninstallerTemp, undo::FileRole::Support});

    std::string testProgram = context.paths.ownFolder + "\\QVLUninstaller.exe";
    // A QVLUninstaller.exe beside the setup program takes precedence over the embedded resource.
    if (!PathExists(files, testProgram)) {
        context.log.LogStep(" - Extract the uninstall program and temporarily place in user's "
                            "temp folder");
        auto bytes = context.services.resources.RawData(rcdata::kUninstaller);
        if (!bytes) return Failed(winerr::kFileNotFound); // the program carries no uninstaller
        WinError error = files.WriteText(context.paths.uninstallerTemp,
                                         std::string(bytes->begin(), bytes->end()));
        if (error != winerr::kSuccess) return Failed(error);
    } else {
        context.log.LogStep(" - Uninstaller TEST mode - using QVLUninstaller.exe in current path "
                            "instead of extracting from resource");
        WinError error = CopyFileOver(files, testProgram, context.paths.uninstallerTemp,
                                      context.run.cdFlagPresent);
        if (error != winerr::kSuccess) return Failed(error);
    }

    context.paths.uninstallerPath = context.install.programPath + "\\" + name;
    // With an empty item list, uninstallerPath is still recorded but no install item is set.
    if (context.items.installItems.Count() >= 1) {
        InstallItem& slot = context.items.installItems[1];
        slot.source = context.paths.uninstallerTemp;
        slot.target = context.paths.uninstallerPath;
    }
    return StageResult::Continue();
}

} // namespace qvl::stages
