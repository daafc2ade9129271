// Wildcard items of the copy engine, recursive or not.

#include "setup/base/file_helpers.h"
#include "setup/base/folder_scanner.h"
#include "setup/base/text.h"
#include "setup/engine/copy_run.h"
#include "setup/engine/copy_wildcard.h"
#include "setup/engine/install_log.h"
#include "setup/engine/install_observer.h"

#include <unordered_map>

namespace qvl {

namespace {

// The files of a folder listing the pattern takes, hidden and system files
// included, in the order the system listed them.
std::vector<FindEntry> TakenFiles(const std::vector<FindEntry>& entries,
                                  const std::string& pattern) {
    std::vector<FindEntry> taken;
    for (const FindEntry& entry : entries)
        if (!entry.IsFolder() && WildcardPatternTakes(pattern, entry.name)) taken.push_back(entry);
    return taken;
}

// One folder listed when its turn comes: a listing the system refuses is an
// error, an empty folder is not.
std::vector<FindEntry> ListMatchingFiles(FileSystem& files, const std::string& folder,
                                         const std::string& pattern, WinError& error) {
    std::vector<FindEntry> entries;
    error = files.FindFiles(folder + "\\*", [&](const FindEntry& entry) {
        entries.push_back(entry);
        return true;
    });
    if (error == winerr::kFileNotFound) error = winerr::kSuccess;
    return TakenFiles(entries, pattern);
}

// The subfolders of a recursive copy, found depth first as the folder scan
// finds them (at most as many), and the files of every folder listed on the
// way: the copy then takes those instead of listing the tree a second time.
// A folder whose listing failed or was cut short has no files here and is
// listed again when its turn comes.
struct SourceTree {
    std::vector<std::string> subfolders;
    std::unordered_map<std::string, std::vector<FindEntry>> filesOf;
    WinError failure = winerr::kSuccess; // the first listing error
};

void ListLevel(FileSystem& files, const std::string& folder, SourceTree& tree) {
    auto full = [&tree] { return tree.subfolders.size() >= FolderScanner::kMaxScanResults; };
    std::vector<FindEntry> found;
    bool cutShort = false;
    WinError error = files.FindFiles(folder + "\\*.*", [&](const FindEntry& entry) {
        if (!full() && entry.name != "." && entry.name != "..") {
            if (!entry.IsFolder()) {
                found.push_back(entry);
            } else {
                const std::string subfolder = folder + "\\" + entry.name;
                tree.subfolders.push_back(subfolder);
                ListLevel(files, subfolder, tree);
            }
        }
        cutShort = full();
        return !cutShort;
    });
    if (error != winerr::kSuccess && error != winerr::kFileNotFound) {
        if (tree.failure == winerr::kSuccess) tree.failure = error;
    } else if (!cutShort) {
        tree.filesOf[folder] = std::move(found);
    }
}

SourceTree ListSourceTree(FileSystem& files, const std::string& sourceFolder,
                          InstallContext& context) {
    SourceTree tree;
    if (sourceFolder.find_first_not_of(' ') == std::string::npos) return tree;
    ListLevel(files, sourceFolder, tree);
    if (tree.subfolders.size() <= kMaxWildcardSubfolders) return tree;
    Report tooMany = Report::ErrorBox("CRITICAL ERROR: More than 32,760 subfolders were found in " +
                                      sourceFolder + ". This is more than QVL Setup can handle.");
    context.observer.ShowNotice(tooMany);
    tree.subfolders.clear();
    return tree;
}

} // namespace

Flow CopyRun::CopyWildcard(ItemRun& run) {
    WildcardPlan plan = PlanWildcardCopy(run.source.name, run.item.target, run.target.name);
    log_.LogStep(plan.recursive ? " - Multiple files detected to be copied RECURSIVELY"
                                : " - Multiple files detected to be copied (non-recursive)");
    SourceTree tree;
    if (plan.recursive) {
        log_.LogStep(" - Looking for subfolders for recursive copy");
        tree = ListSourceTree(files_, run.source.folder, ctx_);
        log_.LogStep(" - End looking for subfolders for recursive copy");
        // Without the full list a strict item would be reported placed with folders missing.
        if (OnError(tree.failure, run) == Flow::Fail) return Flow::Fail;
        ctx_.observer.PumpEvents();
    }
    std::vector<std::string> folders =
        WildcardFolderOrder(run.source.folder, std::move(tree.subfolders));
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
        std::vector<FindEntry> sources;
        if (auto listed = tree.filesOf.find(folder); listed != tree.filesOf.end()) {
            sources = TakenFiles(listed->second, plan.pattern);
            tree.filesOf.erase(listed);
        } else {
            WinError listError = winerr::kSuccess;
            sources = ListMatchingFiles(files_, folder, plan.pattern, listError);
            if (OnError(listError, run) == Flow::Fail) return Flow::Fail;
        }
        std::string targetFolder =
            plan.destinationFolder + SubfolderPart(folder, run.source.folder);
        if (!FolderExists(files_, targetFolder)) {
            log_.LogStep(" - Creating target folder: " + targetFolder);
            if (MakeTargetFolder(targetFolder, run) == Flow::Fail) return Flow::Fail;
        }
        for (const FindEntry& source : sources) {
            std::string from = folder + "\\" + source.name;
            if (!logFile.empty() && text::CompareIgnoringCase(from, logFile) == 0) continue;
            std::string to = targetFolder + "\\" + source.name;
            bool stopFolder = false;
            if (CopyWildcardFile(run, from, to, source, inInstallFolder, stopFolder) == Flow::Fail)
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
                               const FindEntry& source, bool inInstallFolder, bool& stopFolder) {
    const bool isPatch = ctx_.run.declaredType == kTypePatch;
    // One call places a new file and tells an existing one apart, where a test
    // for the target and a copy would cost two or three.
    if (!isPatch && !ctx_.run.cdFlagPresent) {
        WinError error = files_.Copy(from, to, true);
        if (error == winerr::kSuccess) {
            log_.LogStep(" - Copy file: " + from + "<TO>" + to);
            PlaceFile(to, source.size);
            return Flow::Next;
        }
        if (error != winerr::kFileExists && error != winerr::kAlreadyExists) {
            // Any other failure takes the ordinary path, which reports it.
            if (PathExists(files_, to)) error = winerr::kFileExists;
        }
        if (error != winerr::kFileExists && error != winerr::kAlreadyExists) {
            log_.LogStep(" - Copy file: " + from + "<TO>" + to);
            error = CopyFileOver(files_, from, to, false);
            if (error == winerr::kSuccess) PlaceFile(to, source.size);
            return OnError(error, run);
        }
    }

    bool exists = isPatch || ctx_.run.cdFlagPresent ? PathExists(files_, to) : true;
    switch (DecideWildcardFile(exists, isPatch, inInstallFolder)) {
    case FileAction::Copy: {
        log_.LogStep((isPatch ? " - Patch Copy file: " : " - Copy file: ") + from + "<TO>" + to);
        WinError error = CopyFileOver(files_, from, to, ctx_.run.cdFlagPresent);
        if (error == winerr::kSuccess) PlaceFile(to, source.size);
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
        return PatchWildcardFile(run, from, to, source);
    }
}

Flow CopyRun::PatchWildcardFile(const ItemRun& run, const std::string& from, const std::string& to,
                                const FindEntry& source) {
    log_.LogStep(" - This is a patch install and file already exists - we're gonna overwrite it.");
    ++ctx_.tally.overwriteCount;
    log_.LogStep(" - Change original file attribute to normal");
    uint32_t attributes = 0;
    AttributesResult old = files_.GetAttributes(to);
    if (old.error == winerr::kSuccess) attributes = old.attributes;
    // Backed up before its attributes change, as in CopySingleFile.
    if (WinError error = backups_.BackupOverwrittenFile(to, source.name))
        return OnError(error, run); // without its backup the old file is kept
    files_.SetAttributes(to, fileattr::kNormal);
    log_.LogStep(" - Remove original file");
    if (WinError error = files_.Delete(to))
        return OnInUse(error, run, InUseMarker::Wildcard, from, to, false);
    log_.LogStep(" - Patch Copy file: " + from + "<TO>" + to);
    WinError error = CopyFileOver(files_, from, to, ctx_.run.cdFlagPresent);
    if (error == winerr::kSuccess) PlaceFile(to, source.size);
    if (OnError(error, run) == Flow::Fail) return Flow::Fail;
    if (error == winerr::kSuccess) RestoreAttributesForPatch(to, attributes);
    return Flow::Next;
}

} // namespace qvl
