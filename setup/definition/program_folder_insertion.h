#pragma once
// Putting the installation folder the user confirmed into the item records.

#include "setup/definition/item_lists.h"
#include "setup/definition/settings.h"

#include <string>

namespace qvl {

// Replaces "<PROGRAMFOLDER>" (any case) by programPath in the records that
// name installed places: install targets, both upgrade-file paths, link
// targets and icons, programs to run, the uninstall program, file and registry
// lists, DELETEVALUE value names, SETKEYVALUE value names, data, conditions and
// using-files, and the settings OPENPROGRAM, OPENREADME and ARPICON. In the
// uninstall file list "<SYSTEMFOLDER64BIT>" and "<SYSTEMFOLDER32BIT>" become
// systemFolder too, each leaving the marker "<64BIT>" or "<32BIT>" at the end
// of its entry so that the uninstaller knows which system folder is meant.
// Plain text work: it cannot fail.
void InsertProgramFolder(ItemLists& items, SetupSettings& settings, const std::string& programPath,
                         const std::string& systemFolder);

} // namespace qvl
