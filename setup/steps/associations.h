#pragma once
// File type associations become ordinary registry statements under HKEY_CLASSES_ROOT, which
// the registry steps then carry out and record for the uninstaller.

#include "setup/definition/item_lists.h"

namespace qvl {

// Appends the CREATEKEY and SETKEYVALUE statements of every association, in file order. Types
// that would take over programs or libraries (an extension containing EXE, DLL, COM or CHM)
// are skipped. Runs before the folder tokens of the statements are resolved. False when a
// list was too full for an association: it is dropped whole, never left half made.
bool AddAssociationStatements(ItemLists& items);

} // namespace qvl
