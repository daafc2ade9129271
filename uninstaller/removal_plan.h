#pragma once
// Everything one removal will do, decided from the parsed QVLun.dat before
// the first change: bad lines are dropped here and reported, so execution
// never stops half-way.

#include "setup/steps/uninstall_file_reader.h"
#include "uninstaller/command_line.h"
#include "uninstaller/registry_statement.h"
#include "uninstaller/removal_report.h"

#include <optional>
#include <string>
#include <vector>

namespace qvl::uninstaller {

struct ProgramToRun {
    std::string commandLine;
    bool wait = true;
    std::string patchFile; // a patch's hook line: that patch's uninstall file
};

struct RemovalPlan {
    std::string uninstallFile;
    std::string installFolder; // the folder holding the uninstall file
    std::string displayName;
    int languageBase = 100;
    std::vector<ProgramToRun> programs;
    std::string patchedUninstallFile;        // a patch: the file whose hook to undo
    std::string patchRecordLine;             // a patch: its line in qvlpatch.dat
    std::vector<std::string> entries;        // files, patterns, links and folders, in order
    std::vector<RegistryStatement> registry; // in the order to carry out
    int sixtyFourBitMode = 0;
    std::optional<int> overwriteFolderNumber;
    std::optional<int> systemBackupFolderNumber;
    std::vector<std::string> programFolders; // made by the installer's windows
    bool removeInstallFolder = false;
    bool keepExtraFilesQuietly = false;
    bool refreshShell = false;
    bool virtualStore = true;
    bool requiresElevation = false;
    RemovalReport skipped; // lines of the file that will not be carried out

    // Steps the progress bar counts.
    std::size_t StepCount() const;
};

RemovalPlan PlanRemoval(const UninstallDefinition& definition, const std::string& uninstallFile,
                        const UninstallCommand& command);

// The uninstall file named by a patch hook line ("<uninstaller> <file> /AUTO"),
// or empty when the line is not one.
std::string PatchHookFile(const std::string& commandLine);

} // namespace qvl::uninstaller
