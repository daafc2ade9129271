/*
 * Starts the package's run-program items near the end of the install, and reads the requested
 * execution level from the manifest of the program OPENPROGRAM names. Each command is made
 * absolute against the source folder and run with a chosen current folder. It is then either
 * waited for, started without waiting, or opened as a document, and the source folder is made
 * current again afterwards. The level comes from the program's .manifest file first, then from its
 * embedded manifest.
 */
#include "setup/steps/run_programs_stage.h"

#include "setup/base/program_commands.h"
#include "setup/base/text.h"
#include "setup/engine/install_log.h"
#include "setup/engine/install_observer.h"

#include <array>

namespace qvl {

namespace {

// All bits set; passed to RunAndWait as the wait time.
constexpr uint32_t kWaitForever = 0xFFFFFFFF;
// Checked in this order, and the first one found inside the element wins.
constexpr std::array<const char*, 3> kLevels = {"asInvoker", "highestAvailable",
                                                "requireAdministrator"};

// The start folder first, then the program's own folder when it names a drive.
void EnterProgramFolder(FileSystem& files, const std::string& startFolder,
                        const std::string& programFolder) {
    files.SetCurrentFolder(startFolder);
    // Only a folder whose second character is ':' (like "C:\App") replaces the start folder. A
    // relative or empty folder leaves the start folder current.
    if (programFolder.size() > 1 && programFolder[1] == ':') files.SetCurrentFolder(programFolder);
}

} // namespace

std::string ExecutionLevelIn(const std::string& manifest) {
    const std::string upper = text::Upper(manifest);
    // The search runs on an upper-cased copy so names match in any case. Only the text from the
    // element name up to its first '>' is searched, so a level named elsewhere in the manifest is
    // ignored.
    const size_t element = upper.find("REQUESTEDEXECUTIONLEVEL");
    if (element == std::string::npos) return {};
    const size_t close = upper.find('>', element);
    if (close == std::string::npos) return {};
    const std::string_view attributes = std::string_view(upper).substr(element, close - element);
    // Returns the spelling from kLevels, not the manifest's own casing.
    for (const char* level : kLevels)
        if (text::Contains(attributes, text::Upper(level))) return level;
    return {};
}

std::string GetRequestedExecutionLevel(FileSystem& files, ProgramManifests& manifests,
                                       const std::string& program) {
    const TextFileResult external = files.ReadText(program + ".manifest");
    // An external manifest that cannot be read, or that names no level, falls through to the
    // embedded one.
    if (!external.error) {
        std::string level = ExecutionLevelIn(external.text);
        if (!level.empty()) return level;
    }
    const std::optional<std::string> embedded = manifests.EmbeddedManifest(program);
    return embedded ? ExecutionLevelIn(*embedded) : std::string();
}

StageResult RunProgramStage::RunPrograms(InstallContext& context) {
    FileSystem& files = context.services.files;
    InstallLog& log = context.log;
    const std::string& startFolder = context.run.sourceFolder;
    // Items are indexed from 1 to Count() inclusive.
    for (int i = 1; i <= context.items.runPrograms.Count(); ++i) {
        RunProgramItem& item = context.items.runPrograms[i];
        item.command = AbsoluteCommand(item.command, startFolder);
        // A program or document of the package is started by the system: it must be a file.
        files.AsFile(ProgramCommandOf(item.command).program);
        const std::string folder = ProgramFolder(item.command);
        EnterProgramFolder(files, startFolder, folder);
        const bool program = IsProgramCommand(item.command);
        if (!program) item.wait = false; // a document is never waited for

        bool started = false;
        if (item.wait) {
            log.LogStep(" - RUN PROGRAM: " + item.command);
            // Only a start error counts as failure; the program's own result is not examined.
            started = services_.runner.RunAndWait(ProgramCommandOf(item.command), kWaitForever)
                          .startError == winerr::kSuccess;
        } else {
            log.LogStep(" - RUN PROGRAM (NO WAIT): " + item.command);
            // A document is opened together with its folder; a program is started from its parsed
            // command.
            started = program ? services_.starter.StartProgram(ProgramCommandOf(item.command))
                              : services_.starter.OpenDocument(item.command, folder);
        }
        log.LogStep(started ? " - RUN PROGRAM SUCCESSFUL" : " - RUN PROGRAM FAILED!");
        // Resetting here means the stage ends with the start folder current, whatever folder the
        // last item entered.
        files.SetCurrentFolder(startFolder);
        // Pending observer events are handled after every item, not only once at the end.
        context.observer.PumpEvents();
    }
    return StageResult::Continue();
}

std::optional<std::string> RunProgramStage::ReadExecutionLevel(InstallContext& context) {
    // Without OPENPROGRAM there is no manifest to read, and requiresElevatedAdmin keeps its value.
    if (context.settings.openProgram.empty()) return std::nullopt;
    const std::string program =
        std::string(text::Trim(SplitProgramCommand(context.settings.openProgram).program));
    const std::string level =
        GetRequestedExecutionLevel(context.services.files, services_.manifests, program);
    const std::string upper = text::Upper(level);
    // The comparison ignores case. asInvoker, or no level at all, leaves the flag as it was; it is
    // never set back to false here.
    if (upper == "REQUIREADMINISTRATOR" || upper == "HIGHESTAVAILABLE")
        context.settings.requiresElevatedAdmin = true;
    // An empty level gives none rather than empty text.
    if (level.empty()) return std::nullopt;
    return level;
}

} // namespace qvl
