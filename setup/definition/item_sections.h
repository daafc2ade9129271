#pragma once
// The readers of the item sections, one per section, called in file-reading order by
// DefinitionItemReader. Each returns false to stop pass 1: with `outcome.fatal` set when the
// error has its own text, otherwise the caller shows the generic definition notice (a value
// it cannot convert, a list over its capacity, an <INSTALL> section without files).

#include <functional>
#include <span>
#include <string_view>

#include "setup/definition/item_line.h"
#include "setup/definition/item_lists.h"
#include "setup/definition/settings.h"

namespace qvl {

inline constexpr int kMessageWindowsNotSupported = 53;

// A <LINKS> line that names a <LOCATION> and after it a <NAME>; the reader skips any other.
bool IsLinkLine(const ItemLine& line);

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

// The item sections in the order pass 1 reads them, each with its reader.
struct ItemSectionStep {
    Block block;
    bool (*read)(ItemReadContext& context, ItemLists& lists, bool is64BitWindows);
};
std::span<const ItemSectionStep> ItemSectionSteps();

// Sets the fatal report of the pass; returns false so that a reader can `return Refuse(...)`.
bool Refuse(ItemReadContext& context, Report report);

// ForEachItemLine over the section, giving the reports raised while a line is read that
// line's number; a line that stops the pass without a report of its own gets the generic
// definition notice.
bool ReadItemLines(ItemReadContext& context, Block block,
                   const std::function<bool(const ItemLine&)>& read, bool withBlankLines = false);

} // namespace qvl
