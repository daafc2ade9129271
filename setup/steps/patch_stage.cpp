/*
 * Hooks a patch's removal into the patched program's uninstall file, and records the patch once it
 * is through. SpecialPatchProcessing reads that file, backs it up in the program folder with
 * journal entries for a rollback, and rewrites it through WithPatchHook. EndPatch removes the
 * backup and appends a PatchRecordLine to the record file. PatchAlreadyApplied is a separate
 * registry check.
 */
#include "setup/steps/patch_stage.h"

#include "setup/base/file_helpers.h"
#include "setup/base/text.h"
#include "setup/engine/install_log.h"
#include "setup/engine/undo_journal.h"
#include "setup/platform/error_text.h"
#include "setup/steps/previous_install.h"
#include "setup/steps/text_lines.h"

namespace qvl {

namespace {

StageResult HookFailed(WinError error) {
    // Every hook failure shows message 37 and gives the same silent-run text, along with the
    // Windows error's number and description.
    Report report = Report::Message(37);
    report.silentReturnText =
        "Could not modify the uninstall settings file for the program to patch.";
    return StageResult::Failure(static_cast<int32_t>(error), DescribeWinError(error), report);
}

std::string PatchHookBackupPath(const InstallContext& context) {
    return context.ProgramPath() + "\\" + kPatchHookTempFile;
}

} // namespace

std::vector<std::string> WithPatchHook(const std::vector<std::string>& lines,
                                       const std::string& command) {
    std::vector<std::string> hooked;
    bool hadBlock = false;
    for (const std::string& line : lines) {
        const std::string upper = text::Upper(line);
        // A new block goes before the first end line only when no <RUNPROGRAMS> line came before
        // it. For example, "x", "*****END" becomes "x", "<RUNPROGRAMS>", command,
        // "</RUNPROGRAMS>", "", "*****END".
        if (!hadBlock && text::Contains(upper, "*****END")) {
            hooked.insert(hooked.end(), {"<RUNPROGRAMS>", command, "</RUNPROGRAMS>", ""});
            hadBlock = true;
        }
        hooked.push_back(line);
        // The command is placed after every line containing <RUNPROGRAMS>. A file with neither
        // that tag nor an end line comes back unchanged.
        if (text::Contains(upper, "<RUNPROGRAMS>")) {
            hooked.push_back(command);
            hadBlock = true;
        }
    }
    return hooked;
}

std::string PatchRecordLine(const std::string& name, const std::string& version) {
    return name + "/*\\" + (version.empty() ? "" : " " + std::string(text::Trim(version)));
}

bool PatchAlreadyApplied(RegistryHelpers& registry, const std::string& displayName,
                         int16_t installScope) {
    registry.SelectInstallRegistryView();
    const std::string key = kUninstallKey + displayName;
    // Install scope 2 skips HKEY_LOCAL_MACHINE; HKEY_CURRENT_USER is checked in every case.
    if (installScope != 2 && registry.KeyExists(regroot::kLocalMachine, key)) return true;
    return registry.KeyExists(regroot::kCurrentUser, key);
}

StageResult PatchStage::SpecialPatchProcessing(InstallContext& context) {
    FileSystem& files = context.services.files;
    const std::string patched = context.previous ? context.previous->previousUninstallFile : "";
    context.log.LogStep(" - BEGIN Modifying uninstall settings file for program we are patching");
    // This install's uninstaller is preferred. The previous install's uninstaller is used only
    // when this one has none.
    const std::string uninstaller =
        !context.paths.uninstallerPath.empty()
            ? context.paths.uninstallerPath
            : (context.previous ? context.previous->previousUninstallerPath : "");
    const std::string command = uninstaller + " " + context.paths.uninstallFilePath + " /AUTO";

    const TextFileResult original = files.ReadText(patched);
    // Nothing has been changed yet, so a read failure needs no rollback.
    if (original.error) return HookFailed(original.error);
    // The file is backed up before it changes: a patch that is cancelled or
    // fails from here on takes its hook out again when the rollback puts the
    // backup back. The backup's name is journalled before the copy, so that a
    // copy cut short goes too; EndPatch deletes the backup.
    const std::string backup = PatchHookBackupPath(context);
    context.journal.Append(undo::FilePlaced{backup, undo::FileRole::Support});
    if (WinError error = CopyFileOver(files, patched, backup, context.run.cdFlagPresent))
        return HookFailed(error);
    context.journal.Append(undo::FileBackedUp{patched, backup, true});

    const AttributesResult attributes = files.GetAttributes(patched);
    context.tally.placedSizes.erase(patched); // rewritten below, whatever the copy placed
    // The attributes are cleared so that a read-only or hidden file can be rewritten.
    files.SetAttributes(patched, fileattr::kNormal);
    if (WinError error =
            files.WriteText(patched, JoinedLines(WithPatchHook(TextLines(original.text), command))))
        return HookFailed(error); // the rollback puts the original back
    // When the old attributes could not be read or put back, the file is left hidden and
    // read-only.
    if (attributes.error || files.SetAttributes(patched, attributes.attributes) != winerr::kSuccess)
        files.SetAttributes(patched, fileattr::kHidden | fileattr::kReadOnly);
    context.log.LogStep(" - END Modifying uninstall settings file for program we are patching");
    return StageResult::Continue();
}

StageResult PatchStage::EndPatch(InstallContext& context) {
    FileSystem& files = context.services.files;
    // The patch is through: the hooked file stays, its backup goes.
    const std::string backup = PatchHookBackupPath(context);
    // The attributes are cleared first so that a read-only backup can still be deleted.
    files.SetAttributes(backup, fileattr::kNormal);
    files.Delete(backup);
    const std::string record = context.ProgramPath() + "\\" + kPatchRecordFile;
    const std::string line = PatchRecordLine(context.settings.name, context.settings.version);
    std::string text;
    const TextFileResult existing = files.ReadText(record);
    if (!existing.error) {
        text = existing.text;
        // This keeps one record per line. Existing text without a final newline gets CRLF before
        // the new line, and a record file that cannot be read starts empty.
        if (!text.empty() && !text.ends_with("\n")) text += "\r\n";
    }
    files.SetAttributes(record, fileattr::kNormal);
    // Errors from these writes are ignored; the stage continues whatever happens.
    files.WriteText(record, text + line + "\r\n");
    files.SetAttributes(record, fileattr::kHidden | fileattr::kReadOnly);
    return StageResult::Continue();
}

} // namespace qvl
