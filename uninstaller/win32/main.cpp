// The uninstaller: removes what QVLun.dat names, or registers the components
// that waited for a restart. Exit code 2 when nothing could be done, else 0.

#include "setup/platform/win32/win32_file_system.h"
#include "setup/platform/win32/win32_registry.h"
#include "uninstaller/command_line.h"
#include "uninstaller/registration_list.h"
#include "uninstaller/removal_plan.h"
#include "uninstaller/removal_runner.h"
#include "uninstaller/win32/elevation.h"
#include "uninstaller/win32/removal_windows.h"
#include "uninstaller/win32/self_relocation.h"
#include "uninstaller/win32/win32_uninstall_services.h"

#include <windows.h>

#include <optional>

namespace qvl::uninstaller::win32 {
namespace {

// The running program's own file is not deleted while it runs; true when the
// plan named it (it then goes after the program has ended).
bool KeepRunningProgram(RemovalPlan& plan) {
    const std::string self = RunningProgramPath();
    return std::erase_if(plan.entries, [&self](const std::string& entry) {
               return CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, entry.c_str(), -1,
                                     self.c_str(), -1) == CSTR_EQUAL;
           }) > 0;
}

// The folders the plan removes, in order, for after the program's file is gone.
std::vector<std::string> FoldersAfter(const RemovalPlan& plan) {
    std::vector<std::string> folders;
    if (plan.removeInstallFolder) folders.push_back(plan.installFolder);
    folders.insert(folders.end(), plan.programFolders.begin(), plan.programFolders.end());
    return folders;
}

constexpr int kSucceeded = 0;
constexpr int kFailed = 2;

int RegisterAfterRestart(const std::string& folder) {
    qvl::win32::Win32FileSystem files;
    const std::string listPath = folder + "\\QVLregisf.dat";
    const TextFileResult list = files.ReadText(listPath);
    if (list.error != winerr::kSuccess) return kFailed;
    const UninstallMachine machine = ReadMachine();
    Win32UninstallServices services(machine);
    bool allRegistered = true;
    for (const ComponentToRegister& component : ReadRegistrationList(list.text))
        allRegistered =
            services.RegisterComponent(component.path, component.is64Bit) && allRegistered;
    // Done once: the list would otherwise grow with every later restart.
    files.SetAttributes(listPath, fileattr::kNormal);
    files.Delete(listPath);
    return allRegistered ? kSucceeded : kFailed;
}

void Restart() {
    HANDLE raw = nullptr;
    if (OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &raw)) {
        qvl::win32::FileHandle token(raw);
        TOKEN_PRIVILEGES privileges{};
        privileges.PrivilegeCount = 1;
        privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
        if (LookupPrivilegeValueA(nullptr, "SeShutdownPrivilege", &privileges.Privileges[0].Luid)) {
            AdjustTokenPrivileges(token.Get(), FALSE, &privileges, 0, nullptr, nullptr);
        }
    }
    ExitWindowsEx(EWX_REBOOT, SHTDN_REASON_MAJOR_APPLICATION | SHTDN_REASON_FLAG_PLANNED);
}

int Remove(const UninstallCommand& command, const std::string& arguments) {
    qvl::win32::Win32FileSystem files;
    qvl::win32::Win32Registry registry;
    const TextFileResult read = files.ReadText(command.uninstallFile);
    const UninstallDefinition definition = ReadUninstallFile(read.text);
    if (read.error != winerr::kSuccess || definition.name.empty()) {
        if (command.ShowsWindows() && !command.noSummary) {
            ShowUnreadable(Texts(100, {}), command.uninstallFile);
        }
        return kFailed;
    }
    RemovalPlan plan = PlanRemoval(definition, command.uninstallFile, command);
    const Texts texts(plan.languageBase, plan.displayName);

    bool removeSelfAfterExit = false;
    if (command.relocatedFrom == 0) {
        if (plan.requiresElevation && !RunsElevated()) {
            return RunElevated(arguments).value_or(kFailed);
        }
        // Under /QUIET the caller waits for this very process and its exit code:
        // it does the work itself and its own file goes after it has ended.
        if (command.quiet) {
            removeSelfAfterExit = KeepRunningProgram(plan);
        } else if (const auto code = HandOverToPrivateCopy(arguments)) {
            return *code;
        }
    }

    int result = kSucceeded;
    bool restart = false;
    {
        // Taken first: the original copy ends once it sees the mutex held.
        UninstallMutex working;
        if (command.relocatedFrom != 0) WaitForOriginal(command.relocatedFrom);
        if (command.ShowsWindows() && !command.automatic && !Confirm(texts)) {
            result = kFailed;
        } else {
            const UninstallMachine machine = ReadMachine();
            std::optional<ProgressWindow> progress;
            if (command.ShowsWindows()) progress.emplace(texts);
            Win32UninstallServices services(machine, PumpMessages);
            RemovalRunner runner(files, registry, services, machine,
                                 progress ? &*progress : nullptr);
            const RemovalReport report = runner.Run(plan);
            // Without a window the exit code is the only report an administrator gets.
            if (command.quiet && !report.problems.empty()) result = kFailed;
            // The full bar stays behind the notice until the user has read it.
            if (command.ShowsWindows() && !command.noSummary) {
                restart = ShowResult(texts, report, !plan.keepExtraFilesQuietly,
                                     !command.noRegistry, progress ? progress->Handle() : nullptr);
            }
            progress.reset();
        }
    }
    if (command.relocatedFrom != 0) RemovePrivateCopyAfterExit();
    if (removeSelfAfterExit) RemoveRunningProgramAfterExit(FoldersAfter(plan));
    if (restart) Restart();
    return result;
}

} // namespace
} // namespace qvl::uninstaller::win32

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    using namespace qvl::uninstaller;
    const std::string arguments(ArgumentsOf(GetCommandLineA()));
    const auto command = ParseUninstallCommand(arguments);
    if (!command) return 2;
    if (command->kind == UninstallCommand::Kind::RegisterAfterRestart) {
        return win32::RegisterAfterRestart(command->folder);
    }
    return win32::Remove(*command, arguments);
}
