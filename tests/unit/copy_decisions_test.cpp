/*
 * Table tests for the copy engine's pure decision functions. They cover what to do with an
 * existing or missing single, wildcard or versioned file, how a failed copy is handled, how an
 * install item is classified and how a path splits. They also cover which item blocks a fresh
 * install because its target already exists. Each row names its inputs and the expected result,
 * and a failing row prints those inputs. FindItemAlreadyInstalled is the only function here that
 * needs the file system, and it asks a callback for each path it checks.
 */
#include "setup/engine/copy_decisions.h"

#include <gtest/gtest.h>

#include <set>

namespace qvl {
namespace {

// For single files, a missing target is copied in every row. An existing one is backed up,
// replaced and restored in a patch, whatever the overwrite mode; outside a patch only overwrite
// mode 1 replaces it, and 2 keeps it. Single-file rows never pass inInstallFolder.
TEST(CopyDecisions, SingleFileAndWildcardRows) {
    struct Row {
        bool wildcard;
        bool exists;
        bool patch;
        int16_t overwrite;
        bool inInstallFolder;
        FileAction expected;
    };
    const Row rows[] = {
        {false, false, false, 0, true, FileAction::Copy},
        {false, false, true, 0, true, FileAction::Copy},
        {false, false, false, 1, true, FileAction::Copy},
        {false, true, true, 0, true, FileAction::BackUpReplaceRestore},
        {false, true, true, 1, false, FileAction::BackUpReplaceRestore},
        {false, true, false, 1, true, FileAction::BackUpAndReplace},
        {false, true, false, 0, true, FileAction::Keep},
        {false, true, false, 2, true, FileAction::Keep}, // only 1 overwrites
        {true, false, false, 0, true, FileAction::Copy},
        {true, true, false, 0, true, FileAction::StopForRestart},
        {true, true, false, 1, true, FileAction::StopForRestart}, // OVERWRITE does not count
        {true, true, false, 0, false, FileAction::KeepForProtection},
        {true, false, true, 0, true, FileAction::Copy},
        {true, true, true, 0, true, FileAction::BackUpReplaceRestore},
        {true, true, true, 0, false, FileAction::BackUpReplaceRestore},
    };
    for (const Row& row : rows) {
        // DecideWildcardFile gets no overwrite mode. An existing wildcard file outside a patch
        // stops for a restart inside the installation folder and is kept for protection outside
        // it; a patch backs it up wherever it lies.
        FileAction action = row.wildcard
                                ? DecideWildcardFile(row.exists, row.patch, row.inInstallFolder)
                                : DecideSingleFile(row.exists, row.patch, row.overwrite);
        EXPECT_EQ(action, row.expected)
            << "wildcard " << row.wildcard << " exists " << row.exists << " patch " << row.patch
            << " overwrite " << row.overwrite << " in folder " << row.inInstallFolder;
    }
}

TEST(CopyDecisions, VersionedFilesReplaceOnlyAnOlderReadableFile) {
    struct Row {
        bool exists;
        std::optional<std::string> source, target;
        VersionedAction expected;
    };
    const Row rows[] = {
        {false, std::nullopt, std::nullopt, VersionedAction::CopyNew},
        {false, "1.0.0.0", "2.0.0.0", VersionedAction::CopyNew},
        {true, "2.0.0.0", "1.0.0.0", VersionedAction::Replace},
        {true, "1.10.0.0", "1.9.0.0", VersionedAction::Replace},
        {true, "1.0.0.0", "1.0.0.0", VersionedAction::KeepSame},
        {true, "1.0.0.0", "1.0.0.1", VersionedAction::KeepOlder},
        {true, std::nullopt, "1.0.0.0", VersionedAction::KeepUnreadableSource},
        {true, std::nullopt, std::nullopt, VersionedAction::KeepUnreadableSource},
        {true, "1.0.0.0", std::nullopt, VersionedAction::KeepUnreadableTarget},
    };
    for (const Row& row : rows)
        EXPECT_EQ(DecideVersionedFile({row.exists, row.source, row.target}), row.expected)
            << row.source.value_or("-") << " over " << row.target.value_or("-");
}

// In these rows any in-use marker parks the file for a restart unless the scope is 2, where the
// install fails without a log line. With no marker the failure is ignored unless the mode is
// strict and not tolerant; when both are set, tolerant wins.
TEST(CopyDecisions, FailuresFollowTheMarkerTheScopeAndTheErrorMode) {
    struct Row {
        InUseMarker marker;
        bool strict, tolerant;
        int16_t scope;
        FailureAction expected;
    };
    const Row rows[] = {
        {InUseMarker::SingleFile, false, false, 1, FailureAction::ParkForRestart},
        {InUseMarker::SingleFile, true, false, 0, FailureAction::ParkForRestart},
        {InUseMarker::Wildcard, true, false, 1, FailureAction::ParkForRestart},
        {InUseMarker::SystemFile, false, false, 1, FailureAction::ParkForRestart},
        {InUseMarker::SingleFile, false, false, 2, FailureAction::FailInstallWithoutLog},
        {InUseMarker::SystemFile, true, false, 2, FailureAction::FailInstallWithoutLog},
        {InUseMarker::None, false, false, 2, FailureAction::Ignore},
        {InUseMarker::None, false, true, 1, FailureAction::Ignore},
        {InUseMarker::None, true, true, 1, FailureAction::Ignore},
        {InUseMarker::None, true, false, 1, FailureAction::FailInstall},
        {InUseMarker::None, true, false, 2, FailureAction::FailInstall},
    };
    for (const Row& row : rows)
        EXPECT_EQ(DecideFailure({row.marker, row.strict, row.tolerant, row.scope}), row.expected)
            << static_cast<int>(row.marker) << " strict " << row.strict << " tolerant "
            << row.tolerant << " scope " << row.scope;
}

// The fifth row shows that a system folder target, matched without regard to case, wins over both
// the uninstaller slot and the wildcard source. The 64-bit and 32-bit folder tokens also match in
// any case.
TEST(CopyDecisions, ClassifiesItems) {
    struct Row {
        const char* source;
        const char* target;
        bool uninstallerSlot;
        ItemKind expected;
    };
    const Row rows[] = {
        {"C:\\src\\a.exe", "C:\\App\\a.exe", false, ItemKind::SingleFile},
        {"C:\\tmp\\un.exe", "C:\\App\\un.exe", true, ItemKind::Uninstaller},
        {"C:\\src\\*.txt", "C:\\App\\*.txt", false, ItemKind::Wildcard},
        {"C:\\src\\*.*<RECURSIVE>", "C:\\App", false, ItemKind::Wildcard},
        {"C:\\src\\*.dll", "c:\\windows\\system32\\x.dll", true, ItemKind::SystemFile},
        {"C:\\src\\x.dll", "<SYSTEMFOLDER64BIT>\\x.dll", false, ItemKind::SystemFile},
        {"C:\\src\\x.dll", "<systemfolder32bit>\\x.dll", false, ItemKind::SystemFile},
        {"C:\\src\\x.dll", "<FOLDERNOTFOUND>\\x.dll", false, ItemKind::FolderNotFound},
        // "*." in a folder name does not make a wildcard.
        {"C:\\s*.d\\a.exe", "C:\\App\\a.exe", false, ItemKind::SingleFile},
    };
    for (const Row& row : rows) {
        // Error mode 1 and overwrite mode 0 are the same in every row, so only the source, the
        // target and the slot vary.
        InstallItem item{row.source, row.target, 1, 0};
        EXPECT_EQ(ClassifyInstallItem({item, row.uninstallerSlot, "C:\\WINDOWS\\system32"}),
                  row.expected)
            << row.source << " -> " << row.target;
    }
}

// With no backslash, both folder and name are the whole string. A trailing backslash leaves an
// empty name.
TEST(CopyDecisions, SplitsAtTheLastBackslash) {
    EXPECT_EQ(SplitAtLastBackslash("C:\\App\\sub\\a.exe").folder, "C:\\App\\sub");
    EXPECT_EQ(SplitAtLastBackslash("C:\\App\\sub\\a.exe").name, "a.exe");
    EXPECT_EQ(SplitAtLastBackslash("a.exe").folder, "a.exe");
    EXPECT_EQ(SplitAtLastBackslash("a.exe").name, "a.exe");
    EXPECT_EQ(SplitAtLastBackslash("C:\\App\\").name, "");
}

// Returns the 1-based position of the first item whose target exists. It skips, without asking the
// callback, the uninstaller slot, system files, wildcards and targets outside the installation
// folder; overwrite mode 1 does not exempt an item.
TEST(CopyDecisions, ExistingFileCheckFindsOnlyPlainTargetsInTheInstallationFolder) {
    const std::vector<InstallItem> items = {
        {"C:\\tmp\\un.exe", "C:\\App\\un.exe", 1, 0},             // uninstaller slot
        {"C:\\src\\s.dll", "C:\\WINDOWS\\SYSTEM32\\s.dll", 1, 0}, // system file
        {"C:\\src\\*.txt", "C:\\App\\*.txt", 1, 0},               // wildcard
        {"C:\\src\\o.ini", "D:\\Other\\o.ini", 1, 0},             // outside
        {"C:\\src\\a.exe", "c:\\app\\a.exe", 1, 1},               // OVERWRITE 1 is not exempt
        {"C:\\src\\b.exe", "C:\\App\\b.exe", 1, 0},
    };
    // The fields are whether item 1 is the uninstaller slot, the system folder and the
    // installation folder. Folder matching ignores case, as c:\app shows.
    ExistingFileCheck check{true, "C:\\Windows\\System32", "C:\\App"};
    std::set<std::string> present;
    std::vector<std::string> asked;
    auto exists = [&](const std::string& path) {
        asked.push_back(path);
        return present.count(path) != 0;
    };

    for (const InstallItem& item : items)
        present.insert(item.target);
    // Every target is present, yet only item 5 is asked about and returned. The four items before
    // it are skipped, and the search stops at the first hit.
    EXPECT_EQ(FindItemAlreadyInstalled(items, check, exists), 5);
    EXPECT_EQ(asked, std::vector<std::string>{"c:\\app\\a.exe"});

    present.erase("c:\\app\\a.exe");
    asked.clear();
    // Item 5 is asked about and is missing, so the search goes on to item 6.
    EXPECT_EQ(FindItemAlreadyInstalled(items, check, exists), 6);

    present.erase("C:\\App\\b.exe");
    // With no checked target present, nothing is returned.
    EXPECT_EQ(FindItemAlreadyInstalled(items, check, exists), std::nullopt);

    // Without uninstall support item 1 is an ordinary item.
    present.insert("C:\\App\\un.exe");
    check.hasUninstallerSlot = false;
    // Item 1 is now an ordinary target inside the installation folder and is found first.
    EXPECT_EQ(FindItemAlreadyInstalled(items, check, exists), 1);
}

} // namespace
} // namespace qvl
