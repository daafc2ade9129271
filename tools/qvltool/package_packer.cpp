/*
 * Builds a self-extracting program file from a launcher and a list of package items. PackToFile
 * makes a PartialFile whose name is the output's name plus ".partial". WriteProgram copies the
 * launcher bytes into that file and then gives the same stream to a PackedWriter, which appends
 * each item through AddItem. ReadsBack then reopens the written file and checks its index and
 * stored bytes. Only when both steps succeed is the partial file renamed over the output;
 * otherwise PartialFile's destructor deletes it. One PackSummary passes through every step,
 * collecting counts and sizes and taking the first error message, after which the steps stop.
 */
#include "tools/qvltool/package_packer.h"

#include "packed/byte_ranges.h"
#include "packed/packed_reader.h"
#include "packed/packed_writer.h"
#include "tools/qvltool/disk_item_facts.h"
#include "tools/qvltool/file_byte_source.h"

#include <fstream>

namespace qvl::tool {

namespace fs = std::filesystem;

namespace {

// The temporary file, removed unless it was renamed to the output.
class PartialFile {
  public:
    // The partial name is made by appending to the output's whole path string, so the temporary
    // file lies in the same folder as the output.
    explicit PartialFile(fs::path output)
        : output_(std::move(output)), path_(output_.string() + ".partial") {}
    // Removal errors are ignored because a destructor has no way to report them.
    ~PartialFile() {
        std::error_code ignored;
        if (!kept_) fs::remove(path_, ignored);
    }
    PartialFile(const PartialFile&) = delete;
    PartialFile& operator=(const PartialFile&) = delete;

    const fs::path& Path() const { return path_; }
    // On failure kept_ stays false, so the destructor still deletes the file that was already
    // checked, and the message goes into the caller's string.
    bool RenameToOutput(std::string& error) {
        std::error_code failure;
        fs::rename(path_, output_, failure);
        if (failure) {
            error = Utf8(output_) + ": cannot be replaced: " + failure.message();
            return false;
        }
        kept_ = true;
        return true;
    }

  private:
    fs::path output_;
    fs::path path_;
    // Set only after a successful rename; it decides whether the destructor deletes path_.
    bool kept_ = false;
};

// Disk facts are read first, so an item that has vanished fails before anything is written for it.
// Counts change only when the writer accepts the item, and bytes adds the size of the source as it
// was opened. When the writer refuses an item, the writer's own message becomes the summary error.
bool AddItem(packed::PackedWriter& writer, const PackageItem& item, PackSummary& summary) {
    const auto facts = ReadDiskItemFacts(item.diskPath);
    if (!facts) {
        summary.error = Utf8(item.diskPath) + ": cannot be read";
        return false;
    }
    const packed::ItemInfo info{item.packedPath, facts->attributes, facts->lastWrite};
    bool added = false;
    if (item.folder) {
        added = writer.AddFolder(info);
        summary.folders += added ? 1 : 0;
    } else {
        const FileByteSource contents(item.diskPath);
        if (!contents.IsOpen()) {
            summary.error = Utf8(item.diskPath) + ": cannot be opened";
            return false;
        }
        added = writer.AddFile(info, contents);
        summary.files += added ? 1 : 0;
        summary.bytes += added ? contents.Size() : 0;
    }
    if (!added) summary.error = writer.Error();
    return added;
}

// PackedWriter is given launcher.Size(), the number of bytes already in the stream, and the same
// write lambda, so packed data follows the launcher directly in one file.
bool WriteProgram(const packed::ByteSource& launcher, const std::vector<PackageItem>& items,
                  const fs::path& path, PackSummary& summary) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // Each write reports the stream state, so a failed write is caught at that piece rather than
    // only at the final flush.
    const auto write = [&](const std::uint8_t* data, std::size_t size) {
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        return out.good();
    };
    // A failed write is returned to ForEachPiece as kWriteFailed, and any result other than kNone
    // counts as a failed copy.
    const packed::ReadError copied = packed::ForEachPiece(
        launcher, 0, launcher.Size(), [&](const std::uint8_t* data, std::size_t size) {
            return write(data, size) ? packed::ReadError::kNone : packed::ReadError::kWriteFailed;
        });
    if (copied != packed::ReadError::kNone) {
        summary.error = Utf8(path) + ": the launcher could not be copied into it";
        return false;
    }
    packed::PackedWriter writer(launcher.Size(), write);
    for (const PackageItem& item : items)
        if (!AddItem(writer, item, summary)) return false;
    // Finish runs before the flush so that whatever it writes is in the stream when the buffer is
    // flushed; if Finish fails, the short-circuit skips the flush.
    if (!writer.Finish() || !out.flush()) {
        summary.error = Utf8(path) + ": cannot be written";
        return false;
    }
    return true;
}

// What a launcher will check, on the file as it lies on disk.
bool ReadsBack(const fs::path& path, PackSummary& summary) {
    const FileByteSource written(path);
    const auto index = packed::ReadIndex(written);
    // Three checks must all pass: the index parses, the stored bytes agree with it, and it has one
    // entry per item added. For example, 3 files and 2 folders must give 5 entries.
    if (!index || packed::CheckStoredBytes(written, *index) != packed::ReadError::kNone ||
        index->entries.size() != summary.files + summary.folders) {
        summary.error = Utf8(path) + ": does not read back as written";
        return false;
    }
    summary.outputSize = written.Size();
    return true;
}

} // namespace

PackSummary PackToFile(const packed::ByteSource& launcher, const std::vector<PackageItem>& items,
                       const fs::path& output) {
    PackSummary summary;
    // Declared before any writing, so every early return leaves the destructor to delete the
    // partial file.
    PartialFile partial(output);
    // ReadsBack runs only after a complete write. A failed rename puts its message into
    // summary.error, so callers tell success by an empty error, not by the counts.
    if (WriteProgram(launcher, items, partial.Path(), summary) &&
        ReadsBack(partial.Path(), summary))
        partial.RenameToOutput(summary.error);
    return summary;
}

} // namespace qvl::tool
