// Indexes made by hand to lie: each carries a correct SHA-256, so only the reader's own checks
// of offsets, sizes, flags and paths stand between them and the launcher's extraction.

#include "packed_fixture.h"

#include "packed/index_codec.h"
#include "packed/raw_deflater.h"
#include "pellox/digests/crc32.h"
#include "pellox/digests/sha2.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace qvl::testing {
namespace {

using packed::Entry;
using packed::ReadError;

// Near the top of the 64-bit range, so an offset plus this size wraps around instead of growing;
// the cases below use it for overflowing sizes.
constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();

// Lays out a package by hand: launcher, data bytes, encoded index, optional zero padding, then the
// trailer. Every field starts honest, and the two hooks change the index bytes or the trailer
// after they are computed but before they are written.
struct Crafted {
    Bytes launcher = FakeLauncher{}.Build();
    Bytes data = BytesOf("0123456789abcdef");
    std::vector<Entry> entries;
    // Runs on the encoded index before the trailer takes its size and SHA-256, so an edited index
    // still carries a matching hash.
    std::function<void(Bytes& index)> editIndex = [](Bytes&) {};
    // Runs after every trailer field is filled from the real layout, so a case can replace any of
    // them while the index and its hash stay as they were.
    std::function<void(packed::Trailer&)> editTrailer = [](packed::Trailer&) {};
    std::size_t padding = 0; // zero bytes between the index and the trailer

    // The data follows the launcher directly, so it starts at the launcher's size, 0x400 with the
    // default FakeLauncher.
    std::uint64_t DataStart() const { return launcher.size(); }

    // An uncompressed entry covering all of data: with the defaults, offset 1024, stored and full
    // size 16, and the SHA-256 of those 16 bytes. Every entry made here points at the same bytes.
    Entry FileEntry(std::string path) const {
        Entry entry;
        entry.path = std::move(path);
        entry.offset = DataStart();
        entry.storedSize = entry.size = data.size();
        entry.sha256 = pellox::sha256(data.data(), data.size());
        return entry;
    }
    // Sets only the path and the folder flag; offset, sizes and hash keep Entry's defaults.
    Entry FolderEntry(std::string path) const {
        Entry entry;
        entry.path = std::move(path);
        entry.flags = packed::entryflag::kFolder;
        return entry;
    }

    Bytes Build() const {
        Bytes program = launcher;
        program.insert(program.end(), data.begin(), data.end());
        // The index is encoded from the entries together with the CRC-32 of the whole data region.
        Bytes index = packed::EncodeIndex(entries, pellox::crc32(data.data(), data.size()));
        editIndex(index);
        packed::Trailer trailer;
        trailer.dataStart = DataStart();
        // The index goes right after launcher and data, so its offset is the program size at this
        // point, 1040 with the defaults.
        trailer.indexOffset = program.size();
        trailer.indexSize = index.size();
        trailer.indexSha256 = pellox::sha256(index.data(), index.size());
        editTrailer(trailer);
        program.insert(program.end(), index.begin(), index.end());
        // Padding lies outside the recorded index size, between the index's end and the trailer.
        program.resize(program.size() + padding, 0);
        const auto bytes = packed::EncodeTrailer(trailer);
        program.insert(program.end(), bytes.begin(), bytes.end());
        return program;
    }
};

packed::ReadError ReadErrorOf(const Crafted& crafted) {
    packed::ReadError error = packed::ReadError::kNone;
    const auto index = packed::ReadIndex(packed::MemoryByteSource(crafted.Build()), &error);
    // The reader must return an index exactly when it reports no error; a mismatch fails the
    // calling test.
    EXPECT_EQ(index.has_value(), error == packed::ReadError::kNone);
    return error;
}

// The builder itself makes packages the reader takes, so each refusal below is the lie's.
TEST(PackedCraftedIndex, AnHonestCraftedIndexIsRead) {
    Crafted crafted;
    // The folder comes before the file inside it, as the orphan cases below require.
    crafted.entries = {crafted.FolderEntry("files"), crafted.FileEntry("files\\a.txt")};
    // Seven zero bytes before the trailer are accepted; the trailer cases show that eight are
    // refused.
    crafted.padding = 7;
    EXPECT_EQ(ReadErrorOf(crafted), packed::ReadError::kNone);
}

TEST(PackedCraftedIndex, EntriesOutsideTheirBoundsAreRefused) {
    struct Case {
        const char* name;
        std::function<void(Entry&, const Crafted&)> lie;
    };
    // Each lie changes one thing about a valid file entry; its path and hash are left untouched.
    const std::vector<Case> cases = {
        {"offset past the data",
         [](Entry& e, const Crafted& c) {
             // 1024 + 16 + 1 = 1041, one past the data's end; with both sizes zero only the offset
             // is at fault.
             e.offset = c.DataStart() + c.data.size() + 1;
             e.storedSize = e.size = 0;
         }},
        {"offset in the launcher", [](Entry& e, const Crafted&) { e.offset = 16; }},
        {"stored size runs into the index",
         [](Entry& e, const Crafted&) {
             // 17 bytes from offset 1024 end at 1041, one byte into the index that starts at 1040.
             ++e.storedSize;
             ++e.size;
         }},
        {"stored size overflows",
         [](Entry& e, const Crafted&) {
             // 1025 plus kMax wraps modulo 2^64 to 1024, an end that comes before the start.
             e.offset += 1;
             e.storedSize = e.size = kMax;
         }},
        {"stored, with a size of its own", [](Entry& e, const Crafted&) { e.size = 1000; }},
        {"deflated to more than deflate can",
         [](Entry& e, const Crafted&) {
             // A deflated entry claiming kMax inflated bytes from a 16-byte stored stream.
             e.flags = packed::entryflag::kDeflated;
             e.size = kMax;
         }},
        {"a flag nobody knows", [](Entry& e, const Crafted&) { e.flags = 0x80; }},
        {"a folder with bytes",
         [](Entry& e, const Crafted&) { e.flags = packed::entryflag::kFolder; }},
    };
    // A fresh Crafted per case, so no lie carries into the next.
    for (const Case& c : cases) {
        Crafted crafted;
        Entry entry = crafted.FileEntry("a.txt");
        c.lie(entry, crafted);
        crafted.entries = {entry};
        EXPECT_EQ(ReadErrorOf(crafted), packed::ReadError::kIndexDamaged) << c.name;
    }
}

TEST(PackedCraftedIndex, PathsThatAreNotSafeRelativeNamesAreRefused) {
    const std::vector<std::string> paths = {
        "",        "\\a.txt",   "C:\\a.txt",        "C:a.txt",   "\\\\server\\share\\a.txt",
        "..",      "..\\a.txt", "x\\..\\..\\a.txt", ".\\a.txt",  "x\\\\a.txt",
        "x/../a",  "a.txt.",    "a.txt ",           ".. ",       "con",
        "NUL.txt", "com1",      "a.txt:stream",     "a\x01.txt", "a?.txt",
    };
    for (const std::string& path : paths) {
        Crafted crafted;
        // The folder x is present, so paths under it cannot fail merely for lacking a parent; each
        // must be refused on its own form.
        crafted.entries = {crafted.FolderEntry("x"), crafted.FileEntry(path)};
        EXPECT_EQ(ReadErrorOf(crafted), packed::ReadError::kIndexDamaged) << "\"" << path << "\"";
    }
}

TEST(PackedCraftedIndex, DuplicatesAndOrphansAreRefused) {
    Crafted crafted;
    const std::vector<std::vector<Entry>> lists = {
        {crafted.FileEntry("a.txt"), crafted.FileEntry("A.TXT")},
        {crafted.FolderEntry("x"), crafted.FolderEntry("X")},
        {crafted.FileEntry("x\\a.txt")},                           // its folder never comes
        {crafted.FileEntry("x\\a.txt"), crafted.FolderEntry("x")}, // comes after it
        {crafted.FileEntry("x"), crafted.FileEntry("x\\a.txt")},   // a file is no folder
    };
    for (std::size_t i = 0; i < lists.size(); ++i) {
        crafted.entries = lists[i];
        EXPECT_EQ(ReadErrorOf(crafted), packed::ReadError::kIndexDamaged) << "list " << i;
    }
}

TEST(PackedCraftedIndex, IndexesThatDoNotParseAreRefused) {
    struct Case {
        const char* name;
        std::function<void(Bytes&)> edit;
    };
    // Store32 at byte 8 rewrites the entry count: with one real entry, 2 claims one more than the
    // index holds, and 0xFFFFFFFF more than its bytes could describe.
    const std::vector<Case> cases = {
        {"more entries than bytes", [](Bytes& index) { Store32(index, 8, 0xFFFFFFFFu); }},
        {"one entry more than there is", [](Bytes& index) { Store32(index, 8, 2); }},
        {"a byte left over", [](Bytes& index) { index.push_back(0); }},
        {"a path longer than the index",
         [](Bytes& index) {
             index[16] = 0xFF; // the first path's length, after magic, count and CRC-32
             index[17] = 0xFF;
         }},
        {"the index of the first format", [](Bytes& index) { index[7] = '1'; }},
    };
    for (const Case& c : cases) {
        Crafted crafted;
        // A single valid file entry, so any refusal comes from the edit.
        crafted.entries = {crafted.FileEntry("a.txt")};
        crafted.editIndex = c.edit;
        EXPECT_EQ(ReadErrorOf(crafted), packed::ReadError::kIndexDamaged) << c.name;
    }
}

TEST(PackedCraftedIndex, TrailersPointingOutsideAreRefused) {
    struct Case {
        const char* name;
        std::function<void(packed::Trailer&)> edit;
        std::size_t padding;
    };
    // For the wrapping case, indexOffset + (kMax - indexOffset + 1) is 2^64, which wraps to 0, the
    // program's first byte.
    const std::vector<Case> cases = {
        {"index past the trailer", [](packed::Trailer& t) { t.indexOffset += 100; }, 0},
        {"index size overflows", [](packed::Trailer& t) { t.indexSize = kMax; }, 0},
        {"index size wraps to the start",
         [](packed::Trailer& t) { t.indexSize = kMax - t.indexOffset + 1; }, 0},
        {"data after the index", [](packed::Trailer& t) { t.dataStart = t.indexOffset + 1; }, 0},
        {"data start past the end", [](packed::Trailer& t) { t.dataStart = kMax; }, 0},
        {"eight bytes between index and trailer", [](packed::Trailer&) {}, 8},
    };
    for (const Case& c : cases) {
        Crafted crafted;
        crafted.entries = {crafted.FileEntry("a.txt")};
        crafted.editTrailer = c.edit;
        crafted.padding = c.padding;
        EXPECT_EQ(ReadErrorOf(crafted), packed::ReadError::kIndexDamaged) << c.name;
    }
}

// Deflated bytes whose stream says more, or other, than the entry: the sink never receives
// more than the recorded size, and the stream is refused.
TEST(PackedCraftedIndex, DeflatedStreamsThatDisagreeWithTheirEntryAreRefused) {
    // 4000 repeated bytes deflate into a short stream that the cases below misdescribe.
    const Bytes text = BytesOf(std::string(4000, 'q'));
    Bytes deflated;
    packed::RawDeflater deflater(text.size(), [&](const std::uint8_t* data, std::size_t size) {
        deflated.insert(deflated.end(), data, data + size);
        return true;
    });
    deflater.Feed(text.data(), text.size());
    ASSERT_TRUE(deflater.Finish().has_value());

    struct Case {
        const char* name;
        Bytes data;
        std::uint64_t size;
    };
    // The whole stream followed by one extra zero byte.
    Bytes trailing = deflated;
    trailing.push_back(0);
    const std::vector<Case> cases = {
        {"longer than recorded", deflated, 100},
        {"shorter than recorded", deflated, text.size() + 1},
        {"bytes after the stream's end", trailing, text.size()},
        {"cut short", Bytes(deflated.begin(), deflated.end() - 2), text.size()},
    };
    for (const Case& c : cases) {
        Crafted crafted;
        // FileEntry then takes storedSize from these bytes, so the entry covers exactly the stream
        // given.
        crafted.data = c.data;
        Entry entry = crafted.FileEntry("a.txt");
        entry.flags = packed::entryflag::kDeflated;
        // Sizes 100 and 4001 misstate the 4000 inflated bytes; the other two cases alter the
        // stream itself.
        entry.size = c.size;
        // The hash is of the inflated text, replacing FileEntry's hash of the compressed bytes, so
        // a correct inflate would match it.
        entry.sha256 = pellox::sha256(text.data(), text.size());
        crafted.entries = {entry};
        const packed::MemoryByteSource program(crafted.Build());
        // The index itself is valid, so ReadIndex accepts it; the damage shows only while
        // streaming.
        const auto index = packed::ReadIndex(program);
        ASSERT_TRUE(index.has_value()) << c.name;
        const Streamed out = StreamOut(program, index->entries[0]);
        EXPECT_EQ(out.error, packed::ReadError::kDataDamaged) << c.name;
        // At most the recorded size reaches the sink: 100 bytes in the first case, though the
        // stream holds 4000.
        EXPECT_LE(out.bytes.size(), c.size) << c.name;
    }
}

} // namespace
} // namespace qvl::testing
