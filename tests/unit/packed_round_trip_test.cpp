// A small tree packed after a launcher and read back: every file's bytes, flags, attributes
// and times, folders before their contents, names found ignoring case; and the index found
// again after a signing tool appended its table.

#include "packed_fixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace qvl::testing {
namespace {

using packed::ReadError;

// Packs the sample tree, reads it back and compares each entry with the item it came from, field
// by field and byte by byte.
TEST(PackedRoundTrip, EveryItemComesBackAsPacked) {
    const Bytes launcher = FakeLauncher{}.Build();
    const std::vector<PackItem> items = SampleTree();
    const packed::MemoryByteSource program(Pack(launcher, items));
    EXPECT_EQ(program.Size() % 8, 0u) << "the trailer ends on a multiple of 8";

    // Starts as kUnreadable so the check below proves ReadIndex overwrote it with kNone.
    ReadError error = ReadError::kUnreadable;
    const auto index = packed::ReadIndex(program, &error);
    ASSERT_TRUE(index.has_value());
    EXPECT_EQ(error, ReadError::kNone);
    EXPECT_EQ(index->trailer.dataStart, launcher.size());
    EXPECT_EQ(packed::CheckStoredBytes(program, *index), ReadError::kNone);
    // Entries come back in packing order and the loop pairs them by position, so a count mismatch
    // must stop the test.
    ASSERT_EQ(index->entries.size(), items.size());

    for (std::size_t i = 0; i < items.size(); ++i) {
        const PackItem& item = items[i];
        const packed::Entry& entry = index->entries[i];
        SCOPED_TRACE(item.path);
        EXPECT_EQ(entry.path, item.path);
        EXPECT_EQ(entry.IsFolder(), item.folder);
        EXPECT_EQ(entry.attributes, item.attributes);
        EXPECT_EQ(entry.lastWrite, item.lastWrite);
        // Folders have empty contents, so their size must be 0.
        EXPECT_EQ(entry.size, item.contents.size());
        const Streamed out = StreamOut(program, entry);
        EXPECT_EQ(out.error, ReadError::kNone);
        EXPECT_EQ(out.bytes, item.contents);
    }
}

TEST(PackedRoundTrip, FilesThatShrinkAreDeflatedTheOthersStored) {
    const packed::MemoryByteSource program(Pack(FakeLauncher{}.Build(), SampleTree()));
    const auto index = packed::ReadIndex(program);
    ASSERT_TRUE(index.has_value());

    const packed::Entry* text = index->Find("files\\notes.txt");
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->IsDeflated());
    // 400 short repeating lines must shrink below a quarter of their size.
    EXPECT_LT(text->storedSize, text->size / 4);
    // Noise does not shrink, and empty or one-byte files are stored too, with storedSize equal to
    // size.
    for (const char* path : {"files\\random.bin", "files\\empty.txt", "files\\deep\\one.bin"}) {
        const packed::Entry* stored = index->Find(path);
        ASSERT_NE(stored, nullptr) << path;
        EXPECT_FALSE(stored->IsDeflated()) << path;
        EXPECT_EQ(stored->storedSize, stored->size) << path;
    }
}

TEST(PackedRoundTrip, NamesAreFoundIgnoringCaseAndEitherSlash) {
    packed::MemoryByteSource program(Pack(FakeLauncher{}.Build(), SampleTree()));
    auto index = packed::ReadIndex(program);
    ASSERT_TRUE(index.has_value());
    // Mixed case and a forward slash still find the entry, whose recorded path keeps the packed
    // spelling.
    const packed::Entry* found = index->Find("FILES/Deep\\ONE.bin");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->path, "files\\deep\\one.bin");
    EXPECT_EQ(index->Find("files\\deep\\two.bin"), nullptr);
    // A path that continues past a file is not found.
    EXPECT_EQ(index->Find("files\\deep\\one.bin\\x"), nullptr);
}

TEST(PackedRoundTrip, AnEmptyPackageReadsBack) {
    // Even with no items the writer emits an index and trailer, and the empty index checks out.
    const packed::MemoryByteSource program(Pack(FakeLauncher{}.Build(), {}));
    const auto index = packed::ReadIndex(program);
    ASSERT_TRUE(index.has_value());
    EXPECT_TRUE(index->entries.empty());
    EXPECT_EQ(packed::CheckStoredBytes(program, *index), ReadError::kNone);
}

// The signing tool's own padding before its table, up to 7 zero bytes, is tolerated.
TEST(PackedRoundTrip, TheIndexIsFoundBeforeASignatureTable) {
    // Both optional-header layouts, each with signer padding of 0, 3 and 7 bytes.
    for (const bool pe32Plus : {true, false}) {
        for (const std::size_t padding : {0u, 3u, 7u}) {
            SCOPED_TRACE(::testing::Message() << "PE32+ " << pe32Plus << ", padding " << padding);
            const FakeLauncher launcher{pe32Plus};
            Bytes bytes = Pack(launcher.Build(), SampleTree());
            // Taken before AppendSignature grows the bytes: the table starts right after the
            // padding.
            const std::size_t tableAt = bytes.size() + padding;
            AppendSignature(bytes, launcher, padding);
            const packed::MemoryByteSource program(std::move(bytes));

            EXPECT_EQ(packed::SignatureStart(program), tableAt);
            const auto index = packed::ReadIndex(program);
            ASSERT_TRUE(index.has_value());
            EXPECT_EQ(packed::CheckStoredBytes(program, *index), ReadError::kNone);
            const Streamed out = StreamOut(program, *index->Find("files\\notes.txt"));
            EXPECT_EQ(out.error, ReadError::kNone);
        }
    }
}

// Eight zero bytes of signer padding are one too many, so the package is not found.
TEST(PackedRoundTrip, MoreThanSevenBytesBeforeTheSignatureTableIsNoPackage) {
    const FakeLauncher launcher;
    Bytes bytes = Pack(launcher.Build(), SampleTree());
    AppendSignature(bytes, launcher, 8);
    ReadError error = ReadError::kNone;
    EXPECT_FALSE(packed::ReadIndex(packed::MemoryByteSource(std::move(bytes)), &error));
    EXPECT_EQ(error, ReadError::kNoPackage);
}

// A launcher signed before it was packed: its table lies inside the launcher, and the
// package is at the end of the file.
TEST(PackedRoundTrip, ALauncherSignedBeforePackingStillFindsItsPackage) {
    const FakeLauncher launcher;
    Bytes signedLauncher = launcher.Build();
    AppendSignature(signedLauncher, launcher);
    const packed::MemoryByteSource program(Pack(signedLauncher, SampleTree()));
    ASSERT_TRUE(packed::SignatureStart(program).has_value());
    const auto index = packed::ReadIndex(program);
    ASSERT_TRUE(index.has_value());
    // The data starts after the signed launcher: 0x400 plus the 1500-byte table, which is 2524.
    EXPECT_EQ(index->trailer.dataStart, signedLauncher.size());
}

// A launcher alone has an empty security directory and nothing appended.
TEST(PackedRoundTrip, APlainProgramHasNoSignatureAndNoPackage) {
    const packed::MemoryByteSource program(FakeLauncher{}.Build());
    EXPECT_FALSE(packed::SignatureStart(program).has_value());
    ReadError error = ReadError::kNone;
    EXPECT_FALSE(packed::ReadIndex(program, &error).has_value());
    EXPECT_EQ(error, ReadError::kNoPackage);
}

// Each list holds a fault the reader refuses; the writer must fail on it, keep an error message
// and refuse to finish.
TEST(PackedWriter, RefusesWhatTheReaderWouldRefuse) {
    struct Case {
        const char* name;
        std::vector<PackItem> items;
    };
    const std::vector<Case> cases = {
        {"twice, ignoring case", {File("a.txt", {}), File("A.TXT", {})}},
        {"folder not added first", {File("files\\a.txt", {})}},
        {"inside a file", {File("files", {}), File("files\\a.txt", {})}},
        {"climbs out", {Folder("files"), File("files\\..\\..\\a.txt", {})}},
        {"absolute", {File("\\a.txt", {})}},
        {"with a drive", {File("C:a.txt", {})}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes program;
        // Offset 0, since no launcher precedes the output here.
        packed::PackedWriter writer(0, [&](const std::uint8_t* data, std::size_t size) {
            program.insert(program.end(), data, data + size);
            return true;
        });
        // Once accepted is false, && skips the remaining items, so nothing is offered after the
        // first refusal.
        bool accepted = true;
        for (const PackItem& item : c.items) {
            const packed::ItemInfo info{item.path, item.attributes, item.lastWrite};
            accepted =
                accepted &&
                (item.folder ? writer.AddFolder(info)
                             : writer.AddFile(info, packed::MemoryByteSource(item.contents)));
        }
        EXPECT_FALSE(accepted);
        EXPECT_FALSE(writer.Error().empty());
        EXPECT_FALSE(writer.Finish());
    }
}

// Beyond the size deflated in memory, a file is deflated twice: once to learn the size, once
// into the output.
TEST(PackedWriter, ALargeFileIsDeflatedStraightIntoTheOutput) {
    Bytes large;
    // Rows numbered by the size so far modulo 977, repeated up to 17 MiB (17,825,792 bytes), so
    // the text deflates well.
    while (large.size() < 17u * 1024 * 1024) {
        const std::string line = "row " + std::to_string(large.size() % 977) + " of a large file\n";
        large.insert(large.end(), line.begin(), line.end());
    }
    // after.bin follows the large file, so its offset and bytes show where the large entry ends.
    const packed::MemoryByteSource program(Pack(
        FakeLauncher{}.Build(), {File("large.txt", large), File("after.bin", NoiseBytes(99))}));
    const auto index = packed::ReadIndex(program);
    ASSERT_TRUE(index.has_value());
    EXPECT_EQ(packed::CheckStoredBytes(program, *index), ReadError::kNone);
    const packed::Entry& entry = *index->Find("large.txt");
    EXPECT_TRUE(entry.IsDeflated());
    EXPECT_LT(entry.storedSize, entry.size / 10);
    EXPECT_TRUE(StreamOut(program, entry).bytes == large); // not printed: 17 MiB
    EXPECT_EQ(StreamOut(program, *index->Find("after.bin")).bytes, NoiseBytes(99));
}

// The writer reads a file twice when it stores it or when it is large; bytes that differ the
// second time would not match what the index records.
TEST(PackedWriter, AFileThatChangesWhilePackedIsRefused) {
    // Serves first_ until some read reaches the source's last byte, then later_ for every read
    // after it.
    class ChangingSource final : public packed::ByteSource {
      public:
        explicit ChangingSource(std::size_t size)
            : first_(NoiseBytes(size, 1)), later_(NoiseBytes(size, 2)) {}
        std::uint64_t Size() const override { return first_.size(); }
        bool ReadAt(std::uint64_t offset, void* buffer, std::size_t size) const override {
            const Bytes& now = readWhole_ ? later_ : first_;
            std::memcpy(buffer, now.data() + offset, size);
            // Only a read ending exactly at the last byte sets the flag, and once set it stays
            // set.
            readWhole_ = readWhole_ || offset + size == now.size();
            return true;
        }

      private:
        Bytes first_, later_;
        // Mutable because ReadAt is const yet must remember the full read.
        mutable bool readWhole_ = false;
    };
    packed::PackedWriter writer(0, [](const std::uint8_t*, std::size_t) { return true; });
    // 3000 noise bytes do not shrink, so the file is stored and its second reading sees later_.
    EXPECT_FALSE(writer.AddFile({"moving.bin", 0, 0}, ChangingSource(3000)));
    EXPECT_NE(writer.Error().find("changed while it was packed"), std::string::npos)
        << writer.Error();
}

TEST(PackedWriter, AnOutputThatRefusesBytesFailsTheWriter) {
    // The sink refuses every chunk, so the first write fails.
    packed::PackedWriter writer(0, [](const std::uint8_t*, std::size_t) { return false; });
    EXPECT_FALSE(writer.AddFile({"a.bin", 0, 0}, packed::MemoryByteSource(NoiseBytes(100))));
    EXPECT_NE(writer.Error().find("written"), std::string::npos) << writer.Error();
    EXPECT_FALSE(writer.Finish());
}

} // namespace
} // namespace qvl::testing
