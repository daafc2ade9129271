#pragma once
// The journal kept in a file while the run works: each entry is written the
// moment it is appended, so the file holds what the run changed if the run is
// ended before it can undo it. The file is made with the first entry (a run
// that changes nothing leaves none) and goes when the run is over.

#include "setup/engine/undo_journal.h"
#include "setup/platform/file_system.h"
#include "setup/platform/output_file.h"

#include <memory>
#include <string>
#include <vector>

namespace qvl {

// Where the runs of setup for the product with this name keep their journal:
// a file in the user's temporary folder, named after the product.
std::string JournalPathFor(const std::string& tempFolder, const std::string& productName);

// The entries of a journal file in the order they were written; a last line
// cut short is left out. Nothing when the file cannot be read or is not a journal.
struct ReadJournal {
    WinError error = winerr::kSuccess;
    std::vector<undo::Entry> entries;
    int unreadableLines = 0;
    bool finished = false; // the run ended properly; only deleting the file failed
};
ReadJournal ReadJournalFile(FileSystem& files, const std::string& path);

class JournalFile : public JournalRecorder {
  public:
    JournalFile(FileSystem& files, OutputFiles& outputs, std::string path);
    ~JournalFile() override;

    void Record(const undo::Entry& entry) override;
    void Rewrite(const std::vector<undo::Entry>& entries) override;
    void Discard() override;
    void FlushToDisk() override;

  private:
    bool Open();
    void Close();

    FileSystem& files_;
    OutputFiles& outputs_;
    std::string path_;
    std::unique_ptr<OutputFile> file_;
};

} // namespace qvl
