/*
 * Checks the path helpers against an in-memory disk, sometimes behind a fault-injecting decorator
 * that records the operations it passes on and fails those its callback chooses. The expectations
 * pin down how PathExists and FolderExists treat exact paths, wildcard patterns, attributes and
 * failing listings, how WithTrailingBackslash normalises, and how CopyFileOver picks between the
 * system copy and a byte copy and which error it reports. GetTempFolderPath is checked for paths
 * shorter than, longer than and exactly as long as its buffer.
 */
#include "setup/base/file_helpers.h"

#include "fakes/fault_injecting_file_system.h"
#include "fakes/memory_file_system.h"

#include <gtest/gtest.h>

namespace qvl {
namespace {

using fakes::FaultInjectingFileSystem;
using fakes::MemoryFileSystem;

// Exact names match regardless of case, and hidden files and folders are found through their
// attributes, while wildcard patterns match only plain and read-only files.
TEST(PathExists, AnswersForFilesFoldersAndPatterns) {
    MemoryFileSystem fs;
    fs.AddFile("C:\\x\\a.dll");
    fs.AddFile("C:\\x\\hidden.ocx", "", fileattr::kHidden);
    fs.AddFile("C:\\x\\ro.txt", "", fileattr::kReadOnly);
    fs.AddFolder("C:\\x\\sub.exe");
    fs.AddFolder("C:\\empty");

    struct Case {
        const char* path;
        bool exists;
    } cases[] = {
        // clang-format off
        {"C:\\x\\a.dll", true},
        {"c:\\X\\A.DLL", true},
        {"C:\\x\\*.dll", true},
        {"C:\\x\\*.d?l", true},
        {"C:\\x\\ro.txt", true},       // read-only files are normal files
        {"C:\\x\\hidden.ocx", true},   // not listed, but its attributes are readable
        {"C:\\x\\*.ocx", false},       // a pattern only sees normal files
        {"C:\\x\\*.exe", false},       // nor folders
        {"C:\\x\\sub.exe", true},      // folders exist through their attributes
        {"C:\\empty", true},
        {"C:\\empty\\*.*", false},
        {"C:\\x\\b.dll", false},
        {"C:\\nowhere\\a.dll", false},
        {"D:\\a.dll", false},
        {"", false},
        // clang-format on
    };
    // Each failure is labelled with the path of its case.
    for (const Case& c : cases)
        EXPECT_EQ(PathExists(fs, c.path), c.exists) << c.path;
}

// With every listing refused, an exact path still answers through its attributes, but a pattern,
// which can only be answered by listing, is reported as missing.
TEST(PathExists, ListingErrorsFallBackToAttributes) {
    MemoryFileSystem disk;
    disk.AddFile("C:\\x\\a.dll");
    // The callback is asked about each call, and nullopt passes the call on to the memory disk.
    FaultInjectingFileSystem fs(disk, [](const auto& call) -> std::optional<WinError> {
        if (call.op == "FindFiles") return winerr::kAccessDenied;
        return std::nullopt;
    });
    EXPECT_TRUE(PathExists(fs, "C:\\x\\a.dll"));
    EXPECT_FALSE(PathExists(fs, "C:\\x\\*.dll"));
}

// A drive on its own and a trailing backslash both count as folders; a file and a wildcard do not.
TEST(FolderExists, NeedsTheFolderBit) {
    MemoryFileSystem fs;
    fs.AddFile("C:\\x\\a.dll");
    EXPECT_TRUE(FolderExists(fs, "C:\\x"));
    EXPECT_TRUE(FolderExists(fs, "C:\\x\\"));
    EXPECT_TRUE(FolderExists(fs, "C:"));
    EXPECT_FALSE(FolderExists(fs, "C:\\x\\a.dll"));
    EXPECT_FALSE(FolderExists(fs, "C:\\y"));
    EXPECT_FALSE(FolderExists(fs, "C:\\*"));
}

TEST(WithTrailingBackslash, AddsOneOnlyWhenMissing) {
    EXPECT_EQ(WithTrailingBackslash("C:\\A"), "C:\\A\\");
    EXPECT_EQ(WithTrailingBackslash("C:\\A\\"), "C:\\A\\");
    EXPECT_EQ(WithTrailingBackslash("C:"), "C:\\");
    // An empty path becomes a single backslash.
    EXPECT_EQ(WithTrailingBackslash(""), "\\");
}

// The source is read-only and holds "new", the target holds "old"; while systemCopyError is 0 the
// system copy goes through.
class CopyFileOverTest : public ::testing::Test {
  protected:
    void SetUp() override {
        disk.AddFile("C:\\src\\a.txt", "new", fileattr::kReadOnly);
        disk.AddFile("C:\\dst\\a.txt", "old");
    }
    MemoryFileSystem disk;
    WinError systemCopyError = 0;
    // The callback captures this, so a test can set systemCopyError after the fixture is built and
    // still fail the system copy.
    FaultInjectingFileSystem fs{disk, [this](const auto& call) -> std::optional<WinError> {
                                    if (call.op == "Copy" && systemCopyError)
                                        return systemCopyError;
                                    return std::nullopt;
                                }};
};

TEST_F(CopyFileOverTest, UsesTheSystemCopyAndReplacesTheTarget) {
    EXPECT_EQ(CopyFileOver(fs, "C:\\src\\a.txt", "C:\\dst\\a.txt", false), 0u);
    EXPECT_EQ(disk.ContentOf("C:\\dst\\a.txt"), "new");
    // A single recorded operation shows that no byte copy followed the successful system copy.
    EXPECT_EQ(fs.Ops(), std::vector<std::string>{"Copy"});
}

TEST_F(CopyFileOverTest, FallsBackToAByteCopyWhenTheSystemCopyFails) {
    systemCopyError = winerr::kAccessDenied;
    EXPECT_EQ(CopyFileOver(fs, "C:\\src\\a.txt", "C:\\dst\\a.txt", false), 0u);
    EXPECT_EQ(disk.ContentOf("C:\\dst\\a.txt"), "new");
    EXPECT_EQ(fs.Ops(), (std::vector<std::string>{"Copy", "CopyBytes"}));
}

// The last argument true skips the system copy, so the target does not take the source's read-only
// mark.
TEST_F(CopyFileOverTest, CdInstallCopiesBytesOnlySoTheTargetStaysWritable) {
    EXPECT_EQ(CopyFileOver(fs, "C:\\src\\a.txt", "C:\\dst\\b.txt", true), 0u);
    EXPECT_EQ(disk.ContentOf("C:\\dst\\b.txt"), "new");
    EXPECT_EQ(fs.GetAttributes("C:\\dst\\b.txt").attributes & fileattr::kReadOnly, 0u);
    const std::vector<std::string> ops = fs.Ops();
    EXPECT_EQ(std::count(ops.begin(), ops.end(), "Copy"), 0);
}

// A locked target, a missing source and a missing target folder each report their own error, and
// "old" is left in place after the failed copy.
TEST_F(CopyFileOverTest, ReportsTheByteCopysError) {
    disk.Lock("C:\\dst\\a.txt");
    EXPECT_EQ(CopyFileOver(fs, "C:\\src\\a.txt", "C:\\dst\\a.txt", false),
              winerr::kSharingViolation);
    EXPECT_EQ(CopyFileOver(fs, "C:\\src\\missing.txt", "C:\\dst\\c.txt", true),
              winerr::kFileNotFound);
    EXPECT_EQ(CopyFileOver(fs, "C:\\src\\a.txt", "C:\\nowhere\\c.txt", false),
              winerr::kPathNotFound);
    EXPECT_EQ(disk.ContentOf("C:\\dst\\a.txt"), "old");
}

TEST(GetTempFolderPath, AsksAgainWhenThePathIsLongerThanTheBuffer) {
    MemoryFileSystem fs;
    fs.SetTempPath("C:\\Users\\me\\AppData\\Local\\Temp\\");
    EXPECT_EQ(GetTempFolderPath(fs), "C:\\Users\\me\\AppData\\Local\\Temp\\");

    // 600 characters is longer than the buffer, so the helper has to ask again with more room.
    std::string longPath = "C:\\" + std::string(600, 'a') + "\\";
    fs.SetTempPath(longPath);
    EXPECT_EQ(GetTempFolderPath(fs), longPath);

    std::string exact = "C:\\" + std::string(508, 'b') + "\\"; // 512 characters, no room for NUL
    fs.SetTempPath(exact);
    EXPECT_EQ(GetTempFolderPath(fs), exact);

    fs.SetTempPath("");
    EXPECT_EQ(GetTempFolderPath(fs), "");
}

} // namespace
} // namespace qvl
