#pragma once
// The journal of what this run changed on the machine. Each change is
// appended the moment it succeeds, so the rollback (which walks the journal
// backwards) misses nothing the run did and touches nothing it did not do.

#include "setup/platform/win_errors.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace qvl {

struct InstallContext;

namespace undo {

// Which files the rollback removes again.
enum class FileRole {
    Product,    // a file of the product (InstalledFiles): deleted
    Support,    // the uninstaller, an index or list file the install wrote: deleted
    SystemFile, // a shared system file: kept, like the component registrations
};

// A file the run created or replaced with new content.
struct FilePlaced {
    std::string path;
    FileRole role = FileRole::Product;
};

// A folder the run created (one level).
struct FolderMade {
    std::string path;
};

// A copy of an existing file made before it was replaced; the rollback copies
// it back over the original and deletes the copy.
struct FileBackedUp {
    std::string original;
    std::string backup;
    bool restoreOnRollback = true; // replaced system files are not put back
};

// A file of the user's that an upgrade carries over, saved in the run's private
// folder before its original was deleted. The rollback puts the saved copy
// back at the original path (making its folders again) and deletes the copy;
// until the run succeeds the copy is kept, so the user's version survives
// whatever the run did to the path since.
struct UserFileSaved {
    std::string original;
    std::string saved;
};

// A folder of the user's that the run removed (emptied of saved files first);
// the rollback makes it again.
struct FolderRemoved {
    std::string path;
};

// A new file parked under a temporary name until Windows moves it over its
// target at the next restart. The rollback deletes the parked file, so that
// the pending move finds nothing to move.
struct FileParkedForRestart {
    std::string parked;
    std::string target;
};

// A component whose registration entry point ran.
struct SystemFileRegistered {
    std::string path;
    bool is64 = false;
};

// One registry value as it stood; the inverse of a change writes it back.
struct RegistryValue {
    uint32_t type = 0;
    std::vector<uint8_t> bytes;
    friend bool operator==(const RegistryValue&, const RegistryValue&) = default;
};

// A registry change with what undoes it. `viewFlag` is the 64-bit view flag
// of the access mask the change was made with (0 for the normal view).
struct RegistryChange {
    enum class Action {
        KeyCreated,   // the key did not exist: the inverse deletes it (when empty)
        ValueWritten, // previous: the value before, or none when it was new
        ValueDeleted, // previous: the value that was deleted
    };
    Action action = Action::ValueWritten;
    uint32_t root = 0;
    std::string subkey;
    std::string valueName;
    uint32_t viewFlag = 0;
    std::optional<RegistryValue> previous;
};

// A shortcut or internet shortcut file the run created.
struct LinkPlaced {
    std::string path;
};

// A change that only its own step knows how to undo (a restore point begun,
// for one). `undo` answers with the Windows error of the undo, 0 on success.
struct CustomUndo {
    std::string what; // for the log
    std::function<WinError(InstallContext&)> undo;
};

using Entry =
    std::variant<FilePlaced, FolderMade, FileBackedUp, FileParkedForRestart, SystemFileRegistered,
                 RegistryChange, LinkPlaced, CustomUndo, UserFileSaved, FolderRemoved>;

} // namespace undo

// Keeps a copy of the journal outside the process, so that the next run can
// undo a run that was ended before it could finish or roll back.
class JournalRecorder {
  public:
    virtual ~JournalRecorder() = default;
    virtual void Record(const undo::Entry& entry) = 0;
    // The journal now holds only these entries (none: the record goes).
    virtual void Rewrite(const std::vector<undo::Entry>& entries) = 0;
    // The run has ended and needs no undoing any more: the record goes.
    virtual void Discard() = 0;
    // What was recorded reaches the disk, so that it survives a power cut.
    virtual void FlushToDisk() = 0;
};

class UndoJournal {
  public:
    // From now on every entry is also recorded by recorder, as it is appended.
    void RecordTo(std::unique_ptr<JournalRecorder> recorder) { recorder_ = std::move(recorder); }

    void Append(undo::Entry entry) {
        if (recorder_) recorder_->Record(entry);
        entries_.push_back(std::move(entry));
    }

    const std::vector<undo::Entry>& Entries() const { return entries_; }
    bool Empty() const { return entries_.empty(); }
    size_t Size() const { return entries_.size(); }
    // The rollback keeps only the entries it could not undo, so that a second
    // rollback (after the log was released) tries just those again.
    void Keep(std::vector<undo::Entry> entries) {
        entries_ = std::move(entries);
        if (recorder_) recorder_->Rewrite(entries_);
    }
    // Before a change that must not be lost in a power cut (the user's own
    // file deleted once saved), the record so far reaches the disk.
    void FlushToDisk() {
        if (recorder_) recorder_->FlushToDisk();
    }
    // The run is over and will not be undone: the outside record goes, the
    // entries stay for those who still read them.
    void Finish() {
        if (recorder_) recorder_->Discard();
        recorder_.reset();
    }
    void Clear() {
        entries_.clear();
        Finish();
    }

  private:
    std::vector<undo::Entry> entries_;
    std::unique_ptr<JournalRecorder> recorder_;
};

} // namespace qvl
