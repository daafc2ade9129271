// The copy engine over a packed package: the same files, dates and log lines as from a
// package folder; a file whose bytes do not match fails the install, whatever the item's
// error mode, and the rollback leaves nothing.

#include "copy_engine_fixture.h"
#include "fakes/memory_new_files.h"
#include "packed_fixture.h"
#include "setup/platform/package_file_system.h"
#include "setup/platform/packed_package_source.h"

#include <gtest/gtest.h>

namespace qvl::testing {
namespace {

// One last-write value given to every packed item, so each run can be checked for carrying it to
// the targets.
constexpr uint64_t kDate = 132800000000000000ull;

// In the order a folder lists them, so that both runs copy in one order.
std::vector<PackItem> ProductTree() {
    // 2000 bytes of one letter, read-only. The test copies this file twice: once through the
    // wildcard and once to docs.
    PackItem readOnly = File("files\\Readme.txt", BytesOf(std::string(2000, 'r')));
    readOnly.attributes = fileattr::kReadOnly;
    std::vector<PackItem> items = {Folder("files"),
                                   File("files\\app.exe", NoiseBytes(4000)),
                                   File("files\\empty.txt", {}),
                                   readOnly,
                                   Folder("files\\sub"),
                                   File("files\\sub\\data.bin", NoiseBytes(700, 3))};
    // Folders get the date too, so no item is left without one.
    for (PackItem& item : items)
        item.lastWrite = kDate;
    return items;
}

// A package whose index cannot be read is a test failure. The empty Index still lets the fixture
// be built, so later checks fail on their own rather than crash.
packed::Index IndexOf(const packed::ByteSource& program) {
    std::optional<packed::Index> index = packed::ReadIndex(program);
    EXPECT_TRUE(index);
    return index ? std::move(*index) : packed::Index{};
}

// The engine reads the source folder through the package; the log, the journal and the
// targets are the fixture's.
struct PackedCopyEngine : CopyEngineFixture {
    // Only the packed program is taken here; every other member is built from it in declaration
    // order.
    explicit PackedCopyEngine(Bytes packedProgram) : program(std::move(packedProgram)) {}
    // Copies through packedContext, whose file system is the package overlay, not the fixture's
    // plain context.
    StageResult CopyPacked() { return engine.CopyInstallItems(packedContext); }

    // Declaration order is the build order. The index is read from program before source exists,
    // the overlay maps the run's source folder onto the package, and packaged lays that over the
    // fixture's files. Reordering these members would build one from a member not yet made.
    packed::MemoryByteSource program;
    fakes::MemoryNewFiles newFiles{files};
    PackedPackageSource source{program, IndexOf(program), newFiles};
    PackageOverlay overlay{run.sourceFolder, source};
    PackageFileSystem packaged{files, overlay};
    InstallContext packedContext = ContextOver(packaged);
};

// Keeps the entries whose path begins with the folder text. It is a plain text prefix, so the
// folder's own entry is kept too.
std::map<std::string, std::string> Below(const std::map<std::string, std::string>& tree,
                                         const std::string& folder) {
    std::map<std::string, std::string> below;
    for (const auto& [path, content] : tree)
        if (path.starts_with(folder)) below[path] = content;
    return below;
}

// The same tree once as a real folder and once packed; both must give the same log, targets, dates
// and tallies.
TEST(PackedCopyEngine, PlacesAndLogsTheFilesAsFromAPackageFolder) {
    CopyEngineFixture folder;
    for (const PackItem& item : ProductTree()) {
        const std::string path = folder.src + "\\" + item.path;
        if (item.folder)
            folder.memory.AddFolder(path);
        else
            folder.memory.AddFile(path, std::string(item.contents.begin(), item.contents.end()),
                                  item.attributes);
    }
    // The cast gives the initializer list one pointer type, so each run is driven through the
    // fixture's interface.
    PackedCopyEngine packed(Pack(FakeLauncher{}.Build(), ProductTree()));
    for (CopyEngineFixture* run : {&folder, static_cast<CopyEngineFixture*>(&packed)}) {
        // Each run gets a recursive wildcard item plus a second copy of Readme.txt into docs, in
        // the same order.
        run->AddItem(run->src + "\\files\\*.*<RECURSIVE>", run->app);
        run->AddItem(run->src + "\\files\\Readme.txt", run->app + "\\docs\\Readme.txt");
    }
    ASSERT_FALSE(folder.Copy().Failed());
    ASSERT_FALSE(packed.CopyPacked().Failed());

    EXPECT_EQ(packed.LogLines(), folder.LogLines());
    EXPECT_TRUE(packed.Logged(" - Copy file: " + packed.src + "\\files\\sub\\data.bin<TO>" +
                              packed.app + "\\sub\\data.bin"));
    const auto placed = Below(packed.Tree(), packed.app);
    EXPECT_EQ(placed, Below(folder.Tree(), folder.app));
    // The five files are the tree's four plus the second Readme under docs.
    EXPECT_EQ(placed.size(), 8u) << "five files and three folders";
    EXPECT_EQ(packed.newFiles.LastWriteOf(packed.app + "\\sub\\data.bin"), kDate);
    EXPECT_EQ(packed.newFiles.LastWriteOf(packed.app + "\\docs\\Readme.txt"), kDate);
    EXPECT_EQ(packed.packedContext.tally.installedFiles, folder.tally().installedFiles);
    EXPECT_EQ(packed.packedContext.tally.placedSizes, folder.tally().placedSizes);
}

// One bit flipped 100 bytes into data.bin's stored bytes; its 700 noise bytes were packed, and the
// check must catch the change.
TEST(PackedCopyEngine, ADamagedFileFailsTheInstallInAnyErrorModeAndRollsBack) {
    Bytes bytes = Pack(FakeLauncher{}.Build(), ProductTree());
    const std::optional<packed::Index> index = packed::ReadIndex(packed::MemoryByteSource(bytes));
    ASSERT_TRUE(index);
    const packed::Entry* damaged = index->Find("files\\sub\\data.bin");
    ASSERT_TRUE(damaged);
    bytes[damaged->offset + 100] ^= 0x01;

    // Error modes 0 and 1 must both fail, so a damaged file is never passed over as a minor copy
    // error.
    for (int16_t errorMode : {0, 1}) {
        PackedCopyEngine packed(bytes);
        packed.AddItem(packed.src + "\\files\\*.*<RECURSIVE>", packed.app, errorMode);
        const StageResult result = packed.CopyPacked();
        ASSERT_TRUE(result.Failed()) << "error mode " << errorMode;
        EXPECT_EQ(result.errorNumber, static_cast<int32_t>(winerr::kFileCorrupt));
        EXPECT_TRUE(packed.Logged(" - ERROR: The source file is damaged: its bytes do not match "
                                  "the package's checksum - NOT copied, the installation is "
                                  "rolled back."));
        // The damaged file is not left at its target; app.exe, copied earlier, still is, so the
        // rollback has placed files to undo.
        EXPECT_FALSE(packed.memory.IsFile(packed.app + "\\sub\\data.bin"));
        EXPECT_TRUE(packed.memory.IsFile(packed.app + "\\app.exe")) << "copied before the damage";

        // After the rollback, nothing but the log remains below the program folder.
        RollbackInstall(packed.packedContext);
        EXPECT_TRUE(Below(packed.TreeWithoutLog(), packed.app).empty());
    }
}

} // namespace
} // namespace qvl::testing
