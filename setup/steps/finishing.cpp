/*
 * Carries out the end of a successful install. PlanFinishing turns the settings and the final
 * window's check boxes into a plan. OpenProgram and OpenReadme then either start the command
 * directly, switching to the command's own folder and back, or write it to a return file in the
 * temp folder for the launcher to open. For a program on Windows 6 or later, a helper library of
 * the builder, found through the registry, is tried first so the program starts without elevation.
 */
#include "setup/steps/finishing.h"

#include "setup/base/command_line.h"
#include "setup/base/file_helpers.h"
#include "setup/base/program_commands.h"
#include "setup/base/text.h"
#include "setup/platform/registry.h"
#include "setup/steps/restore_point_stage.h"

#include <variant>

namespace qvl {

namespace {

// Starts or opens the command here, in its own folder, and comes back to the start folder.
void StartHere(const OpenServices& s, const std::string& command, const std::string& startFolder) {
    const std::string folder = ProgramFolder(command);
    s.files.SetCurrentFolder(startFolder);
    // Only a folder with a drive letter, such as "C:\App", becomes current; otherwise the command
    // runs from the start folder.
    if (folder.size() > 1 && folder[1] == ':') s.files.SetCurrentFolder(folder);
    if (IsProgramCommand(command))
        s.starter.StartProgram(ProgramCommandOf(command));
    else
        s.starter.OpenDocument(command, folder);
    s.files.SetCurrentFolder(startFolder);
}

// A program or text of the package, named relative to the source folder, is opened by
// the system or by another program: it must exist as a file.
void WriteOutIfPackaged(const OpenServices& s, const std::string& command,
                        const std::string& startFolder) {
    s.files.AsFile(ProgramCommandOf(AbsoluteCommand(command, startFolder)).program);
}

// The builder's helper library, when it is installed, starts the program without elevation.
bool StartNotElevated(const OpenServices& s, const OpenInputs& in) {
    // The helper's key is read in the normal view, and the install view is selected again before
    // anything else uses the registry.
    s.registry.SelectNormalRegistryView();
    s.registry.ReadValue(regroot::kLocalMachine, kBuilderKey, "AppPath");
    s.registry.SelectInstallRegistryView();
    const auto* appPath = std::get_if<std::string>(&s.registry.LastRead().value);
    if (s.registry.LastRead().status != 0 || !appPath || appPath->empty()) return false;
    const std::string library = *appPath + (in.is64BitWindows ? "\\Internal\\krlib\\KR64C.dll"
                                                              : "\\Internal\\krlib\\KR32C.dll");
    if (!PathExists(s.files, library)) return false;
    const ProgramCommand program = ProgramCommandOf(in.settings.openProgram);
    const std::string arguments = program.arguments.empty() ? "" : " " + program.arguments;
    // rundll32 calls RunNonElevated in the quoted library with the quoted program, its arguments,
    // then "^" and the program's folder.
    return s.starter.StartProgram(
        {in.run.systemFolder + "\\rundll32.exe", "\"" + library + "\",RunNonElevated \"" +
                                                     program.program + "\"" + arguments + "^" +
                                                     ProgramFolder(in.settings.openProgram)});
}

} // namespace

FinishingPlan PlanFinishing(const SetupSettings& settings, const FinishingChoices& choices) {
    FinishingPlan plan;
    const std::string message(text::Trim(settings.msgOnSuccessEnd));
    if (!message.empty()) plan.closingMessage = Report::Notice(message);
    // A box that was not shown never causes a restart or an open, whatever its check state.
    plan.restart = choices.restartBoxShown && !choices.doNotRestartChecked;
    plan.openProgram = choices.openProgramShown && choices.openProgramChecked;
    plan.openReadme = choices.readmeShown && choices.readmeChecked;
    return plan;
}

bool OpensProgramWithoutWindow(const SetupSettings& settings, const RunState& run) {
    return !settings.openProgram.empty() && !HasSwitch(run.commandArgs, "/NOAUTORUN");
}

void OpenProgram(const OpenServices& s, const OpenInputs& in) {
    const std::string& command = in.settings.openProgram;
    if (command.empty()) return;
    WriteOutIfPackaged(s, command, in.run.sourceFolder);
    const bool elevated = in.settings.requiresElevatedAdmin;
    // On Windows 6 or later with no elevation required, the helper is tried first, and the return
    // file is written only if it cannot start the program.
    if (in.windowsMajorVersion >= 6 && !elevated && StartNotElevated(s, in)) return;
    if (!elevated) {
        // "/IU" selects the updater's return file instead of the launcher's; the file is
        // overwritten with this single command.
        const char* file =
            HasSwitch(in.run.commandArgs, "/IU") ? kUpdaterReturnFile : kLauncherReturnFile;
        s.files.WriteText(in.run.tempFolder + "\\" + file, command + "\r\n");
        return;
    }
    StartHere(s, command, in.run.sourceFolder);
}

void OpenReadme(const OpenServices& s, const OpenInputs& in) {
    std::string command = in.settings.openReadme;
    if (command.empty()) return;
    WriteOutIfPackaged(s, command, in.run.sourceFolder);
    // ".TXT" anywhere in the command, in any case, sends it to Notepad from the Windows folder.
    if (text::Contains(text::Upper(command), ".TXT"))
        command = in.run.windowsFolder + "\\notepad.exe " + command;
    if (in.settings.requiresElevatedAdmin) {
        StartHere(s, command, in.run.sourceFolder);
        return;
    }
    const std::string file = in.run.tempFolder + "\\" + kLauncherReturnFile;
    const TextFileResult existing = s.files.ReadText(file);
    // The launcher file is appended to, keeping a command OpenProgram may have written there; an
    // unreadable file counts as empty, and a missing line end is added so each command stays on
    // its own line.
    std::string text = existing.error ? std::string() : existing.text;
    if (!text.empty() && !text.ends_with("\n")) text += "\r\n";
    s.files.WriteText(file, text + command + "\r\n");
}

} // namespace qvl
