// From the parsed file to the list of changes. Registry statements run last
// recorded first, which undoes the install in reverse: the values it set go
// before the keys it made, and inner keys before outer ones.

#include "uninstaller/removal_plan.h"

#include "setup/base/text.h"
#include "setup/steps/patch_stage.h"

#include <algorithm>

namespace qvl::uninstaller {
namespace {

constexpr std::string_view kNoWait = "<NOWAIT>";

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('\\');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// The text before <NOWAIT>, found in any case, is the command, and anything after the mark is
// dropped: "C:\P\tool.exe /q <nowait>" runs "C:\P\tool.exe /q" without waiting. patchFile stays
// empty unless the line is a patch hook.
ProgramToRun ProgramOf(const std::string& line) {
    ProgramToRun program;
    const std::size_t noWait = text::Upper(line).find(kNoWait);
    program.commandLine = std::string(text::Trim(std::string_view(line).substr(0, noWait)));
    program.wait = noWait == std::string::npos;
    program.patchFile = PatchHookFile(program.commandLine);
    return program;
}

void PlanRegistry(const UninstallDefinition& d, const UninstallCommand& command,
                  RemovalPlan& plan) {
    // A line that fails to parse goes to skipped with its reason and is never carried out.
    for (auto it = d.registry.rbegin(); it != d.registry.rend(); ++it) {
        StatementParse parsed = ParseRegistryStatement(*it);
        if (!parsed.statement) {
            plan.skipped.Problem(*it + " - " + parsed.problem);
            continue;
        }
        // An upgrade that takes over the registry statements still needs the
        // old entry in Add/Remove Programs gone.
        if (command.noRegistry && !parsed.statement->IsUninstallEntryDelete()) continue;
        // Only statements that were taken can set refreshShell.
        if (parsed.statement->TouchesClassesRoot()) plan.refreshShell = true;
        plan.registry.push_back(std::move(*parsed.statement));
    }
}

} // namespace

std::size_t RemovalPlan::StepCount() const {
    // Three steps are counted on top of the listed items, whatever the definition holds.
    return programs.size() + entries.size() + registry.size() + programFolders.size() + 3;
}

std::string PatchHookFile(const std::string& commandLine) {
    const std::string upper = text::Upper(text::Trim(commandLine));
    if (!upper.ends_with(" /AUTO")) return {};
    const std::size_t exe = upper.find(".EXE");
    if (exe == std::string::npos) return {};
    std::string_view file = text::Trim(text::Between(
        text::Trim(commandLine), exe + 4, upper.size() - std::string_view(" /AUTO").size()));
    if (file.size() >= 2 && file.front() == '"' && file.back() == '"') {
        file = file.substr(1, file.size() - 2);
    }
    const std::string fileUpper = text::Upper(file);
    if (fileUpper.find("QVLUN") == std::string::npos || !fileUpper.ends_with(".DAT")) return {};
    if (!IsFullPath(file)) return {};
    return std::string(file);
}

RemovalPlan PlanRemoval(const UninstallDefinition& d, const std::string& uninstallFile,
                        const UninstallCommand& command) {
    RemovalPlan plan;
    plan.uninstallFile = uninstallFile;
    plan.installFolder = FolderOf(uninstallFile);
    plan.displayName = d.DisplayName();
    plan.languageBase = d.languageBase;
    for (const auto& problem : d.problems) {
        // A problem with line number 0 is reported by its reason alone; the others carry the line
        // number and text.
        plan.skipped.Problem(problem.lineNumber == 0
                                 ? problem.reason
                                 : "line " + std::to_string(problem.lineNumber) + ": " +
                                       problem.line + " - " + problem.reason);
    }
    for (const auto& line : d.runPrograms)
        plan.programs.push_back(ProgramOf(line));
    plan.patchedUninstallFile = d.addedAutorunUninstallTo;
    // A record line is made only when the definition names a patched uninstall file.
    if (!d.addedAutorunUninstallTo.empty())
        plan.patchRecordLine = PatchRecordLine(d.name, d.version);
    plan.entries = d.files;
    PlanRegistry(d, command, plan);
    plan.sixtyFourBitMode = d.sixtyFourBitMode;
    plan.overwriteFolderNumber = d.overwriteFolderNumber;
    plan.systemBackupFolderNumber = d.systemBackupFolderNumber;
    plan.programFolders = d.removeProgramFolders;
    plan.removeInstallFolder = d.removeProgramFolder;
    plan.keepExtraFilesQuietly = d.autoKeepExtraFiles;
    // refreshShell is set either by a classes-root statement in PlanRegistry or by the
    // definition's own setting.
    plan.refreshShell = plan.refreshShell || d.uninstallShellRefresh != 0;
    plan.virtualStore = !d.noVirtualStoreProcess;
    plan.requiresElevation = d.requiresElevatedAdmin || d.adminRequired;
    return plan;
}

} // namespace qvl::uninstaller
