/*
 * Before a patch or upgrade writes its files, finds running processes whose images lie where the
 * install will write, and offers to end them. One ProcessMatcher is built from the process list.
 * It is fed the targets outside the installation folder, then the installation folder, then the
 * previous folder when that differs. Its Matched list decides what follows. Matched processes are
 * ended when the user agrees, or without asking when the run is silent or quiet. Declining stops
 * the install only for an upgrade into its own folder while a process runs from there.
 */
#include "setup/steps/running_processes_stage.h"

#include "setup/base/folder_scanner.h"
#include "setup/base/text.h"
#include "setup/engine/install_log.h"
#include "setup/engine/install_observer.h"
#include "setup/steps/previous_install.h"
#include "setup/steps/process_matching.h"

namespace qvl {

namespace {

constexpr const char* kInterfering = " - Interferring Process: ";

// True only on 64-bit Windows with major version 5 and a minor version above 0, which the log
// calls XP x64/2003 x64. The flag is also passed to the matcher.
bool IsXp64(const InstallContext& context) {
    return context.machine.is64BitWindows && context.machine.osMajor == 5 &&
           context.machine.osMinor > 0;
}

std::string WithoutTrailingBackslash(std::string folder) {
    // Drops a single trailing backslash, so the scanner gets "C:\App" rather than "C:\App\".
    if (!folder.empty() && folder.back() == '\\') folder.pop_back();
    return folder;
}

// Destinations outside the installation folder: single files, or the files a pattern
// destination already holds.
void MatchOutsideDestinations(InstallContext& context, ProcessMatcher& matcher) {
    // Upper-cased once. Any target whose upper-cased text contains the installation path counts as
    // inside it and is skipped here, because MatchFolder covers that folder.
    const std::string upperFolder = text::Upper(context.ProgramPath());
    for (const InstallItem& item : context.items.installItems) {
        const std::string& target = item.target;
        if (target.empty() || text::Contains(text::Upper(target), upperFolder)) continue;
        // A target without "*." is one file. With it, the text before is the folder and the rest
        // is the pattern: "C:\Data\*.ini" gives the folder "C:\Data\" and the pattern "*.ini".
        const size_t star = target.find("*.");
        if (star == std::string::npos) {
            if (matcher.MatchProcesses(target, 0) > 0) context.log.LogStep(kInterfering + target);
            continue;
        }
        // A star at position 0 or 1 leaves no folder, so the scan gets empty text.
        const std::string folder = star < 2 ? std::string() : target.substr(0, star);
        std::string pattern = target.substr(star);
        // A pattern that holds a blank is widened to every file.
        if (pattern.find(' ') != std::string::npos) pattern = "*.*";
        FolderScanner scanner(context.services.files);
        // Recursion follows a <RECURSIVE> tag anywhere in the item's source, in any case. Only
        // files the folder already holds can be matched.
        scanner.ScanFolder(WithoutTrailingBackslash(folder), pattern, ScanMode::FilesOnly,
                           text::Contains(text::Upper(item.source), "<RECURSIVE>"), false);
        for (const std::string& file : scanner.ScanResults())
            if (matcher.MatchProcesses(file, 0) > 0) context.log.LogStep(kInterfering + file);
    }
}

// True when a process runs from the folder.
bool MatchFolder(InstallContext& context, ProcessMatcher& matcher, const std::string& folder,
                 const char* containsPrefix) {
    if (!IsXp64(context)) {
        // Outside the XP x64 case, one folder-wide call decides the result; a count of zero means
        // no process runs from the folder.
        if (matcher.MatchProcesses(folder, -1) == 0) return false;
        context.log.LogStep(std::string(containsPrefix) + "One or more files in: " + folder);
        return true;
    }
    context.log.LogStep(" - XP x64/2003 x64 special process test code is being used");
    FolderScanner scanner(context.services.files);
    // In the XP x64 case the whole tree is scanned. Each file whose upper-cased path contains
    // ".EXE" is matched on its own, and every hit is logged, not only the first.
    scanner.ScanFolder(folder, "*.*", ScanMode::FilesOnly, true, false);
    bool found = false;
    for (const std::string& file : scanner.ScanResults()) {
        if (!text::Contains(text::Upper(file), ".EXE")) continue;
        if (matcher.MatchProcesses(file, 0) == 0) continue;
        context.log.LogStep(kInterfering + file);
        found = true;
    }
    return found;
}

} // namespace

StageResult RunningProcessStage::CheckRunningProcesses(InstallContext& context) {
    InstallLog& log = context.log;
    log.LogStep(" - Since this is a patch or upgrade, check to see if any running processes "
                "match any of the target paths");
    log.LogStep(" - First we are going to see if we can get the running processes");
    // Processes are listed once. An empty list skips every check, and with nothing matched the
    // stage continues.
    ProcessMatcher matcher(processes_.ListProcesses(), IsXp64(context));
    bool installFolderInUse = false;
    // Empty text when there is no previous install.
    const std::string previousFolder = context.previous ? context.previous->previousFolder : "";

    if (!matcher.Listed().empty()) {
        log.LogStep(" - We got the currently running processes");
        log.LogStep(" - **BEGIN RUNNING PROCESSES**");
        for (const RunningProcess& process : matcher.Listed())
            log.LogStep(" - " + process.imagePath + "    ProcID:" + std::to_string(process.id));
        log.LogStep(" - **END RUNNING PROCESSES**");
        log.LogStep(" - Check to see if any non-install folder files from the target paths are "
                    "running");
        MatchOutsideDestinations(context, matcher);
        log.LogStep(" - Check if any install folder files are currently running processes");
        // Only the installation folder's result is kept, for the upgrade check below. Hits in
        // other places only add to Matched.
        installFolderInUse =
            MatchFolder(context, matcher, context.ProgramPath(), " - Inteferring Process: ");
        // The previous folder is checked on its own only when it differs from the program path by
        // more than case.
        if (text::CompareIgnoringCase(context.ProgramPath(), previousFolder) != 0) {
            log.LogStep(" - Check if any patch/upgrade path files are currently running "
                        "processes");
            MatchFolder(context, matcher, previousFolder, kInterfering);
        }
    }

    if (matcher.Matched().empty()) {
        log.LogStep(" - No problematic currently running processes found");
        log.WriteLine("");
        return StageResult::Continue();
    }
    log.LogStep(" - One or more interferring currently running processes found - prompt user "
                "to end them");
    // Any silent level, or the quiet switch, skips the question and goes straight to ending the
    // processes.
    const bool silent = context.run.silentLevel != SilentLevel::Interactive || context.run.quiet;
    if (silent || context.observer.AskEndRunningPrograms(context.IsPatch())) {
        log.LogStep(" - User wants them to end, so we'll kill the processes");
        bool allEnded = true;
        for (const RunningProcess& process : matcher.Matched())
            allEnded = processes_.EndProcess(process.id) && allEnded;
        if (!allEnded) {
            log.LogStep(" - One or more processes couldn't be stopped - alert user to close their "
                        "programs manually, then continue");
            // Only a very silent patch stops here. It fails with silentReturnText and writes no
            // critical error; every other case shows the notice and continues.
            if (context.IsPatch() && context.run.silentLevel == SilentLevel::VerySilent) {
                Report report = Report::Notice(kProcessesNotEndedText);
                report.silentReturnText = kProcessesNotEndedReturnText;
                StageResult failed = StageResult::Failure(0, "", report);
                failed.writeCriticalError = false;
                return failed;
            }
            Report report = Report::Notice(kProcessesNotEndedText);
            context.observer.ShowNotice(report);
        } else {
            log.LogStep(" - Processes killed successfully - now continuing");
        }
        // The pause follows every ending attempt, whether or not all processes ended.
        waiting_.Pause(8000);
    } else if (context.IsUpgrade() && installFolderInUse &&
               text::CompareIgnoringCase(context.ProgramPath(), previousFolder) == 0) {
        // Reached only when the user declined. Any other declined case, such as a patch or an
        // upgrade into a different folder, leaves the processes running and continues.
        log.LogStep(" - The user doesn't want them to end, but this is an upgrade where the OLD "
                    "folder and NEW folder are the same and one of the processes is in the "
                    "folder - cannot continue.");
        StageResult failed = StageResult::Failure(0, "", Report::Notice(kUpgradeBlockedText));
        failed.writeCriticalError = false;
        return failed;
    } else {
        log.LogStep(" - User doesn't want them to end, so we'll leave the processes alone");
    }
    log.WriteLine("");
    return StageResult::Continue();
}

} // namespace qvl
