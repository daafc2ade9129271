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

// Whether a name's presence in a folder listing can be read from the long
// names alone: not when it may be another file's short name (~) or differ
// only in the case of a letter outside ASCII. Those are looked for one by one.
bool ListingDecides(const std::string& name) {
    for (char c : name)
        if (c == '~' || static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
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
        bool made = false;
        if (!FolderExists(files_, targetFolder)) {
            log_.LogStep(" - Creating target folder: " + targetFolder);
            if (MakeTargetFolder(targetFolder, run) == Flow::Fail) return Flow::Fail;
            made = !folders_.LastMade().empty() &&
                   text::CompareIgnoringCase(folders_.LastMade().back(), targetFolder) == 0;
        }
        const TargetNames existing =
            sources.empty() ? TargetNames{} : ListTargetFolder(targetFolder, made);
        for (const FindEntry& source : sources) {
            std::string from = folder + "\\" + source.name;
            if (!logFile.empty() && text::CompareIgnoringCase(from, logFile) == 0) continue;
            std::string to = targetFolder + "\\" + source.name;
            bool stopFolder = false;
            if (CopyWildcardFile(run, from, to, source, inInstallFolder, existing, stopFolder) ==
                Flow::Fail)
                return Flow::Fail;
            if (stopFolder) break;
        }
    }
    progress_.EndFolders();
    if (!ctx_.flags.restartRequested)
        run.item.target = plan.destinationFolder + "\\" + plan.pattern;
    return Flow::Next;
}

CopyRun::TargetNames CopyRun::ListTargetFolder(const std::string& folder, bool madeByThisRun) {
    TargetNames names;
    names.known = true;
    // A folder this item just made holds nothing yet: no call needed.
    if (madeByThisRun) return names;
    WinError error = files_.FindFiles(folder + "\\*", [&names](const FindEntry& entry) {
        if (entry.name != "." && entry.name != "..") names.upper.insert(text::Upper(entry.name));
        return true;
    });
    if (error != winerr::kSuccess && error != winerr::kFileNotFound &&
        error != winerr::kPathNotFound)
        names = {}; // each file is looked for instead
    return names;
}

Flow CopyRun::CopyWildcardFile(const ItemRun& run, const std::string& from, const std::string& to,
                               const FindEntry& source, bool inInstallFolder,
                               const TargetNames& existing, bool& stopFolder) {
    const bool isPatch = ctx_.run.declaredType == kTypePatch;
    // What was in the folder before the item is known from one listing of
    // it (none for a folder the item made), so each new file costs one call
    // and is journalled before its copy starts.
    bool exists = existing.known && ListingDecides(source.name)
                      ? existing.upper.count(text::Upper(source.name)) != 0
                      : PathExists(files_, to);
    switch (DecideWildcardFile(exists, isPatch, inInstallFolder)) {
    case FileAction::Copy:
        return CopyNewWildcardFile(run, from, to, source);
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

Flow CopyRun::CopyNewWildcardFile(const ItemRun& run, const std::string& from,
                                  const std::string& to, const FindEntry& source) {
    const bool isPatch = ctx_.run.declaredType == kTypePatch;
    JournalNewFile(to);
    if (!isPatch && !ctx_.run.cdFlagPresent) {
        // The system copy, refusing to replace a file: one call per new file.
        WinError error = files_.Copy(from, to, true);
        log_.LogStep(" - Copy file: " + from + "<TO>" + to);
        if (error == winerr::kSuccess) {
            ListPlacedFile(to, source.size);
            return Flow::Next;
        }
        if (error == winerr::kFileExists || error == winerr::kAlreadyExists) {
            // Made since the folder was listed: not this run's file to replace.
            log_.LogStep(" - File: " + to + " appeared meanwhile - not copied");
            return OnError(error, run);
        }
        // Any other failure takes the ordinary copy, which reports it.
    } else {
        log_.LogStep((isPatch ? " - Patch Copy file: " : " - Copy file: ") + from + "<TO>" + to);
    }
    WinError error = CopyFileOver(files_, from, to, ctx_.run.cdFlagPresent);
    if (error == winerr::kSuccess) {
        ListPlacedFile(to, source.size);
        return Flow::Next;
    }
    RemovePartialCopy(to, true);
    return OnError(error, run);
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
    JournalNewFile(to);
    WinError error = CopyFileOver(files_, from, to, ctx_.run.cdFlagPresent);
    if (error != winerr::kSuccess)
        return RestoreReplacedFile(error, run, to, backups_.LastBackup(), attributes, true);
    ListPlacedFile(to, source.size);
    RestoreAttributesForPatch(to, attributes);
    return Flow::Next;
}

} // namespace qvl
