/*
 * Checks which paths FolderScanner lists from an in-memory disk that is wrapped in a
 * fault-injecting layer. It covers the order of the results, how results build up over several
 * calls, how a folder that cannot be listed is skipped, and where the number of results is capped.
 * ScanFolder takes a folder, a pattern, a mode, a recurse flag and a last flag. When that last
 * flag is true the new results are appended; when it is false they replace the earlier ones.
 */
#include "setup/base/folder_scanner.h"

#include "fakes/fault_injecting_file_system.h"
#include "fakes/memory_file_system.h"

#include <gtest/gtest.h>

namespace qvl {
namespace {

using fakes::FaultInjectingFileSystem;
using fakes::MemoryFileSystem;
using Paths = std::vector<std::string>;

// The members are declared in dependency order: fs wraps disk and scanner reads through fs, so
// each one is constructed after what it refers to.
class FolderScannerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Only files are added under lib and lib\deep, yet both show up as folders in the scans.
        // zz is a folder with nothing in it.
        disk.AddFile("C:\\p\\a.dll");
        disk.AddFile("C:\\p\\b.txt");
        disk.AddFile("C:\\p\\b.txt.bak");
        disk.AddFile("C:\\p\\lib\\c.DLL");
        disk.AddFile("C:\\p\\lib\\deep\\d.dll");
        disk.AddFolder("C:\\p\\zz");
    }
    MemoryFileSystem disk;
    FaultInjectingFileSystem fs{disk};
    FolderScanner scanner{fs};
};

TEST_F(FolderScannerTest, ModesPatternsAndDepthFirstOrder) {
    // In FoldersOnly mode the pattern filters nothing, so *.dll still yields every folder. In
    // FoldersAndFiles mode folders are listed even when no file matches, as the *.exe row shows.
    struct Case {
        const char* pattern;
        ScanMode mode;
        bool recurse;
        Paths expected;
    } cases[] = {
        {"*.*",
         ScanMode::FoldersAndFiles,
         true,
         {"C:\\p\\a.dll", "C:\\p\\b.txt", "C:\\p\\b.txt.bak", "C:\\p\\lib", "C:\\p\\lib\\c.DLL",
          "C:\\p\\lib\\deep", "C:\\p\\lib\\deep\\d.dll", "C:\\p\\zz"}},
        {"*.*",
         ScanMode::FoldersAndFiles,
         false,
         {"C:\\p\\a.dll", "C:\\p\\b.txt", "C:\\p\\b.txt.bak", "C:\\p\\lib", "C:\\p\\zz"}},
        // Files only still walks every subfolder.
        {"*.dll",
         ScanMode::FilesOnly,
         true,
         {"C:\\p\\a.dll", "C:\\p\\lib\\c.DLL", "C:\\p\\lib\\deep\\d.dll"}},
        {"*.DLL", ScanMode::FilesOnly, false, {"C:\\p\\a.dll"}},
        // The pattern's text after its first character is searched anywhere in the name.
        {"*.txt", ScanMode::FilesOnly, false, {"C:\\p\\b.txt", "C:\\p\\b.txt.bak"}},
        {"xa.dll", ScanMode::FilesOnly, true, {"C:\\p\\a.dll"}},
        {"*.dll", ScanMode::FoldersOnly, true, {"C:\\p\\lib", "C:\\p\\lib\\deep", "C:\\p\\zz"}},
        {"*.exe", ScanMode::FoldersAndFiles, false, {"C:\\p\\lib", "C:\\p\\zz"}},
    };
    // Each case passes false as the last argument, so it starts from empty results rather than
    // from the previous case's results.
    for (const Case& c : cases) {
        scanner.ScanFolder("C:\\p", c.pattern, c.mode, c.recurse, false);
        EXPECT_EQ(scanner.ScanResults(), c.expected)
            << c.pattern << " mode " << int(c.mode) << " recurse " << c.recurse;
    }
}

TEST_F(FolderScannerTest, AccumulateAppendsAndABlankFolderChangesNothing) {
    // The trailing backslash on the folder does not produce a doubled separator in the listed
    // paths.
    scanner.ScanFolder("C:\\p\\lib\\", "*.*", ScanMode::FilesOnly, false, false);
    scanner.ScanFolder("C:\\p\\lib\\deep", "*.*", ScanMode::FilesOnly, false, true);
    const Paths both{"C:\\p\\lib\\c.DLL", "C:\\p\\lib\\deep\\d.dll"};
    EXPECT_EQ(scanner.ScanResults(), both);

    // A folder that is empty or all blanks returns without touching the results, even though the
    // last argument is false.
    scanner.ScanFolder("", "*.*", ScanMode::FilesOnly, false, false);
    scanner.ScanFolder("   ", "*.*", ScanMode::FilesOnly, false, false);
    EXPECT_EQ(scanner.ScanResults(), both);

    // A folder that does not exist lists nothing, but with false as the last argument the earlier
    // results are still dropped.
    scanner.ScanFolder("C:\\missing", "*.*", ScanMode::FilesOnly, true, false);
    EXPECT_TRUE(scanner.ScanResults().empty());

    scanner.ScanFolder("C:\\p\\lib", "*.*", ScanMode::FilesOnly, false, false);
    scanner.ClearScanResults();
    EXPECT_TRUE(scanner.ScanResults().empty());
}

TEST_F(FolderScannerTest, ListingErrorsAreSkipped) {
    // Only the listing of lib fails. lib itself still appears because it came from its parent's
    // listing. Its contents and deep are missing, and the walk goes on to zz.
    fs.SetFault([](const auto& call) -> std::optional<WinError> {
        if (call.op == "FindFiles" && call.path == "C:\\p\\lib\\*.*") return winerr::kAccessDenied;
        return std::nullopt;
    });
    scanner.ScanFolder("C:\\p", "*.*", ScanMode::FoldersAndFiles, true, false);
    EXPECT_EQ(scanner.ScanResults(), (Paths{"C:\\p\\a.dll", "C:\\p\\b.txt", "C:\\p\\b.txt.bak",
                                            "C:\\p\\lib", "C:\\p\\zz"}));
}

// 60000 + 50000 = 110000 entries are offered. Only the first kMaxScanResults are kept (100000, per
// the test name), so the second folder contributes just 40000 entries.
TEST(FolderScannerCap, KeepsTheFirstHundredThousandEntries) {
    MemoryFileSystem fs;
    constexpr int kFirst = 60000, kSecond = 50000;
    // Every number is at least 100000, so all names have the same width and their sorted order
    // follows the numbers.
    for (int i = 0; i < kFirst; ++i)
        fs.AddFile("C:\\one\\f" + std::to_string(100000 + i));
    for (int i = 0; i < kSecond; ++i)
        fs.AddFile("C:\\two\\g" + std::to_string(100000 + i));
    FolderScanner scanner(fs);

    scanner.ScanFolder("C:\\one", "*.*", ScanMode::FilesOnly, false, false);
    scanner.ScanFolder("C:\\two", "*.*", ScanMode::FilesOnly, false, true);
    const Paths& results = scanner.ScanResults();
    ASSERT_EQ(results.size(), FolderScanner::kMaxScanResults);
    EXPECT_EQ(results.front(), "C:\\one\\f100000");
    // Index kFirst holds the second folder's first file, which shows that all 60000 entries from
    // the first scan survived. The last entry, g139999, is at index 60000 + 39999 = 99999.
    EXPECT_EQ(results[kFirst], "C:\\two\\g100000");
    EXPECT_EQ(results.back(), "C:\\two\\g" + std::to_string(100000 + 39999));
}

} // namespace
} // namespace qvl
