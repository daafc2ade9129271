// Damaged packed programs: truncated anywhere, or with any byte of the package altered, they
// are refused by the launcher's check (the index, then the stored bytes); each file refuses
// altered bytes as it streams out, and the check ahead of the copies never passes them.

#include "packed_fixture.h"

#include "packed/ahead_check.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace qvl::testing {
namespace {

using packed::ReadError;

// What a launcher checks before it writes anything.
ReadError LauncherCheck(const packed::ByteSource& program) {
    ReadError error = ReadError::kNone;
    const auto index = packed::ReadIndex(program, &error);
    return index ? packed::CheckStoredBytes(program, *index) : error;
}

struct PackedDamage : ::testing::Test {
    const Bytes launcher = FakeLauncher{}.Build();
    const Bytes program = Pack(launcher, SampleTree());
};

// Signed or not: a signed program cut inside its signature table is refused too.
TEST_F(PackedDamage, TruncatedAtAnyLengthIsNoPackage) {
    Bytes signedProgram = program;
    AppendSignature(signedProgram, FakeLauncher{});
    for (const Bytes* whole : std::initializer_list<const Bytes*>{&program, &signedProgram}) {
        ASSERT_EQ(LauncherCheck(packed::MemoryByteSource(*whole)), ReadError::kNone);
        for (std::size_t length = 0; length < whole->size(); ++length) {
            const Bytes cut(whole->begin(), whole->begin() + static_cast<std::ptrdiff_t>(length));
            ReadError error = ReadError::kNone;
            EXPECT_FALSE(packed::ReadIndex(packed::MemoryByteSource(cut), &error)) << length;
            EXPECT_EQ(error, ReadError::kNoPackage) << length;
        }
    }
}

TEST_F(PackedDamage, AnyAlteredByteAfterTheLauncherIsFound) {
    for (std::size_t at = launcher.size(); at < program.size(); ++at) {
        Bytes altered = program;
        altered[at] ^= 0x5A;
        EXPECT_NE(LauncherCheck(packed::MemoryByteSource(std::move(altered))), ReadError::kNone)
            << "byte " << at << " of " << program.size();
    }
}

TEST_F(PackedDamage, EachRegionReportsItsOwnKindOfDamage) {
    const auto index = packed::ReadIndex(packed::MemoryByteSource(program));
    ASSERT_TRUE(index.has_value());
    const packed::Trailer& trailer = index->trailer;
    struct Case {
        const char* region;
        std::uint64_t at;
        ReadError expected;
    };
    const Case cases[] = {
        {"stored bytes", trailer.dataStart + 1, ReadError::kDataDamaged},
        {"index", trailer.indexOffset + trailer.indexSize / 2, ReadError::kIndexDamaged},
        {"trailer's magic", program.size() - packed::kTrailerSize, ReadError::kNoPackage},
        {"trailer's index size", program.size() - packed::kTrailerSize + 24,
         ReadError::kIndexDamaged},
        {"trailer's index SHA-256", program.size() - 1, ReadError::kIndexDamaged},
    };
    for (const Case& c : cases) {
        Bytes altered = program;
        altered[c.at] ^= 0x01;
        EXPECT_EQ(LauncherCheck(packed::MemoryByteSource(std::move(altered))), c.expected)
            << c.region;
    }
}

// The check of one file alone, as setup streams it: deflated and stored bytes alike.
TEST_F(PackedDamage, AFileWithAnAlteredByteFailsAsItStreams) {
    const auto index = packed::ReadIndex(packed::MemoryByteSource(program));
    ASSERT_TRUE(index.has_value());
    for (const char* path : {"files\\notes.txt", "files\\random.bin"}) {
        const packed::Entry& entry = *index->Find(path);
        // Not the last byte: a deflate stream ends with padding bits that inflate ignores (the
        // launcher's check of all stored bytes finds those).
        for (const std::uint64_t at : {entry.offset, entry.offset + entry.storedSize / 2}) {
            Bytes altered = program;
            altered[at] ^= 0x10;
            const Streamed out = StreamOut(packed::MemoryByteSource(std::move(altered)), entry);
            EXPECT_EQ(out.error, ReadError::kDataDamaged) << path << " at " << at;
        }
    }
}

TEST_F(PackedDamage, ASinkThatRefusesBytesStopsTheStream) {
    const packed::MemoryByteSource source(program);
    const auto index = packed::ReadIndex(source);
    ASSERT_TRUE(index.has_value());
    int calls = 0;
    const auto refuse = [&](const std::uint8_t*, std::size_t) { return ++calls > 1 && false; };
    EXPECT_EQ(packed::StreamEntry(source, *index->Find("files\\random.bin"), refuse),
              ReadError::kWriteFailed);
    EXPECT_EQ(calls, 1);
}

// What the check ahead of the copies finds for each entry, once it has had time to finish.
std::vector<bool> FoundWhole(const packed::ByteSource& program, const packed::Index& index) {
    const packed::AheadCheck check(program, index);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!check.Finished() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(check.Finished());
    std::vector<bool> whole(index.entries.size());
    for (std::size_t i = 0; i < whole.size(); ++i)
        whole[i] = check.FoundWhole(i);
    return whole;
}

TEST_F(PackedDamage, TheCheckAheadFindsOnlyWholeStoredFilesWhole) {
    const packed::MemoryByteSource source(program);
    const auto index = packed::ReadIndex(source);
    ASSERT_TRUE(index.has_value());
    const packed::Entry& stored = *index->Find("files\\random.bin");
    ASSERT_FALSE(stored.IsDeflated());
    const std::size_t storedAt = static_cast<std::size_t>(&stored - index->entries.data());

    // Whole: every stored file, and nothing else (deflated files are checked as they inflate).
    const std::vector<bool> whole = FoundWhole(source, *index);
    for (std::size_t i = 0; i < whole.size(); ++i) {
        const packed::Entry& entry = index->entries[i];
        EXPECT_EQ(whole[i], !entry.IsFolder() && !entry.IsDeflated()) << entry.path;
    }

    // One byte of the stored file altered, its first or its last.
    for (const std::uint64_t at : {stored.offset, stored.offset + stored.size - 1}) {
        Bytes altered = program;
        altered[at] ^= 0x01;
        EXPECT_FALSE(FoundWhole(packed::MemoryByteSource(std::move(altered)), *index)[storedAt])
            << "byte " << at;
    }
}

} // namespace
} // namespace qvl::testing
