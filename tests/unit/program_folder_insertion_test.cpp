/*
 * Checks that InsertProgramFolder puts the given program folder in place of the `<PROGRAMFOLDER>`
 * token in any case, wherever it appears in every item list and in the open, readme and icon
 * settings. It also checks that system-folder tokens in uninstall file entries become the given
 * system path with a bitness marker appended. Install targets that name the system folder keep
 * their token.
 */
#include "setup/definition/program_folder_insertion.h"

#include <gtest/gtest.h>

namespace qvl {
namespace {

const std::string kPath = "D:\\Apps\\Tool";
const std::string kSystem = "C:\\WINDOWS\\system32";

// The fatal assertion ends only this helper, not the calling test, so the later EXPECTs still run
// and report against the unchanged item.
template <typename List, typename Item> void Add(List& list, Item item) {
    ASSERT_TRUE(list.Append(std::move(item)));
}

TEST(InsertProgramFolder, EveryRecordThatNamesAnInstalledPlace) {
    ItemLists items;
    SetupSettings settings;
    // The mixed-case tokens in the next item show that matching ignores case. The source path has
    // no token and must come through unchanged.
    Add(items.installItems, InstallItem{"C:\\src\\a.exe", "<PROGRAMFOLDER>\\a.exe", 1, 0});
    Add(items.upgradeFiles,
        UpgradeFileItem{"<programfolder>\\old.dat", "<ProgramFolder>\\new.dat"});
    LinkItem link;
    link.target = "<PROGRAMFOLDER>\\a.exe";
    link.iconFile = "<PROGRAMFOLDER>\\a.ico";
    Add(items.links, link);
    // The token sits inside quotes with arguments after it, so only the token is replaced and the
    // quotes and `/q` stay in place.
    Add(items.runPrograms, RunProgramItem{"\"<PROGRAMFOLDER>\\setup2.exe\" /q", true});
    Add(items.uninstallPrograms, std::string("<PROGRAMFOLDER>\\clean.exe"));
    Add(items.deleteValues, DeleteValueItem{"HKLM\\Software\\Tool", "<PROGRAMFOLDER>\\a.exe"});
    SetKeyValueItem value;
    value.valueName = "<PROGRAMFOLDER>";
    // Two tokens in one field show that each occurrence is replaced, not only the first.
    value.data = "<PROGRAMFOLDER>\\a.exe;<PROGRAMFOLDER>\\b.exe";
    value.condition = "<PROGRAMFOLDER>\\c.exe";
    value.usingFile = "<PROGRAMFOLDER>\\d.txt";
    Add(items.setKeyValues, value);
    Add(items.uninstallFileList, std::string("<PROGRAMFOLDER>\\a.exe"));
    Add(items.uninstallRegistry, std::string("DELETEVALUE HKLM <PROGRAMFOLDER>"));
    settings.openProgram = "<PROGRAMFOLDER>\\a.exe";
    settings.openReadme = "<PROGRAMFOLDER>\\readme.txt";
    settings.arpIcon = "<PROGRAMFOLDER>\\a.ico";

    InsertProgramFolder(items, settings, kPath, kSystem);

    // The first item appended to each list is read back at index 1, so these lists are indexed
    // from 1.
    EXPECT_EQ(items.installItems[1].target, kPath + "\\a.exe");
    EXPECT_EQ(items.installItems[1].source, "C:\\src\\a.exe");
    EXPECT_EQ(items.upgradeFiles[1].oldPath, kPath + "\\old.dat");
    EXPECT_EQ(items.upgradeFiles[1].newPath, kPath + "\\new.dat");
    EXPECT_EQ(items.links[1].target, kPath + "\\a.exe");
    EXPECT_EQ(items.links[1].iconFile, kPath + "\\a.ico");
    EXPECT_EQ(items.runPrograms[1].command, "\"" + kPath + "\\setup2.exe\" /q");
    EXPECT_EQ(items.uninstallPrograms[1], kPath + "\\clean.exe");
    EXPECT_EQ(items.deleteValues[1].valueName, kPath + "\\a.exe");
    const SetKeyValueItem& set = items.setKeyValues[1];
    EXPECT_EQ(set.valueName, kPath);
    EXPECT_EQ(set.data, kPath + "\\a.exe;" + kPath + "\\b.exe");
    EXPECT_EQ(set.condition, kPath + "\\c.exe");
    EXPECT_EQ(set.usingFile, kPath + "\\d.txt");
    EXPECT_EQ(items.uninstallFileList[1], kPath + "\\a.exe");
    EXPECT_EQ(items.uninstallRegistry[1], "DELETEVALUE HKLM " + kPath);
    EXPECT_EQ(settings.openProgram, kPath + "\\a.exe");
    EXPECT_EQ(settings.openReadme, kPath + "\\readme.txt");
    EXPECT_EQ(settings.arpIcon, kPath + "\\a.ico");
}

TEST(InsertProgramFolder, SystemFolderTokensOfUninstallEntriesLeaveTheirMarker) {
    ItemLists items;
    SetupSettings settings;
    // The third entry holds the 64-bit token twice. The second entry uses lower case to show that
    // this token is also matched regardless of case.
    for (const char* entry : {"<SYSTEMFOLDER64BIT>\\a.dll", "<systemfolder32bit>\\b.dll",
                              "<SYSTEMFOLDER64BIT>\\c.dll <SYSTEMFOLDER64BIT>\\d.dll"})
        Add(items.uninstallFileList, std::string(entry));
    InstallItem system{"C:\\src\\a.dll", "<SYSTEMFOLDER64BIT>", 1, 0};
    Add(items.installItems, system);

    InsertProgramFolder(items, settings, kPath, kSystem);

    EXPECT_EQ(items.uninstallFileList[1], kSystem + "\\a.dll<64BIT>");
    EXPECT_EQ(items.uninstallFileList[2], kSystem + "\\b.dll<32BIT>");
    // One marker is appended per replaced token, all at the end of the entry. Two 64-bit tokens
    // therefore give "...\\d.dll<64BIT><64BIT>" and not a marker after each path.
    EXPECT_EQ(items.uninstallFileList[3], kSystem + "\\c.dll " + kSystem + "\\d.dll<64BIT><64BIT>");
    // The copy engine reads this token itself.
    EXPECT_EQ(items.installItems[1].target, "<SYSTEMFOLDER64BIT>");
}

} // namespace
} // namespace qvl
