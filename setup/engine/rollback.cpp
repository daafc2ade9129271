/*
 * Undoes an install from its journal. Each entry kind has its own undo, applied from the last
 * entry back to the first. Entries that cannot be undone are logged and handed back so the journal
 * keeps them. Missing targets count as already undone, so a rollback that stopped partway can be
 * run again. A full rollback then removes the run's temporary files and, when this setup created
 * the program folder, empties and removes it, while restoring an upgrade's saved user files reuses
 * the same undo on a selected part of the journal.
 */
#include "setup/engine/rollback.h"

#include "setup/base/file_helpers.h"
#include "setup/base/registry_view.h"
#include "setup/base/text.h"
#include "setup/engine/install_context.h"
#include "setup/engine/install_log.h"
#include "setup/engine/install_observer.h"
#include "setup/engine/undo_journal.h"
#include "setup/platform/error_text.h"
#include "setup/platform/file_system.h"
#include "setup/platform/registry.h"

#include <string>
#include <type_traits>
#include <vector>

namespace qvl {

namespace {

// Success, file-not-found and path-not-found all mean the object is absent, so undoing something
// that is already gone succeeds.
bool IsGone(WinError error) {
    return error == winerr::kSuccess || error == winerr::kFileNotFound ||
           error == winerr::kPathNotFound;
}

// Holds one overload per journal entry kind for std::visit, each returning success or the error
// that keeps the entry. files is initialised from context, so context must stay declared first.
struct Undoer {
    InstallContext& context;
    FileSystem& files = context.services.files;

    WinError DeleteFile(const std::string& path) {
        // Attributes are set to normal first so that a read-only file does not block the delete;
        // that call's own result is not checked.
        files.SetAttributes(path, fileattr::kNormal);
        WinError error = files.Delete(path);
        return IsGone(error) ? winerr::kSuccess : error;
    }

    WinError operator()(const undo::FilePlaced& entry) {
        if (entry.role == undo::FileRole::SystemFile) return winerr::kSuccess; // shared: kept
        return DeleteFile(entry.path);
    }
    WinError operator()(const undo::FolderMade& entry) {
        files.SetAttributes(entry.path, fileattr::kNormal);
        WinError error = files.RemoveFolder(entry.path);
        return IsGone(error) ? winerr::kSuccess : error;
    }
    WinError operator()(const undo::FileBackedUp& entry) {
        // A backup not meant for restoring needs no work, and its file stays where it is.
        if (!entry.restoreOnRollback) return winerr::kSuccess;
        files.SetAttributes(entry.original, fileattr::kNormal);
        // The backup is deleted only after the copy succeeds, so a failed restore keeps it for the
        // next attempt.
        WinError error =
            CopyFileOver(files, entry.backup, entry.original, context.run.cdFlagPresent);
        // Copies may take long; pumping events after each keeps the window responsive.
        context.observer.PumpEvents();
        if (error == winerr::kFileNotFound) {
            // Restored by an earlier rollback that could not finish.
            if (PathExists(files, entry.original)) error = winerr::kSuccess;
        }
        if (error != winerr::kSuccess) return error;
        return DeleteFile(entry.backup);
    }
    WinError operator()(const undo::FileParkedForRestart& entry) {
        // Without the parked file the pending move at restart has nothing to
        // move, and the target keeps its old content.
        return DeleteFile(entry.parked);
    }
    WinError operator()(const undo::SystemFileRegistered&) {
        return winerr::kSuccess; // registrations of shared components stay
    }
    WinError operator()(const undo::RegistryChange& entry) { return UndoRegistry(entry); }
    WinError operator()(const undo::LinkPlaced& entry) { return DeleteFile(entry.path); }
    WinError operator()(const undo::CustomUndo& entry) {
        // Read back from an ended run's journal, the undo is not known any more.
        return entry.undo ? entry.undo(context) : winerr::kCallNotImplemented;
    }
    WinError operator()(const undo::UserFileSaved& entry) {
        if (!PathExists(files, entry.saved)) {
            // Put back by an earlier rollback that could not finish.
            return PathExists(files, entry.original) ? winerr::kSuccess : winerr::kFileNotFound;
        }
        // Folders above the original may no longer exist, so they are made before the copy.
        if (WinError error = MakeFoldersAbove(entry.original)) return error;
        files.SetAttributes(entry.original, fileattr::kNormal);
        WinError error =
            CopyFileOver(files, entry.saved, entry.original, context.run.cdFlagPresent);
        context.observer.PumpEvents();
        if (error != winerr::kSuccess) return error;
        return DeleteFile(entry.saved);
    }
    WinError operator()(const undo::FolderRemoved& entry) { return MakeFolder(entry.path); }

    // Recurses upward through MakeFoldersAbove: for C:\A\B it makes C:\A first and stops at the
    // drive. A folder that already exists, or that appears meanwhile, counts as success.
    WinError MakeFolder(const std::string& path) {
        if (FolderExists(files, path)) return winerr::kSuccess;
        if (WinError error = MakeFoldersAbove(path)) return error;
        WinError error = files.CreateFolder(path);
        return error == winerr::kAlreadyExists ? winerr::kSuccess : error;
    }
    WinError MakeFoldersAbove(const std::string& path) {
        size_t slash = path.rfind('\\');
        // A path with no backslash, or only a leading one, has no parent to make.
        if (slash == std::string::npos || slash == 0) return winerr::kSuccess;
        std::string parent = path.substr(0, slash);
        // A parent of two characters or fewer, or one ending in a colon such as "C:", is taken as
        // a drive root.
        if (parent.size() <= 2 || parent.ends_with(':')) return winerr::kSuccess; // a drive
        return MakeFolder(parent);
    }

    WinError UndoRegistry(const undo::RegistryChange& entry) {
        Registry& registry = context.services.registry;
        // The entry's view flag is added to the write access so the key is opened in the same
        // registry view that was changed.
        uint32_t access = kNormalRegistryView.writeAccessMask | entry.viewFlag;
        if (entry.action == undo::RegistryChange::Action::KeyCreated) {
            // A created key is undone by deleting it from its parent: subkey A\B\C gives parent
            // A\B and name C.
            size_t slash = entry.subkey.rfind('\\');
            std::string parent = slash == std::string::npos ? "" : entry.subkey.substr(0, slash);
            std::string name =
                slash == std::string::npos ? entry.subkey : entry.subkey.substr(slash + 1);
            RegOpenResult opened = registry.OpenKey(entry.root, parent, access);
            // A parent that is gone means the key is gone too.
            if (opened.status != 0)
                return IsGone(WinError(opened.status)) ? winerr::kSuccess : opened.status;
            int32_t status = entry.viewFlag != 0
                                 ? registry.DeleteSubkeyInView(opened.key, name, entry.viewFlag)
                                 : registry.DeleteSubkey(opened.key, name);
            registry.CloseKey(opened.key);
            return IsGone(WinError(status)) ? winerr::kSuccess : WinError(status);
        }
        RegOpenResult opened = registry.OpenKey(entry.root, entry.subkey, access);
        if (opened.status != 0) {
            // A key that is gone has no value to remove; one to put back needs it.
            if (!entry.previous && IsGone(WinError(opened.status))) return winerr::kSuccess;
            return WinError(opened.status);
        }
        int32_t status = 0;
        // previous holds the type and bytes the value had, and they are written back. Without it
        // the value was new and is deleted, with absence counting as done.
        if (entry.previous) {
            status = registry.SetValue(opened.key, entry.valueName, entry.previous->type,
                                       entry.previous->bytes);
        } else {
            status = registry.DeleteValue(opened.key, entry.valueName);
            if (IsGone(WinError(status))) status = 0;
        }
        registry.CloseKey(opened.key);
        return WinError(status);
    }
};

// Gives a short text for the log line naming an entry that could not be undone; pairs of files are
// shown as first<TO>second.
std::string Describe(const undo::Entry& entry) {
    return std::visit(
        [](const auto& e) -> std::string {
            using T = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<T, undo::FilePlaced>) return "file " + e.path;
            if constexpr (std::is_same_v<T, undo::FolderMade>) return "folder " + e.path;
            if constexpr (std::is_same_v<T, undo::FileBackedUp>)
                return "backup " + e.backup + "<TO>" + e.original;
            if constexpr (std::is_same_v<T, undo::FileParkedForRestart>)
                return "file parked for restart " + e.parked;
            if constexpr (std::is_same_v<T, undo::SystemFileRegistered>)
                return "registration of " + e.path;
            if constexpr (std::is_same_v<T, undo::RegistryChange>)
                return "registry " + e.subkey + (e.valueName.empty() ? "" : " " + e.valueName);
            if constexpr (std::is_same_v<T, undo::LinkPlaced>) return "link " + e.path;
            if constexpr (std::is_same_v<T, undo::CustomUndo>) return e.what;
            if constexpr (std::is_same_v<T, undo::UserFileSaved>)
                return "saved file " + e.saved + "<TO>" + e.original;
            if constexpr (std::is_same_v<T, undo::FolderRemoved>) return "removed folder " + e.path;
        },
        entry);
}

void DeleteQuietly(FileSystem& files, const std::string& path) {
    // Empty paths are skipped and failures ignored.
    if (path.empty()) return;
    files.SetAttributes(path, fileattr::kNormal);
    files.Delete(path);
}

void RemoveTemporaryFiles(InstallContext& context) {
    FileSystem& files = context.services.files;
    const std::string& temp = context.run.tempFolder;
    // Deletes three fixed names in the temp folder, the uninstaller's temporary file and the run's
    // temporary folder; RemoveFolder's result is not checked.
    if (!temp.empty())
        for (const char* name : {"\\QVLTEMP.GIF", "\\QVLAnimSupport.EXE", "\\QVLIU.EXE"})
            DeleteQuietly(files, temp + name);
    DeleteQuietly(files, context.paths.uninstallerTemp);
    if (!context.paths.runTempFolder.empty()) files.RemoveFolder(context.paths.runTempFolder);
}

// The folder this setup made is removed when nothing that stays is left in it;
// a read-only file (the protected log) stays, and the folder with it.
void RemoveMadeProgramFolder(InstallContext& context) {
    const std::string& folder = context.install.programPath;
    // Only a folder this run created is touched, and never an empty path.
    if (!context.install.programPathMade || folder.empty()) return;
    FileSystem& files = context.services.files;
    std::vector<std::string> names;
    // Only file names are gathered, and they are deleted after the search ends; subfolders are not
    // entered.
    files.FindFiles(folder + "\\*.*", [&names](const FindEntry& entry) {
        if (!entry.IsFolder()) names.push_back(entry.name);
        return true;
    });
    for (const std::string& name : names) {
        std::string path = folder + "\\" + name;
        // The open log is kept (Windows refuses to delete it anyway).
        if (context.log.IsOpen() && text::CompareIgnoringCase(path, context.log.FilePath()) == 0)
            continue;
        files.Delete(path);
    }
    files.RemoveFolder(folder);
    // The levels above it that the window made for it, deepest first, when empty.
    for (const std::string& level : context.tally.madeProgramFolders)
        files.RemoveFolder(level);
}

} // namespace

std::vector<undo::Entry> UndoEntries(InstallContext& context,
                                     const std::vector<undo::Entry>& entries) {
    Undoer undoer{context};
    std::vector<undo::Entry> notUndone;
    // i-- > 0 walks from the last index down to zero without unsigned underflow: size 3 visits 2,
    // 1 and 0, and size 0 visits none.
    for (size_t i = entries.size(); i-- > 0;) {
        WinError error = std::visit(undoer, entries[i]);
        if (error == winerr::kSuccess) continue;
        context.log.LogStep(" - Could not undo " + Describe(entries[i]) + " (error " +
                            std::to_string(error) + ": " + DescribeWinError(error) + ")");
        // Inserting at the front keeps the failures in journal order despite the backward walk.
        notUndone.insert(notUndone.begin(), entries[i]);
    }
    return notUndone;
}

void RestoreSavedUserFiles(InstallContext& context) {
    const std::string& temp = context.paths.runTempFolder;
    auto inRunTemp = [&temp](const std::string& path) {
        // Matches paths strictly inside the run temp folder, ignoring case: with temp C:\T,
        // c:\t\a.txt is inside, but C:\T2\a and C:\T are not.
        return !temp.empty() && path.size() > temp.size() &&
               text::CompareIgnoringCase(path.substr(0, temp.size() + 1), temp + "\\") == 0;
    };
    std::vector<undo::Entry> selected;
    for (const undo::Entry& entry : context.journal.Entries()) {
        // Saved user files and removed folders are always taken; placed files and made folders are
        // taken only inside the run temp folder, since get_if then replaces restores.
        bool restores = std::holds_alternative<undo::UserFileSaved>(entry) ||
                        std::holds_alternative<undo::FolderRemoved>(entry);
        if (auto* file = std::get_if<undo::FilePlaced>(&entry)) restores = inRunTemp(file->path);
        if (auto* folder = std::get_if<undo::FolderMade>(&entry))
            restores = inRunTemp(folder->path);
        if (restores) selected.push_back(entry);
    }
    if (selected.empty()) return;
    context.log.LogStep(" - BEGIN Putting back the files the upgrade had saved");
    // Entries that fail here are only logged; the returned list is dropped.
    UndoEntries(context, selected);
    context.log.LogStep(" - END Putting back the files the upgrade had saved");
    if (!temp.empty()) context.services.files.RemoveFolder(temp);
}

void RollbackInstall(InstallContext& context) {
    InstallLog& log = context.log;
    log.LogStep(" - BEGIN Rolling back the installation");
    // The journal keeps only what could not be undone, so a later rollback retries just those
    // entries.
    context.journal.Keep(UndoEntries(context, context.journal.Entries()));
    RemoveTemporaryFiles(context);
    RemoveMadeProgramFolder(context);
    log.LogStep(" - END Rolling back the installation");
    log.Flush();
}

} // namespace qvl
