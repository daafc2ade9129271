/*
 * Handles a file that could not be replaced because it is in use. The new file is copied under a
 * parked name into the installation folder, and the system is asked to move it over the target at
 * the next restart, either through the restart-replacement service on the NT family or through a
 * WinInit.ini line on other systems. The run's reboot setting is then raised. A file that needs
 * registering is added to a list in the installation folder, and a current-user RunOnce command is
 * set to process that list after the restart. Each file, key or value this creates is appended to
 * the undo journal.
 */
#include "setup/engine/in_use.h"

#include "setup/base/file_helpers.h"
#include "setup/base/registry_helpers.h"
#include "setup/engine/install_context.h"
#include "setup/engine/install_log.h"
#include "setup/engine/install_observer.h"
#include "setup/engine/undo_journal.h"
#include "setup/platform/program_resources.h"
#include "setup/platform/registry.h"

namespace qvl {

// Callers pass a counter that has already been raised, so each parked file gets its own name; a
// counter of 3 gives qvlprocren3.dat.
std::string ParkedFileName(int32_t counter) {
    return "qvlprocren" + std::to_string(counter) + ".dat";
}

namespace {

// The platform id that selects the pending-move service; any other id goes through WinInit.ini.
constexpr uint32_t kNtFamily = 2;

// An unquoted program path with blanks would let C:\Program.exe run instead.
std::string QuotedProgram(const std::string& path) {
    return "\"" + path + "\"";
}

// A missing file is created holding only a [Rename] section with the line. If an existing file
// cannot be read, nothing is written and the line is lost.
void AppendToWinInit(FileSystem& files, const std::string& windowsFolder, const std::string& line) {
    std::string path = windowsFolder + "\\WinInit.ini";
    if (!PathExists(files, path)) {
        files.WriteText(path, "[Rename]\r\n" + line + "\r\n");
        return;
    }
    TextFileResult old = files.ReadText(path);
    if (old.error != winerr::kSuccess) return;
    // Text from the first NUL character onward is dropped; when there is no NUL, npos keeps the
    // whole text.
    std::string content = old.text.substr(0, old.text.find('\0'));
    // Ends the old last line so the new line does not run on from it; content shorter than two
    // characters always gets a line end.
    if (content.size() < 2 || content.compare(content.size() - 2, 2, "\r\n") != 0)
        content += "\r\n";
    // Rewritten whole, so the line lands at the end whatever section is last.
    files.Delete(path);
    files.WriteText(path, content + line + "\r\n");
}

// Appends one line; the list is created when missing.
void AppendRegistrationLine(InstallContext& context, const std::string& line) {
    std::string path = context.ProgramPath() + "\\" + kRegisterAfterRestartList;
    bool existed = PathExists(context.services.files, path);
    OpenOutputResult list = context.services.outputs.OpenOutput(path, existed ? OutputMode::Append
                                                                              : OutputMode::Create);
    // If the list cannot be opened, the line is dropped without any notice.
    if (list.error != winerr::kSuccess) return;
    // Only a list that this call created is journaled as placed; an existing list is appended to
    // without a journal entry.
    if (!existed) context.journal.Append(undo::FilePlaced{path, undo::FileRole::Support});
    list.file->Write(line + "\r\n");
    list.file->Close();
}

// Writes the bytes of the kUninstaller resource to path. Returns false when the resource is
// missing or the file cannot be opened. The journal entry is made before the write, so a partly
// written file is still recorded; true needs a successful Close.
bool WriteRegistrationProgram(InstallContext& context, const std::string& path) {
    auto program = context.services.resources.RawData(rcdata::kUninstaller);
    if (!program) return false;
    OpenOutputResult out = context.services.outputs.OpenOutput(path, OutputMode::Create);
    if (out.error != winerr::kSuccess) return false;
    context.journal.Append(undo::FilePlaced{path, undo::FileRole::Support});
    out.file->Write(
        std::string_view(reinterpret_cast<const char*>(program->data()), program->size()));
    return out.file->Close() == winerr::kSuccess;
}

// Any failure returns quietly. A key or value is journaled only after it has been created or
// written.
void WriteRunOnceCommand(InstallContext& context, const std::string& command) {
    RegistryHelpers& registry = context.services.registryHelpers;
    // Keeps only the 64-bit key bit of the view's write mask, so the rollback uses the same
    // registry view.
    const uint32_t viewFlag = registry.View().writeAccessMask & regaccess::kWow64_64Key;
    if (!registry.KeyExists(regroot::kCurrentUser, kRunOnceKey)) {
        if (registry.CreateKey(regroot::kCurrentUser, kRunOnceKey) != 0) return;
        context.journal.Append(undo::RegistryChange{undo::RegistryChange::Action::KeyCreated,
                                                    regroot::kCurrentUser,
                                                    kRunOnceKey,
                                                    {},
                                                    viewFlag,
                                                    std::nullopt});
    }
    std::optional<undo::RegistryValue> previous;
    // The value read is taken from LastRead. Only a string is kept as the previous value, stored
    // NUL-terminated as REG_SZ bytes, so "abc" becomes 61 62 63 00. Any other result leaves
    // previous empty.
    registry.ReadValue(regroot::kCurrentUser, kRunOnceKey, kRunOnceValue);
    if (const auto* text = std::get_if<std::string>(&registry.LastRead().value)) {
        std::vector<uint8_t> bytes(text->begin(), text->end());
        bytes.push_back(0);
        previous = undo::RegistryValue{regtype::kSz, std::move(bytes)};
    }
    WriteValueResult written = registry.WriteValue(regroot::kCurrentUser, kRunOnceKey,
                                                   kRunOnceValue, command, regtype::kSz);
    if (written.status != 0) return;
    context.journal.Append(undo::RegistryChange{undo::RegistryChange::Action::ValueWritten,
                                                regroot::kCurrentUser, kRunOnceKey, kRunOnceValue,
                                                viewFlag, previous});
}

} // namespace

// Paths are passed in short form when they have one. On WinInit.ini the line reads target=source,
// with NUL as the target for a deletion.
void ScheduleReplaceAtRestart(RestartReplacement& restart, FileSystem& files, uint32_t platformId,
                              const std::string& windowsFolder, const std::string& source,
                              const std::string& target) {
    // A path without a short form keeps its long one: an empty target would
    // turn the move into a deletion of the parked file.
    auto shortForm = [&restart](const std::string& path) {
        std::string shortPath = restart.ShortPathName(path);
        return shortPath.empty() ? path : shortPath;
    };
    std::string shortSource = shortForm(source);
    // Example: with an empty target, the NT family gets MoveAtRestart(shortSource, ""), and other
    // systems get the line NUL=shortSource.
    std::string shortTarget = target.empty() ? std::string() : shortForm(target);
    if (platformId == kNtFamily) {
        restart.MoveAtRestart(shortSource, shortTarget);
        return;
    }
    AppendToWinInit(files, windowsFolder,
                    (target.empty() ? std::string("NUL") : shortTarget) + "=" + shortSource);
}

void ScheduleInUseReplacement(InstallContext& context, RestartReplacement& restart,
                              const InUseFile& file) {
    InstallLog& log = context.log;
    log.LogStep(" - File is IN USE!");
    log.LogStep(" - Will overwrite on Reboot");
    log.LogStep(" - Reboot mode will be set");

    std::string parked = context.ProgramPath() + "\\" + ParkedFileName(file.counter);
    log.LogStep(" - Writing temp file to program path as: " + ParkedFileName(file.counter));
    // The parked copy is journaled only when the copy succeeds. The move is scheduled even when
    // the copy failed.
    if (CopyFileOver(context.services.files, file.source, parked, context.run.cdFlagPresent) ==
        winerr::kSuccess)
        context.journal.Append(undo::FileParkedForRestart{parked, file.target});

    log.LogStep(" - Now processing to set file for reboot replace");
    ScheduleReplaceAtRestart(restart, context.services.files, context.machine.platformId,
                             context.run.windowsFolder, parked, file.target);
    // Lets the observer handle pending events before the reboot setting changes.
    context.observer.PumpEvents();
    context.settings.reboot = 1;
    if (!file.registerAfterRestart) return;

    log.LogStep(" - Write QVLregisf.dat to program path");
    // A 64-bit file is listed with a <64BIT> suffix after its target path.
    if (file.is64) {
        log.LogStep(" - Write to QVLregisf.dat as 64-bit");
        AppendRegistrationLine(context, file.target + "<64BIT>");
    } else {
        log.LogStep(" - Write to QVLregisf.dat as 32-bit");
        AppendRegistrationLine(context, file.target);
    }

    std::string folder = context.ProgramPath();
    std::string command;
    // Both branches build the command as the quoted program, then /PROCREG:, then the installation
    // folder.
    if (!context.settings.uninstallerName.empty()) {
        log.LogStep(" - Write RunOnce key to uninstaller prog which will just process the "
                    "registering of sys files after restart");
        command = QuotedProgram(context.paths.uninstallerPath) + " /PROCREG:" + folder;
    } else {
        std::string program = folder + "\\" + kRegistrationProgram;
        // When the registration program already exists, this call stops here: nothing is copied
        // and no RunOnce command is written.
        if (PathExists(context.services.files, program)) return;
        // The result is ignored, so the RunOnce command is set even when this write failed.
        WriteRegistrationProgram(context, program);
        log.LogStep(" - Write RunOnce key to uninstaller prog (in prog folder) which will just "
                    "process the registering of sys files after restart");
        command = QuotedProgram(program) + " /PROCREG:" + folder;
    }
    WriteRunOnceCommand(context, command);
}

} // namespace qvl
