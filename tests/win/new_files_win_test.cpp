// Files written in one go, their closes left to the closer's thread: once settled, every file
// is closed, whole and dated; a target written again at once is not refused for being open.

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "setup/platform/win32/win32_packed_program.h"
#include "test_tree.h"

namespace qvl::win32 {
namespace {

// A FILETIME value, a count of 100-nanosecond ticks in one 64-bit number, which Finish stamps on
// each file and LastWriteOf reads back for comparison.
constexpr std::uint64_t kDate = 132900000000000000ull;

// Share mode 0 succeeds only when no other handle is open, so this shows that the file's own
// handle has really been closed.
bool OpensExclusively(const std::string& path) {
    return FileHandle(CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr))
        .Valid();
}

// One ReadFile of at most 64 KiB is enough here, since the largest file holds 399 bytes; a failed
// open or read gives "(unreadable)", so the mismatch shows up in the message.
std::string ContentOf(const std::string& path) {
    FileHandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    std::string content(1 << 16, '\0');
    DWORD read = 0;
    if (!file ||
        !ReadFile(file.Get(), content.data(), static_cast<DWORD>(content.size()), &read, nullptr))
        return "(unreadable)";
    content.resize(read);
    return content;
}

std::uint64_t LastWriteOf(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return 0;
    // The high and low halves are joined into one 64-bit count, the same form as kDate.
    return (std::uint64_t(data.ftLastWriteTime.dwHighDateTime) << 32) |
           data.ftLastWriteTime.dwLowDateTime;
}

// Each step stops at its first error: a refused Create, for example because the target exists with
// failIfExists set, returns before anything is written.
WinError Place(Win32NewFiles& files, const std::string& path, const std::string& content,
               bool failIfExists = false) {
    NewFileResult created = files.Create(path, FILE_ATTRIBUTE_NORMAL, failIfExists);
    if (created.error) return created.error;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(content.data());
    if (WinError error = created.file->Write(bytes, content.size())) return error;
    return created.file->Finish(kDate);
}

TEST(Win32NewFiles, SettledFilesAreClosedWholeAndDated) {
    wintest::TestTree tree("new-files");
    Win32NewFiles files;
    std::vector<std::string> paths;
    // File i holds 100 + i copies of one letter: file 27 holds 127 'b's, since 27 % 26 is 1.
    for (int i = 0; i < 300; ++i) {
        paths.push_back(tree / ("file-" + std::to_string(i) + ".bin"));
        ASSERT_EQ(Place(files, paths.back(), std::string(100 + i, char('a' + i % 26))), 0u) << i;
    }
    // Closes may still be pending until Settle, so every check comes after it.
    files.Settle();
    for (int i = 0; i < 300; ++i) {
        EXPECT_TRUE(OpensExclusively(paths[i])) << paths[i];
        EXPECT_EQ(ContentOf(paths[i]), std::string(100 + i, char('a' + i % 26))) << paths[i];
        EXPECT_EQ(LastWriteOf(paths[i]), kDate) << paths[i];
    }
}

TEST(Win32NewFiles, ATargetWrittenAgainAtOnceIsReplacedOrRefusedAsTheCopyWould) {
    wintest::TestTree tree("new-files-again");
    Win32NewFiles files;
    const std::string path = tree / "twice.txt";
    for (int round = 0; round < 50; ++round) {
        // Each round writes the target twice while the first close may still be pending; the third
        // try asks not to replace and must be refused with ERROR_FILE_EXISTS. The last round
        // leaves "second 49".
        ASSERT_EQ(Place(files, path, "first " + std::to_string(round)), 0u) << round;
        ASSERT_EQ(Place(files, path, "second " + std::to_string(round)), 0u) << round;
        EXPECT_EQ(Place(files, path, "third", true), static_cast<WinError>(ERROR_FILE_EXISTS));
    }
    files.Settle();
    EXPECT_EQ(ContentOf(path), "second 49");
    EXPECT_TRUE(OpensExclusively(path));
}

TEST(Win32NewFiles, AFileDroppedUnfinishedIsRemovedAtOnce) {
    wintest::TestTree tree("new-files-dropped");
    Win32NewFiles files;
    const std::string path = tree / "dropped.bin";
    {
        // The file is read-only and its owner ends without Finish; it must be gone at once, with
        // no Settle.
        NewFileResult created = files.Create(path, FILE_ATTRIBUTE_READONLY, false);
        ASSERT_EQ(created.error, 0u);
        const std::uint8_t half[] = {1, 2, 3};
        ASSERT_EQ(created.file->Write(half, sizeof half), 0u);
    }
    EXPECT_EQ(GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES);
}

} // namespace
} // namespace qvl::win32
