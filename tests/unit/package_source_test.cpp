// The source folder overlaid by a packed package: listings, existence, attributes, sizes,
// reads and copies answer from the package; the disk keeps what it holds besides; a file
// whose bytes do not match leaves no target behind.

#include "fakes/memory_file_reader.h"
#include "fakes/memory_file_system.h"
#include "fakes/memory_new_files.h"
#include "packed_fixture.h"
#include "setup/base/file_helpers.h"
#include "setup/platform/package_file_system.h"
#include "setup/platform/package_readers.h"
#include "setup/platform/packed_package_source.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

namespace qvl::testing {
namespace {

// One last-write value for the read-only file, to be checked on its copy's target.
constexpr uint64_t kDate = 132900000000000000ull;

std::string TextOf(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// 300 lines that repeat five variants so the text packs small. Sizes must report this unpacked
// length, not the stored one.
std::string RepeatedText() {
    std::string text;
    for (int i = 0; i < 300; ++i)
        text += "a line that deflates well " + std::to_string(i % 5) + "\r\n";
    return text;
}

// QVLset.dat is also on the disk, to check that it is listed once. Read Me.txt has a blank in its
// name, two attributes and the date; files without given attributes come back with Archive alone.
std::vector<PackItem> PackageTree() {
    PackItem readOnly = File("files\\Read Me.txt", BytesOf(RepeatedText()));
    readOnly.attributes = fileattr::kReadOnly | fileattr::kArchive;
    readOnly.lastWrite = kDate;
    return {File("QVLset.dat", BytesOf("[definition]\r\n")),
            File("audio.wav", BytesOf("RIFF....WAVE")),
            Folder("files"),
            readOnly,
            File("files\\noise.bin", NoiseBytes(3000)),
            File("files\\empty.txt", {}),
            Folder("files\\sub"),
            File("files\\sub\\deep.txt", BytesOf("deep"))};
}

// The index must be read before the source, the overlay and the file system can be made. That is
// why those three are optionals emplaced in the constructor body, in that order. A failed read
// shows its error number and leaves an empty index.
struct PackedSource {
    explicit PackedSource(Bytes bytes) : program(std::move(bytes)) {
        packed::ReadError error = packed::ReadError::kNone;
        std::optional<packed::Index> index = packed::ReadIndex(program, &error);
        EXPECT_TRUE(index) << static_cast<int>(error);
        source.emplace(program, index ? std::move(*index) : packed::Index{}, newFiles);
        // Maps D:\SETUP onto the package, so paths under it are answered from the index first.
        overlay.emplace("D:\\SETUP", *source);
        files.emplace(disk, *overlay);
    }

    fakes::MemoryFileSystem disk{{"C:", "D:"}};
    fakes::MemoryNewFiles newFiles{disk};
    packed::MemoryByteSource program;
    std::optional<PackedPackageSource> source;
    std::optional<PackageOverlay> overlay;
    std::optional<PackageFileSystem> files;
};

// The disk holds setup.exe and a written-out definition beside the package, and C:\OUT is ready
// for copy targets.
struct PackageSourceTest : ::testing::Test {
    PackageSourceTest() {
        // The launcher's folder: setup and the definition, written out of the package.
        p.disk.AddFile("D:\\SETUP\\setup.exe", "MZ");
        p.disk.AddFile("D:\\SETUP\\QVLset.dat", "[definition]\r\n");
        p.disk.AddFolder("C:\\OUT");
    }
    PackedSource p{Pack(FakeLauncher{}.Build(), PackageTree())};
    // The overlaid file system, made in the constructor, so it is present for the whole test.
    FileSystem& fs() { return *p.files; }

    // Lists a pattern with folder names ending in a backslash, so files and folders can be told
    // apart. The listing's error goes back through the pointer when one is given.
    std::vector<std::string> Listed(const std::string& pattern, WinError* error = nullptr) {
        std::vector<std::string> names;
        const WinError result = fs().FindFiles(pattern, [&names](const FindEntry& entry) {
            names.push_back(entry.name + (entry.IsFolder() ? "\\" : ""));
            return true;
        });
        if (error) *error = result;
        return names;
    }
};

// The root listing joins both sides: "." and "..", setup.exe, QVLset.dat, audio.wav and files.
// That is six names with no duplicate.
TEST_F(PackageSourceTest, ListingsJoinTheDiskAndThePackageEachNameOnce) {
    using Names = std::vector<std::string>;
    WinError error = 0;
    Names root = Listed("D:\\SETUP\\*.*", &error);
    EXPECT_EQ(error, 0u);
    EXPECT_EQ(
        std::set<std::string>(root.begin(), root.end()),
        (std::set<std::string>{".\\", "..\\", "setup.exe", "QVLset.dat", "audio.wav", "files\\"}));
    EXPECT_EQ(root.size(), 6u) << "QVLset.dat is on the disk and in the package: listed once";

    // A folder only the package holds lists as the system lists a folder.
    EXPECT_EQ(Listed("d:\\setup\\FILES\\*"),
              (Names{".\\", "..\\", "Read Me.txt", "noise.bin", "empty.txt", "sub\\"}));
    // Pattern matching ignores case, so *.TXT finds both .txt files.
    EXPECT_EQ(Listed("D:\\SETUP\\files\\*.TXT"), (Names{"Read Me.txt", "empty.txt"}));
    // A pattern without wildcards lists just the file it names.
    EXPECT_EQ(Listed("D:\\SETUP\\files\\sub\\deep.txt"), (Names{"deep.txt"}));
    // A folder that exists but has no match gives file-not-found; a folder neither side has gives
    // path-not-found.
    Listed("D:\\SETUP\\files\\*.zip", &error);
    EXPECT_EQ(error, winerr::kFileNotFound);
    Listed("D:\\SETUP\\nowhere\\*", &error);
    EXPECT_EQ(error, winerr::kPathNotFound) << "a folder neither side holds";

    // The visitor stops a listing.
    int seen = 0;
    // The visitor returns false on the third entry, and the listing stops there.
    fs().FindFiles("D:\\SETUP\\files\\*", [&seen](const FindEntry&) { return ++seen < 3; });
    EXPECT_EQ(seen, 3);
}

// Each check for a path must come from the index when the package holds it. The disk's sizes
// answer 99 for any path, so a 99 shows the disk answered.
TEST_F(PackageSourceTest, ExistenceAttributesAndSizesComeFromTheIndex) {
    fakes::MemoryFileReader diskReader(p.disk);
    // A fixed answer for every path, so a result of 99 can only have come from the disk.
    struct DiskSizes : FileSizes {
        std::optional<uint64_t> SizeOf(const std::string&) override { return 99; }
    } diskSizes;
    // Sizes for package paths come from the overlay, the rest from diskSizes.
    PackageFileSizes sizes(diskSizes, *p.overlay);
    struct Case {
        const char* path;
        bool exists;
        bool folder;
        uint32_t attributes;
        std::optional<uint64_t> size;
    } cases[] = {
        {"D:\\SETUP\\files\\Read Me.txt", true, false, fileattr::kReadOnly | fileattr::kArchive,
         RepeatedText().size()},
        {"d:\\Setup\\FILES\\read me.TXT", true, false, fileattr::kReadOnly | fileattr::kArchive,
         RepeatedText().size()},
        {"D:\\SETUP\\files/sub\\\\deep.txt", true, false, fileattr::kArchive, 4},
        {"D:\\SETUP\\files\\empty.txt", true, false, fileattr::kArchive, 0},
        {"D:\\SETUP\\files\\sub", true, true, fileattr::kDirectory | fileattr::kArchive,
         std::nullopt},
        {"D:\\SETUP\\files\\missing.txt", false, false, fileattr::kInvalid, 99},
        // Not the package's: the disk answers.
        {"D:\\SETUP\\setup.exe", true, false, fileattr::kArchive, 99},
        {"D:\\SETUPX\\files\\empty.txt", false, false, fileattr::kInvalid, 99},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PathExists(fs(), c.path), c.exists) << c.path;
        EXPECT_EQ(FolderExists(fs(), c.path), c.folder) << c.path;
        EXPECT_EQ(fs().GetAttributes(c.path).attributes, c.attributes) << c.path;
        EXPECT_EQ(sizes.SizeOf(c.path), c.size) << c.path;
    }
}

// Copying a packed file writes the target once and gives it the file's attributes and date.
TEST_F(PackageSourceTest, CopyIsOneCreateAndWriteWithDateAndAttributes) {
    const std::string source = "D:\\SETUP\\files\\Read Me.txt";
    ASSERT_EQ(fs().Copy(source, "C:\\OUT\\a.txt", true), 0u);
    EXPECT_EQ(p.disk.ContentOf("C:\\OUT\\a.txt"), RepeatedText());
    EXPECT_EQ(p.disk.GetAttributes("C:\\OUT\\a.txt").attributes,
              fileattr::kReadOnly | fileattr::kArchive);
    EXPECT_EQ(p.newFiles.LastWriteOf("C:\\OUT\\a.txt"), kDate);

    // failIfExists leaves an existing file alone, as the system's copy does.
    p.disk.AddFile("C:\\OUT\\b.bin", "older");
    // With failIfExists set, an existing target gives file-exists and keeps its content. Without
    // it, the target is overwritten.
    EXPECT_EQ(fs().Copy("D:\\SETUP\\files\\noise.bin", "C:\\OUT\\b.bin", true),
              winerr::kFileExists);
    EXPECT_EQ(p.disk.ContentOf("C:\\OUT\\b.bin"), "older");
    ASSERT_EQ(fs().Copy("D:\\SETUP\\files\\noise.bin", "C:\\OUT\\b.bin", false), 0u);
    EXPECT_EQ(p.disk.ContentOf("C:\\OUT\\b.bin"), TextOf(NoiseBytes(3000)));

    // The plain byte copy carries neither attributes nor date.
    ASSERT_EQ(fs().CopyBytes(source, "C:\\OUT\\plain.txt"), 0u);
    EXPECT_EQ(p.disk.ContentOf("C:\\OUT\\plain.txt"), RepeatedText());
    EXPECT_EQ(p.disk.GetAttributes("C:\\OUT\\plain.txt").attributes, fileattr::kNormal);
    EXPECT_FALSE(p.newFiles.LastWriteOf("C:\\OUT\\plain.txt"));

    // A source outside the package is the disk's to copy.
    ASSERT_EQ(fs().Copy("D:\\SETUP\\setup.exe", "C:\\OUT\\setup.exe", false), 0u);
    EXPECT_EQ(p.disk.ContentOf("C:\\OUT\\setup.exe"), "MZ");
    // A name under the package folder that neither the package nor the disk holds gives
    // file-not-found.
    EXPECT_EQ(fs().Copy("D:\\SETUP\\files\\gone.txt", "C:\\OUT\\gone.txt", false),
              winerr::kFileNotFound);
}

// A copy out of the package may leave its target's close to another thread, so that the next
// copy goes on meanwhile. What opens, changes or removes a file on the disk waits for those
// closes; looking at names and attributes, and making folders, need not.
TEST_F(PackageSourceTest, WhatOpensChangesOrRemovesAFileWaitsForTheCopiesToClose) {
    const std::string source = "D:\\SETUP\\files\\noise.bin";
    fakes::MemoryFileReader diskReader(p.disk);
    PackageFileReader reader(diskReader, *p.overlay);
    // These disk readers give fixed answers; only whether a call waits is checked.
    struct DiskVersions : FileVersionReader {
        FileVersionResult ReadFileVersion(const std::string&) override { return {}; }
    } diskVersions;
    PackageFileVersions versions(diskVersions, *p.overlay);
    struct DiskSizes : FileSizes {
        std::optional<uint64_t> SizeOf(const std::string&) override { return 1; }
    } diskSizes;
    PackageFileSizes sizes(diskSizes, *p.overlay);
    const std::string placed = "C:\\OUT\\placed.bin";
    struct Case {
        const char* name;
        std::function<void()> call;
        bool waits;
    };
    const std::vector<Case> cases = {
        {"SetAttributes", [&] { fs().SetAttributes(placed, fileattr::kNormal); }, true},
        {"RemoveFolder", [&] { fs().RemoveFolder("C:\\OUT\\new"); }, true},
        {"Delete", [&] { fs().Delete("C:\\OUT\\other"); }, true},
        {"ReadText", [&] { fs().ReadText(placed); }, true},
        {"WriteText", [&] { fs().WriteText("C:\\OUT\\other", "x"); }, true},
        {"Copy from the disk", [&] { fs().Copy("D:\\SETUP\\setup.exe", "C:\\OUT\\s", false); },
         true},
        {"Settle", [&] { fs().Settle(); }, true},
        {"AsFile", [&] { fs().AsFile("D:\\SETUP\\files\\sub\\deep.txt"); }, true},
        {"OpenForReading", [&] { reader.OpenForReading(placed); }, true},
        {"ReadFileVersion", [&] { versions.ReadFileVersion(placed); }, true},
        {"SizeOf", [&] { sizes.SizeOf(placed); }, true},
        {"GetAttributes", [&] { fs().GetAttributes(placed); }, false},
        {"CreateFolder", [&] { fs().CreateFolder("C:\\OUT\\new"); }, false},
        {"FindFiles", [&] { fs().FindFiles("C:\\OUT\\*", [](const FindEntry&) { return true; }); },
         false},
        // The package's own files are read from the package.
        {"ReadText of a packed file", [&] { fs().ReadText(source); }, false},
        {"OpenForReading of a packed file", [&] { reader.OpenForReading(source); }, false},
    };
    // Each round deletes deep.txt so AsFile has a packed file to write out again. It settles any
    // earlier closes, then makes two copies out of the package, leaving two closes pending. A
    // waiting call brings the count to 0; the others leave it at 2.
    for (const Case& c : cases) {
        p.disk.Delete("D:\\SETUP\\files\\sub\\deep.txt");
        p.newFiles.Settle();
        ASSERT_EQ(fs().Copy(source, placed, false), 0u) << c.name;
        ASSERT_EQ(fs().CopyBytes(source, "C:\\OUT\\plain.bin"), 0u) << c.name;
        EXPECT_EQ(p.newFiles.Unsettled(), 2) << c.name;
        c.call();
        EXPECT_EQ(p.newFiles.Unsettled(), c.waits ? 0 : 2) << c.name;
    }
}

// Reads each file in 100-byte chunks until a read returns 0 bytes. The result must equal ReadText,
// packed or on the disk, and only empty.txt may give nothing.
TEST_F(PackageSourceTest, ReadersHandOutThePackedBytes) {
    fakes::MemoryFileReader diskReader(p.disk);
    PackageFileReader reader(diskReader, *p.overlay);
    for (const char* path :
         {"D:\\SETUP\\files\\Read Me.txt", "D:\\SETUP\\files\\empty.txt", "D:\\SETUP\\setup.exe"}) {
        OpenedFile opened = reader.OpenForReading(path);
        ASSERT_EQ(opened.error, 0u) << path;
        std::string bytes;
        char buffer[100];
        for (FileReadResult r; (r = opened.file->Read(buffer)).count > 0;)
            bytes.append(buffer, r.count);
        EXPECT_EQ(bytes, fs().ReadText(path).text) << path;
        EXPECT_EQ(bytes.empty(), std::string(path).ends_with("empty.txt")) << path;
    }
    // A packed folder is not a file to open, so opening it gives file-not-found.
    EXPECT_EQ(reader.OpenForReading("D:\\SETUP\\files\\sub").error, winerr::kFileNotFound);
}

TEST_F(PackageSourceTest, AsFileWritesAPackedFileOutOnceWithItsFolders) {
    const std::string deep = "D:\\SETUP\\files\\sub\\deep.txt";
    // The file is written to the disk at its own path, and that path is returned so callers can
    // open it there.
    EXPECT_EQ(fs().AsFile(deep), deep);
    EXPECT_EQ(p.disk.ContentOf(deep), "deep");
    // Once there, it is not written again.
    p.disk.AddFile(deep, "changed on disk");
    fs().AsFile(deep);
    EXPECT_EQ(p.disk.ContentOf(deep), "changed on disk");
    // Paths that are not the package's files stay as they are, and nothing is written.
    for (const char* path : {"D:\\SETUP\\files", "C:\\OUT\\x.exe", "D:\\SETUP\\nothing.exe"}) {
        EXPECT_EQ(fs().AsFile(path), path);
        EXPECT_FALSE(p.disk.IsFile(path)) << path;
    }
}

// Flips a byte in the middle of each file's stored bytes. A stored size above 10 keeps the middle
// inside the entry.
TEST(PackageSourceDamage, AFileWhoseBytesDoNotMatchLeavesNoTarget) {
    Bytes bytes = Pack(FakeLauncher{}.Build(), PackageTree());
    const packed::MemoryByteSource intact(bytes);
    const std::optional<packed::Index> index = packed::ReadIndex(intact);
    ASSERT_TRUE(index);
    for (const char* name : {"files\\noise.bin", "files\\Read Me.txt"}) {
        const packed::Entry* entry = index->Find(name);
        ASSERT_TRUE(entry && entry->storedSize > 10) << name;
        Bytes damaged = bytes;
        damaged[entry->offset + entry->storedSize / 2] ^= 0x5A;
        // A fresh source built on the damaged bytes, so each file is tested alone.
        PackedSource p(damaged);
        p.disk.AddFolder("C:\\OUT");
        const std::string source = std::string("D:\\SETUP\\") + name;
        // Copy, CopyFileOver and ReadText all give file-corrupt, and no target is left.
        EXPECT_EQ(p.files->Copy(source, "C:\\OUT\\x", false), winerr::kFileCorrupt) << name;
        EXPECT_FALSE(p.disk.IsFile("C:\\OUT\\x")) << name;
        EXPECT_EQ(CopyFileOver(*p.files, source, "C:\\OUT\\x", false), winerr::kFileCorrupt);
        EXPECT_EQ(p.files->ReadText(source).error, winerr::kFileCorrupt) << name;
        // AsFile still returns the path but writes nothing, so a damaged file never reaches the
        // disk.
        EXPECT_EQ(p.files->AsFile(source), source);
        EXPECT_FALSE(p.disk.IsFile(source)) << name;
        // The other files stay readable.
        EXPECT_EQ(p.files->ReadText("D:\\SETUP\\files\\sub\\deep.txt").text, "deep");
    }
}

} // namespace
} // namespace qvl::testing
