/*
 * Puts the confirmed program path in place of <PROGRAMFOLDER> across every item list and three
 * settings, walking each list with ForEach and one shared replacing lambda. Uninstall-file entries
 * get a second step that also replaces the system-folder tokens and tags the entry with the
 * bitness it meant.
 */
#include "setup/definition/program_folder_insertion.h"

#include "setup/definition/token_replace.h"

namespace qvl {

namespace {

constexpr std::string_view kProgramFolder = "<PROGRAMFOLDER>";

// The lists are 1-based: indexes run from 1 to Count(), so an empty list visits nothing.
template <typename List, typename Visit> void ForEach(List& list, Visit visit) {
    for (int i = 1; i <= list.Count(); ++i)
        visit(list[i]);
}

void MarkSystemFolders(std::string& entry, const std::string& systemFolder) {
    // Both tokens are replaced before any marker is added, and the counts decide how many markers
    // follow: an entry with one of each ends in "<64BIT><32BIT>".
    const int wide = ReplaceToken(entry, "<SYSTEMFOLDER64BIT>", systemFolder);
    const int narrow = ReplaceToken(entry, "<SYSTEMFOLDER32BIT>", systemFolder);
    for (int i = 0; i < wide; ++i)
        entry += "<64BIT>";
    for (int i = 0; i < narrow; ++i)
        entry += "<32BIT>";
}

} // namespace

void InsertProgramFolder(ItemLists& items, SetupSettings& settings, const std::string& programPath,
                         const std::string& systemFolder) {
    auto insert = [&programPath](std::string& text) {
        ReplaceToken(text, kProgramFolder, programPath);
    };

    ForEach(items.installItems, [&](InstallItem& item) { insert(item.target); });
    ForEach(items.upgradeFiles, [&](UpgradeFileItem& item) {
        insert(item.oldPath);
        insert(item.newPath);
    });
    ForEach(items.links, [&](LinkItem& link) {
        insert(link.target);
        insert(link.iconFile);
    });
    ForEach(items.runPrograms, [&](RunProgramItem& program) { insert(program.command); });
    // These lists hold plain strings, so the replacing lambda is passed as it is.
    ForEach(items.uninstallPrograms, insert);
    ForEach(items.deleteValues, [&](DeleteValueItem& item) { insert(item.valueName); });
    ForEach(items.setKeyValues, [&](SetKeyValueItem& item) {
        insert(item.valueName);
        insert(item.data);
        if (item.condition) insert(*item.condition);
        insert(item.usingFile);
    });
    ForEach(items.uninstallFileList, [&](std::string& entry) {
        // <PROGRAMFOLDER> is replaced first, so the system-folder text put in afterwards is never
        // searched for it.
        insert(entry);
        MarkSystemFolders(entry, systemFolder);
    });
    ForEach(items.uninstallRegistry, insert);

    insert(settings.openProgram);
    insert(settings.openReadme);
    insert(settings.arpIcon);
}

} // namespace qvl
