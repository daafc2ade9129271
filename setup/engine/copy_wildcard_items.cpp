// Wildcard items of the copy engine, recursive or not.

#include "setup/engine/copy_run.h"
#include "setup/engine/copy_wildcard.h"
#include "setup/engine/install_log.h"
#include "setup/engine/install_observer.h"
#include "setup/startup/file_helpers.h"
#include "setup/startup/folder_scanner.h"
#include "setup/startup/text.h"

namespace qvl {

namespace {

// The files of one folder the pattern takes, hidden and system files
// included, in the order the system lists them. One listing per folder; a
// listing the system refuses is an error, an empty folder is not.
std::vector<std::string> ListMatchingFiles(FileSystem& files, const std::string& folder,
                                           const std::string& pattern, WinError& error) {
    std::vector<std::string> names;
    error = files.FindFiles(folder + "\\*", [&](const FindEntry& entry) {
        if (!entry.IsFolder() && WildcardPatternTakes(pattern, entry.name))
            names.push_back(entry.name);
        return true;
    });
    if (error == winerr::kFileNotFound) error = winerr::kSuccess;
    return names;
}

std::vector<std::string> FindSubfolders(FileSystem& files, const std::string& sourceFolder,
                                        InstallContext& context, WinError& error) {
    FolderScanner scanner(files);
    scanner.ScanFolder(sourceFolder, "*.*", ScanMode::FoldersOnly, true, false);
    error = scanner.Failure();
    const std::vector<std::string>& found = scanner.ScanResults();
    if (found.size() <= kMaxWildcardSubfolders) return found;
    Report tooMany = Report::ErrorBox("CRITICAL ERROR: More than 32,760 subfolders were found in " +
                                      sourceFolder + ". This is more than QVL Setup can handle.");
    context.observer.ShowNotice(tooMany);
    return {};
}

} // namespace

Flow CopyRun::CopyWildcard(ItemRun& run) {
    WildcardPlan plan = PlanWildcardCopy(run.source.name, run.item.target, run.target.name);
    log_.LogStep(plan.recursive ? " - Multiple files detected to be copied RECURSIVELY"
                                : " - Multiple files detected to be copied (non-recursive)");
    std::vector<std::string> subfolders;
    if (plan.recursive) {
        log_.LogStep(" - Looking for subfolders for recursive copy");
        WinError error = winerr::kSuccess;
        subfolders = FindSubfolders(files_, run.source.folder, ctx_, error);
        log_.LogStep(" - End looking for subfolders for recursive copy");
        // Without the full list a strict item would be reported placed with folders missing.
        if (OnError(error, run) == Flow::Fail) return Flow::Fail;
        ctx_.observer.PumpEvents();
    }
    std::vector<std::string> folders =
        WildcardFolderOrder(run.source.folder, std::move(subfolders));
    log_.LogStep(" - Go through each file and copy one by one");

    const bool inInstallFolder =
        ContainsIgnoringCase(plan.destinationFolder + "\\", ctx_.ProgramPath());
    const std::string& logFile = log_.FilePath();
    progress_.BeginFolders(static_cast<int>(folders.size()));
    for (size_t position = 0; position < folders.size(); ++position) {
        if (progress_.AtFolder(static_cast<int>(position))) {
            ctx_.TakeProgressStep();
            ctx_.observer.PumpEvents();
        }
        const std::string& folder = folders[position];
        WinError listError = winerr::kSuccess;
        std::vector<std::string> names = ListMatchingFiles(files_, folder, plan.pattern, listError);
        if (OnError(listError, run) == Flow::Fail) return Flow::Fail;
        std::string targetFolder =
            plan.destinationFolder + SubfolderPart(folder, run.source.folder);
        if (!FolderExists(files_, targetFolder)) {
            log_.LogStep(" - Creating target folder: " + targetFolder);
            if (MakeTargetFolder(targetFolder, run) == Flow::Fail) return Flow::Fail;
        }
        for (const std::string& name : names) {
            std::string from = folder + "\\" + name;
            if (!logFile.empty() && text::CompareIgnoringCase(from, logFile) == 0) continue;
            std::string to = targetFolder + "\\" + name;
            bool stopFolder = false;
            if (CopyWildcardFile(run, from, to, name, inInstallFolder, stopFolder) == Flow::Fail)
                return Flow::Fail;
            if (stopFolder) break;
        }
    }
    progress_.EndFolders();
    if (!ctx_.flags.restartRequested)
        run.item.target = plan.destinationFolder + "\\" + plan.pattern;
    return Flow::Next;
}

Flow CopyRun::CopyWildcardFile(const ItemRun& run, const std::string& from, const std::string& to,
                               const std::string& name, bool inInstallFolder, bool& stopFolder) {
    const bool isPatch = ctx_.run.declaredType == kTypePatch;
    // One call places a new file and tells an existing one apart, where a test
    // for the target and a copy would cost two or three.
    if (!isPatch && !ctx_.run.cdFlagPresent) {
        WinError error = files_.Copy(from, to, true);
        if (error == winerr::kSuccess) {
            log_.LogStep(" - Copy file: " + from + "<TO>" + to);
            PlaceFile(to);
            return Flow::Next;
        }
        if (error != winerr::kFileExists && error != winerr::kAlreadyExists) {
            // Any other failure takes the ordinary path, which reports it.
            if (PathExists(files_, to)) error = winerr::kFileExists;
        }
        if (error != winerr::kFileExists && error != winerr::kAlreadyExists) {
            log_.LogStep(" - Copy file: " + from + "<TO>" + to);
            error = CopyFileOver(files_, from, to, false);
            if (error == winerr::kSuccess) PlaceFile(to);
            return OnError(error, run);
        }
    }

    bool exists = isPatch || ctx_.run.cdFlagPresent ? PathExists(files_, to) : true;
    switch (DecideWildcardFile(exists, isPatch, inInstallFolder)) {
    case FileAction::Copy: {
        log_.LogStep((isPatch ? " - Patch Copy file: " : " - Copy file: ") + from + "<TO>" + to);
        WinError error = CopyFileOver(files_, from, to, ctx_.run.cdFlagPresent);
        if (error == winerr::kSuccess) PlaceFile(to);
        return OnError(error, run);
    }
    case FileAction::StopForRestart:
        log_.LogStep(" - File: " + to +
                     " already exists in program folder - we're going to abort and bring up "
                     "message.");
        ctx_.flags.restartRequested = true;
        stopFolder = true;
        return Flow::Next;
    case FileAction::KeepForProtection:
        log_.LogStep(" - File: " + to +
                     " already exists in the folder. It is not in or under the program folder. "
                     "For the protection of the user this file will not be copied but "
                     "installation will continue.");
        skippedForProtection_ = true;
        return Flow::Next;
    default:
        return PatchWildcardFile(run, from, to, name);
    }
}

Flow CopyRun::PatchWildcardFile(const ItemRun& run, const std::string& from, const std::string& to,
                                const std::string& name) {
    log_.LogStep(" - This is a patch install and file already exists - we're gonna overwrite it.");
    ++ctx_.tally.overwriteCount;
    log_.LogStep(" - Change original file attribute to normal");
    uint32_t attributes = 0;
    AttributesResult old = files_.GetAttributes(to);
    if (old.error == winerr::kSuccess) attributes = old.attributes;
    // Backed up before its attributes change, as in CopySingleFile.
    if (WinError error = backups_.BackupOverwrittenFile(to, name))
        return OnError(error, run); // without its backup the old file is kept
    files_.SetAttributes(to, fileattr::kNormal);
    log_.LogStep(" - Remove original file");
    if (WinError error = files_.Delete(to))
        return OnInUse(error, run, InUseMarker::Wildcard, from, to, false);
    log_.LogStep(" - Patch Copy file: " + from + "<TO>" + to);
    WinError error = CopyFileOver(files_, from, to, ctx_.run.cdFlagPresent);
    if (error == winerr::kSuccess) PlaceFile(to);
    if (OnError(error, run) == Flow::Fail) return Flow::Fail;
    if (error == winerr::kSuccess) RestoreAttributesForPatch(to, attributes);
    return Flow::Next;
}

} // namespace qvl
