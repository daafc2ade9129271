#pragma once
// The readers of the item sections, one per section, called in file-reading order by
// DefinitionItemReader. Each returns false to stop pass 1: with `outcome.fatal` set when the
// error has its own text, otherwise the caller shows the generic definition notice (a value
// it cannot convert, a list over its capacity, an <INSTALL> section without files).

#include <string_view>

#include "setup/definition/item_lists.h"
#include "setup/definition/settings.h"

namespace qvl {

inline constexpr int kMessageWindowsNotSupported = 53;

bool ReadAssociationItem(std::string_view trimmedLine, ItemLists& lists);
bool ReadInstallItems(ItemReadContext& context, ItemLists& lists);
bool ReadUpgradeFileItems(ItemReadContext& context, ItemLists& lists);
bool ReadLinkItems(ItemReadContext& context, ItemLists& lists);
bool ReadRegistryItems(ItemReadContext& context, ItemLists& lists);
bool ReadUninstallFiles(ItemReadContext& context, ItemLists& lists, bool is64BitWindows);
bool ReadUninstallRegistry(ItemReadContext& context, ItemLists& lists);
bool ReadDisclaimer(ItemReadContext& context, ItemLists& lists);
bool ReadRunPrograms(ItemReadContext& context, ItemLists& lists);
bool ReadUninstallPrograms(ItemReadContext& context, ItemLists& lists);

// Sets the fatal report of the pass; returns false so that a reader can `return Refuse(...)`.
bool Refuse(ItemReadContext& context, Report report);

} // namespace qvl
