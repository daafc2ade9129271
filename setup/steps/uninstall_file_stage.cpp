/*
 * Turns the install context into the uninstall definition file in two calls. GetUninstallFilePath
 * picks a free name in the program folder and stores it in context.paths. WriteUninstallFile needs
 * that stored path: it gathers the context into an UninstallFileInput through InputOf and writes
 * the file. A failed write only shows a notice, and the pipeline goes on.
 */
#include "setup/steps/uninstall_file_stage.h"

#include "setup/base/file_helpers.h"
#include "setup/base/text.h"
#include "setup/engine/install_observer.h"
#include "setup/engine/undo_journal.h"
#include "setup/steps/previous_install.h"
#include "setup/steps/uninstall_file.h"

namespace qvl {

namespace {

// Copies any iterable list into a vector of strings, the form the input wants.
template <typename List> std::vector<std::string> Entries(const List& list) {
    return {list.begin(), list.end()};
}

// The previous folder is compared with the program path without regard to case, so "C:\App" and
// "c:\app" count as the same folder.
bool UpgradeIntoSameFolder(const InstallContext& context) {
    return context.IsUpgrade() && context.previous &&
           text::CompareIgnoringCase(context.previous->previousFolder, context.ProgramPath()) == 0;
}

// Folder numbers of 0 or less stay unset, so the writer leaves their lines out. The patched file
// path is taken only for a patch with a previous installation found.
UninstallFileInput InputOf(const InstallContext& context) {
    const SetupSettings& settings = context.settings;
    UninstallFileInput in;
    in.name = settings.name;
    in.version = settings.version;
    in.setupVersion = context.install.qvlVersion;
    in.installType = context.run.installType;
    in.declaredType = context.run.declaredType;
    in.uninstallerName = settings.uninstallerName;
    in.uninstallerPath = context.paths.uninstallerPath;
    in.programPathMade = context.install.programPathMade;
    in.upgradeIntoSameFolder = UpgradeIntoSameFolder(context);
    in.installScope = context.run.installScope;
    in.installAs64Bit = settings.installAs64Bit;
    in.processRegistryAs64Bit = settings.processRegistryAs64Bit;
    in.is64BitWindows = context.machine.is64BitWindows;
    in.languageBase = context.run.languageBase;
    if (context.tally.overwriteFolderNumber > 0)
        in.overwriteFolderNumber = context.tally.overwriteFolderNumber;
    if (context.tally.systemBackupFolderNumber > 0)
        in.systemBackupFolderNumber = context.tally.systemBackupFolderNumber;
    if (context.IsPatch() && context.previous)
        in.patchedUninstallFile = context.previous->previousUninstallFile;
    // The setting is an int; only the value 1 turns the flag on.
    in.autoKeepExtraFiles = settings.autoKeepExtraFiles == 1;
    in.mainProgram = settings.openProgram;
    in.requiresElevatedAdmin = settings.requiresElevatedAdmin;
    in.uninstallShellRefresh = settings.uninstallShellRefresh;
    in.noVirtualStoreProcess = settings.noVirtualStoreProcess;
    in.installedFiles = context.tally.installedFiles;
    in.uninstallFileList = Entries(context.items.uninstallFileList);
    in.createdFolders = context.tally.createdFolders.Entries();
    in.oldRegistryStatements = context.tally.takenOverRegistry;
    in.uninstallRegistry = Entries(context.items.uninstallRegistry);
    in.uninstallPrograms = Entries(context.items.uninstallPrograms);
    in.madeProgramFolders = context.tally.madeProgramFolders;
    return in;
}

} // namespace

StageResult UninstallFileStage::GetUninstallFilePath(InstallContext& context) {
    context.paths.uninstallFilePath =
        qvl::GetUninstallFilePath(context.services.files, context.ProgramPath());
    return StageResult::Continue();
}

StageResult UninstallFileStage::WriteUninstallFile(InstallContext& context) {
    const std::string& path = context.paths.uninstallFilePath;
    // Journalled before it is written (the path was chosen free), so that a
    // rollback removes a partly written file too, whatever the machine tells
    // about it afterwards.
    context.journal.Append(undo::FilePlaced{path, undo::FileRole::Support});
    // A write error does not stop the install: the user is told, and the stage continues.
    const WinError error = qvl::WriteUninstallFile(context.services.files, path, InputOf(context));
    if (error) context.observer.ShowNotice(Report::Notice(kUninstallFileErrorText));
    return StageResult::Continue();
}

} // namespace qvl
