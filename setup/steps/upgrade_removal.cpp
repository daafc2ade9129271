/*
 * Removes the version an upgrade replaces by starting its own uninstaller on its uninstall
 * definition file, then waiting until the uninstall mutex is free. When the old registry is to be
 * left, the old file's REGISTRY section is read first, so the new version can take those
 * statements over. Failures come back to the caller as a Report in RemovalResult; nothing here
 * stops the run.
 */
#include "setup/steps/upgrade_removal.h"

#include "setup/base/text.h"
#include "setup/steps/text_lines.h"

namespace qvl {

namespace {

constexpr uint32_t kWaitForever = 0xFFFFFFFF;

// Expects an upper-cased line, so the match ignores case. Contains also matches longer paths, so
// any key deleted under either hive's Uninstall key is caught.
bool IsOldArpDeletion(const std::string& upperLine) {
    return text::Contains(upperLine, "DELETEKEY:HKEY_CURRENT_USER\\SOFTWARE\\MICROSOFT\\WINDOWS\\"
                                     "CURRENTVERSION\\UNINSTALL") ||
           text::Contains(upperLine, "DELETEKEY:HKEY_LOCAL_MACHINE\\SOFTWARE\\MICROSOFT\\WINDOWS\\"
                                     "CURRENTVERSION\\UNINSTALL");
}

// Message 37 is how the stage tells this failure apart: no critical line has been logged for it,
// so the stage writes one.
Report RegistryLinesFailure() {
    Report report = Report::Message(37);
    report.silentReturnText = "An error occurred while getting the old version's registry lines.";
    return report;
}

Report RemovalFailure() {
    Report report = Report::Notice(
        " - Error: The OLD version of the program WAS FOUND, but could NOT be removed.  The "
        "upgrade has failed.  You may wish to try removing the old version manually and then "
        "re-run this setup program.");
    report.silentReturnText = "The OLD version of the program WAS FOUND, but could NOT be removed.";
    return report;
}

} // namespace

// Lines keep their own casing. A line holding both markers counts as a closing one, because
// </REGISTRY> is tested first. Marker lines and lines outside a section are never kept. A readable
// file with no section gives an empty list, not nullopt.
std::optional<std::vector<std::string>> ReadOldRegistryStatements(FileSystem& files,
                                                                  const std::string& path) {
    const TextFileResult file = files.ReadText(path);
    if (file.error) return std::nullopt;
    std::vector<std::string> statements;
    bool inside = false;
    for (const std::string& line : TextLines(file.text)) {
        const std::string upper = text::Upper(line);
        if (text::Contains(upper, "</REGISTRY>")) {
            inside = false;
        } else if (text::Contains(upper, "<REGISTRY>")) {
            inside = true;
        } else if (inside && !IsOldArpDeletion(upper)) {
            statements.push_back(line);
        }
    }
    return statements;
}

RemovalResult RemoveOldVersion(const RemovalServices& s, const OldVersion& old,
                               const RemovalOptions& options) {
    RemovalResult result;
    std::string switches;
    if (options.leaveOldRegistry) {
        s.log.LogStep(" - The OLD version WILL be removed but the UNINSTALLREGISTRY section of "
                      "the old program will not be processed on removal");
        s.log.LogStep(" - Now getting the REGISTRY statements for the OLD version to be put in "
                      "the UNINSTALLREGISTRY section of the NEW version instead");
        // Failing here returns before the uninstaller starts, so the old version is still
        // installed.
        auto statements = ReadOldRegistryStatements(s.files, old.uninstallFile);
        if (!statements) {
            result.failure = RegistryLinesFailure();
            return result;
        }
        result.takenOverRegistry = std::move(*statements);
        // /NR is added only on this branch, where the statements have been taken over.
        switches = " /AUTO /NS /NR";
    } else {
        s.log.LogStep(" - The OLD version WILL be removed AND the uninstallregistry section of "
                      "the old program WILL be processed on removal");
        switches = " /AUTO /NS";
    }
    // For example, leaveOldRegistry and quiet together give " /AUTO /NS /NR /QUIET".
    if (options.quiet) switches += " /QUIET";

    // The definition file is quoted so that a path with blanks stays one argument.
    const ProcessRun run = s.runner.RunAndWait(
        {old.uninstallerPath, "\"" + old.uninstallFile + "\"" + switches}, kWaitForever);
    // Only the exit code kUninstallerFailedExitCode counts as failure. Any other code, or a run
    // that has not ended, goes on to the mutex wait.
    if (run.startError || (run.ended && run.exitCode == kUninstallerFailedExitCode)) {
        s.log.LogStep("CRITICAL ERROR: The OLD version could NOT be removed - the uninstall "
                      "either could not be started or it failed!");
        result.failure = RemovalFailure();
        return result;
    }
    // The uninstaller may hand its work to a copy of itself; that copy holds the mutex.
    s.waiting.Pause(1000);
    // The loop pauses before it tests, so at least two pauses pass even when the mutex is never
    // taken.
    do {
        s.waiting.Pause(1000);
    } while (s.waiting.MutexInUse(kUninstallMutexName));
    s.log.LogStep(" - The OLD version was removed");
    // takenOverRegistry is empty unless leaveOldRegistry was set.
    return result;
}

} // namespace qvl
