/*
 * Builds the package after a launcher that the output already holds. Each AddFolder or AddFile
 * checks its path through Accept. AddFile writes the file's stored bytes at once and records where
 * they went, and Finish then writes the index, the zero padding and the trailer. position_ starts
 * at launcherSize, so every recorded offset counts from the start of the program file. The first
 * failure is kept in error_, and every later Add or Finish call returns false. Only file bytes go
 * through WriteData, so dataCrc_ covers exactly dataStart to indexOffset, as CheckStoredBytes
 * expects.
 */
#include "packed/packed_writer.h"

#include "packed/byte_ranges.h"
#include "packed/index_codec.h"
#include "packed/raw_deflater.h"

#include "pellox/digests/sha2.h"
#include "pellox/digests/sha256_stream.h"

#include <limits>
#include <optional>

namespace qvl::packed {

PackedWriter::PackedWriter(std::uint64_t launcherSize, ByteSink output)
    : launcherSize_(launcherSize), position_(launcherSize), output_(std::move(output)) {}

// Only the first message is kept, so a later failure does not hide the cause.
bool PackedWriter::Fail(std::string error) {
    if (error_.empty()) error_ = std::move(error);
    return false;
}

bool PackedWriter::Write(const std::uint8_t* data, std::size_t size) {
    // position_ advances only on success, and an empty write never reaches the output.
    if (size > 0 && !output_(data, size)) return Fail("the output could not be written");
    position_ += size;
    return true;
}

bool PackedWriter::WriteData(const std::uint8_t* data, std::size_t size) {
    dataCrc_.update(data, size);
    return Write(data, size);
}

bool PackedWriter::Accept(const ItemInfo& item, bool isFolder) {
    if (!error_.empty()) return false;
    // These limits match the u16 path length and the u32 count that EncodeIndex casts to.
    if (item.path.size() > std::numeric_limits<std::uint16_t>::max())
        return Fail(item.path + ": the path is too long");
    if (entries_.size() == std::numeric_limits<std::uint32_t>::max())
        return Fail(item.path + ": too many files and folders");
    const PathRefusal refusal = paths_.Add(item.path, isFolder);
    if (refusal != PathRefusal::kNone)
        return Fail(item.path + ": " + std::string(Describe(refusal)));
    return true;
}

bool PackedWriter::AddFolder(const ItemInfo& folder) {
    if (!Accept(folder, true)) return false;
    // Offset and sizes stay zero, as the reader requires of a folder.
    Entry entry;
    entry.path = folder.path;
    entry.flags = entryflag::kFolder;
    entry.attributes = folder.attributes;
    entry.lastWrite = folder.lastWrite;
    entries_.push_back(std::move(entry));
    return true;
}

namespace {

// Files up to this size are deflated once, into memory; larger ones are deflated a first time
// only to learn whether that pays, then again straight into the output, so that memory stays
// bounded whatever the file's size.
constexpr std::uint64_t kDeflatedInMemory = 16 * 1024 * 1024;

} // namespace

bool PackedWriter::AddFile(const ItemInfo& file, const ByteSource& contents) {
    if (!Accept(file, false)) return false;
    Entry entry;
    entry.path = file.path;
    entry.attributes = file.attributes;
    entry.lastWrite = file.lastWrite;
    // The offset is recorded before any write, because the stored bytes begin where the output now
    // stands.
    entry.offset = position_;
    entry.size = contents.Size();

    // A 10 MiB file keeps its deflated bytes in deflated. For a 100 MiB file the trial's output is
    // dropped, and only its size is learned.
    const bool inMemory = entry.size <= kDeflatedInMemory;
    std::vector<std::uint8_t> deflated;
    RawDeflater trial(entry.size, [&](const std::uint8_t* data, std::size_t size) {
        if (inMemory) deflated.insert(deflated.end(), data, data + size);
        return true;
    });
    pellox::Sha256Stream trialHash;
    if (ForEachPiece(contents, 0, entry.size, [&](const std::uint8_t* data, std::size_t size) {
            trialHash.update(data, size);
            trial.Feed(data, size);
            return ReadError::kNone;
        }) != ReadError::kNone)
        return Fail(file.path + ": the file could not be read");
    // An empty result sends the file down the stored path below.
    const std::optional<std::uint64_t> deflatedSize = trial.Finish();

    // A single read served both the hash and the stored bytes, so the two agree without a second
    // pass.
    if (deflatedSize && inMemory) {
        entry.flags = entryflag::kDeflated;
        entry.storedSize = *deflatedSize;
        entry.sha256 = trialHash.finish();
        if (!WriteData(deflated.data(), deflated.size())) return false;
    } else {
        // Read a second time: stored as it is, or deflated into the output. Hashed as written,
        // so that the record matches the stored bytes.
        std::optional<RawDeflater> deflater;
        if (deflatedSize)
            deflater.emplace(entry.size, [&](const std::uint8_t* data, std::size_t size) {
                return WriteData(data, size);
            });
        pellox::Sha256Stream hash;
        const ReadError copied =
            ForEachPiece(contents, 0, entry.size, [&](const std::uint8_t* data, std::size_t size) {
                hash.update(data, size);
                if (deflater) deflater->Feed(data, size);
                // With a deflater, a refused write is learned from OutputRefused.
                const bool written = deflater ? !deflater->OutputRefused() : WriteData(data, size);
                return written ? ReadError::kNone : ReadError::kWriteFailed;
            });
        if (copied == ReadError::kUnreadable)
            return Fail(file.path + ": the file could not be read");
        // A write failure has already recorded its message in Write.
        if (copied != ReadError::kNone) return false;
        entry.storedSize = entry.size;
        if (deflater) {
            entry.flags = entryflag::kDeflated;
            entry.storedSize = deflater->Finish().value_or(0);
            if (deflater->OutputRefused()) return false;
        }
        entry.sha256 = hash.finish();
        // The second read must hash, and deflate, to what the trial saw. A file that changed
        // between the two reads is refused, after its bytes have already been written.
        if (entry.sha256 != trialHash.finish() || (deflater && entry.storedSize != *deflatedSize))
            return Fail(file.path + ": the file changed while it was packed");
    }
    entries_.push_back(std::move(entry));
    return true;
}

bool PackedWriter::Finish() {
    if (!error_.empty()) return false;
    Trailer trailer;
    trailer.dataStart = launcherSize_;
    trailer.indexOffset = position_;
    const std::vector<std::uint8_t> index = EncodeIndex(entries_, dataCrc_.finish());
    trailer.indexSize = index.size();
    trailer.indexSha256 = pellox::sha256(index.data(), index.size());
    if (!Write(index.data(), index.size())) return false;

    const std::uint8_t zeros[8] = {};
    // If the index ends at 1003, (1003 + 64) % 8 is 3, so 5 zeros are written and the trailer ends
    // at 1072, a multiple of 8. The padding is always 0 to 7 zeros, as the reader allows.
    const auto padding = static_cast<std::size_t>((8 - (position_ + kTrailerSize) % 8) % 8);
    if (!Write(zeros, padding)) return false;
    const auto bytes = EncodeTrailer(trailer);
    return Write(bytes.data(), bytes.size());
}

} // namespace qvl::packed
