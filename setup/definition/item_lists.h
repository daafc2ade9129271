#pragma once
// The records of the item sections, read in pass 1 of the settings reader, and the lists that
// hold them. Texts are cut from the definition lines as written.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "setup/definition/bounded_list.h"

namespace qvl {

// <INSTALL>
struct InstallItem {
    std::string source; // absolute; may end with "<RECURSIVE>"
    std::string target;
    int16_t errorMode = 1;
    int16_t overwriteMode = 0;
    friend bool operator==(const InstallItem&, const InstallItem&) = default;
};

// <UPGRADEFILES>
struct UpgradeFileItem {
    std::string oldPath;
    std::string newPath;
    friend bool operator==(const UpgradeFileItem&, const UpgradeFileItem&) = default;
};

// <LINKS>
struct LinkItem {
    std::string target;
    std::string location;
    std::string name;
    std::string arguments;
    std::string iconFile;
    std::string iconIndex;
    std::string showCommand = "5"; // "3" maximised, "7" minimised, "5" normal
    friend bool operator==(const LinkItem&, const LinkItem&) = default;
};

// <REGISTRY> DELETEVALUE
struct DeleteValueItem {
    std::string key;
    std::string valueName;
    friend bool operator==(const DeleteValueItem&, const DeleteValueItem&) = default;
};

// <REGISTRY> SETKEYVALUE
struct SetKeyValueItem {
    std::string key;
    std::string valueName;
    std::string data;
    std::string type = "STRING";          // upper-cased
    std::optional<std::string> condition; // the <IF> text
    std::string usingFile;
    int16_t lineNumber = 0; // 0 without <USING>, 1 when <LINENUM> does not follow it
    std::string statement;  // the whole trimmed line
    friend bool operator==(const SetKeyValueItem&, const SetKeyValueItem&) = default;
};

// <RUNPROGRAMS>
struct RunProgramItem {
    std::string command;
    bool wait = true;
    friend bool operator==(const RunProgramItem&, const RunProgramItem&) = default;
};

// FILETYPEASSOCIATE in <MISCELLANEOUS>
struct AssociationItem {
    std::string extension; // always with its "."
    std::string program;
    std::string iconFile;
    friend bool operator==(const AssociationItem&, const AssociationItem&) = default;
};

// <DISCLAIMER>; its DISCLAIMERTYPE lives in SetupSettings::disclaimerType.
inline constexpr int kDisclaimerDefaultSlot = 29;
struct Disclaimer {
    std::string disclaimerText;                  // each line followed by CR LF
    std::array<std::string, 31> disclaimerFiles; // slots 1..12 by language, 29 the default
    friend bool operator==(const Disclaimer&, const Disclaimer&) = default;
};

struct ItemLists {
    BoundedList<InstallItem, 4000> installItems; // item 1: the uninstaller, when there is one
    BoundedList<UpgradeFileItem, 2000> upgradeFiles;
    BoundedList<LinkItem, 500> links;
    BoundedList<std::string, 600> createKeys;
    BoundedList<std::string, 600> deleteKeys;
    BoundedList<DeleteValueItem, 600> deleteValues;
    BoundedList<SetKeyValueItem, 600> setKeyValues;
    BoundedList<std::string, 3500> uninstallFileList; // links are appended later
    BoundedList<std::string, 2500> uninstallRegistry; // registry and ARP entries append later
    BoundedList<RunProgramItem, 100> runPrograms;
    BoundedList<std::string, 100> uninstallPrograms;
    Disclaimer disclaimer;
    BoundedList<AssociationItem, 50> associations;

    void Clear() { *this = ItemLists{}; }
    friend bool operator==(const ItemLists&, const ItemLists&) = default;
};

} // namespace qvl
