#include "setup/startup/file_helpers.h"

#include "fakes/memory_file_system.h"

#include <gtest/gtest.h>

namespace qvl {
namespace {

using fakes::MemoryFileSystem;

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
        {"C:\\x\\a.dll", true},        {"c:\\X\\A.DLL", true},    {"C:\\x\\*.dll", true},
        {"C:\\x\\*.d?l", true},        {"C:\\x\\ro.txt", true}, // read-only files are normal files
        {"C:\\x\\hidden.ocx", true}, // not listed, but its attributes are readable
        {"C:\\x\\*.ocx", false},     // a pattern only sees normal files
        {"C:\\x\\*.exe", false},     // nor folders
        {"C:\\x\\sub.exe", true},    // folders exist through their attributes
        {"C:\\empty", true},           {"C:\\empty\\*.*", false}, {"C:\\x\\b.dll", false},
        {"C:\\nowhere\\a.dll", false}, {"D:\\a.dll", false},      {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PathExists(fs, c.path), c.exists) << c.path;
}

TEST(PathExists, ListingErrorsFallBackToAttributes) {
    MemoryFileSystem fs;
    fs.AddFile("C:\\x\\a.dll");
    fs.SetFault([](const std::string& op, const std::string&) -> std::optional<WinError> {
        if (op == "FindFiles") return winerr::kAccessDenied;
        return std::nullopt;
    });
    EXPECT_TRUE(PathExists(fs, "C:\\x\\a.dll"));
    EXPECT_FALSE(PathExists(fs, "C:\\x\\*.dll"));
}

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
    EXPECT_EQ(WithTrailingBackslash(""), "\\");
}

class CopyFileOverTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fs.AddFile("C:\\src\\a.txt", "new", fileattr::kReadOnly);
        fs.AddFile("C:\\dst\\a.txt", "old");
        fs.SetFault([this](const std::string& op, const std::string&) -> std::optional<WinError> {
            calls.push_back(op);
            if (op == "Copy" && systemCopyError) return systemCopyError;
            return std::nullopt;
        });
    }
    MemoryFileSystem fs;
    std::vector<std::string> calls;
    WinError systemCopyError = 0;
};

TEST_F(CopyFileOverTest, UsesTheSystemCopyAndReplacesTheTarget) {
    EXPECT_EQ(CopyFileOver(fs, "C:\\src\\a.txt", "C:\\dst\\a.txt", false), 0u);
    EXPECT_EQ(fs.ContentOf("C:\\dst\\a.txt"), "new");
    EXPECT_EQ(calls, std::vector<std::string>{"Copy"});
}

TEST_F(CopyFileOverTest, FallsBackToAByteCopyWhenTheSystemCopyFails) {
    systemCopyError = winerr::kAccessDenied;
    EXPECT_EQ(CopyFileOver(fs, "C:\\src\\a.txt", "C:\\dst\\a.txt", false), 0u);
    EXPECT_EQ(fs.ContentOf("C:\\dst\\a.txt"), "new");
    EXPECT_EQ(calls, (std::vector<std::string>{"Copy", "CopyBytes"}));
}

TEST_F(CopyFileOverTest, CdInstallCopiesBytesOnlySoTheTargetStaysWritable) {
    EXPECT_EQ(CopyFileOver(fs, "C:\\src\\a.txt", "C:\\dst\\b.txt", true), 0u);
    EXPECT_EQ(fs.ContentOf("C:\\dst\\b.txt"), "new");
    EXPECT_EQ(fs.GetAttributes("C:\\dst\\b.txt").attributes & fileattr::kReadOnly, 0u);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "Copy"), 0);
}

TEST_F(CopyFileOverTest, ReportsTheByteCopysError) {
    fs.Lock("C:\\dst\\a.txt");
    EXPECT_EQ(CopyFileOver(fs, "C:\\src\\a.txt", "C:\\dst\\a.txt", false),
              winerr::kSharingViolation);
    EXPECT_EQ(CopyFileOver(fs, "C:\\src\\missing.txt", "C:\\dst\\c.txt", true),
              winerr::kFileNotFound);
    EXPECT_EQ(CopyFileOver(fs, "C:\\src\\a.txt", "C:\\nowhere\\c.txt", false),
              winerr::kPathNotFound);
    EXPECT_EQ(fs.ContentOf("C:\\dst\\a.txt"), "old");
}

TEST(GetTempFolderPath, AsksAgainWhenThePathIsLongerThanTheBuffer) {
    MemoryFileSystem fs;
    fs.SetTempPath("C:\\Users\\me\\AppData\\Local\\Temp\\");
    EXPECT_EQ(GetTempFolderPath(fs), "C:\\Users\\me\\AppData\\Local\\Temp\\");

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
