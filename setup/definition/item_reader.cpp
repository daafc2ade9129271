#include "setup/definition/item_reader.h"

#include "setup/definition/item_sections.h"

namespace qvl {

bool Refuse(ItemReadContext& context, Report report) {
    context.outcome.fatal = std::move(report);
    return false;
}

// A pass starts with empty lists: the association lines come first, the sections after.
void DefinitionItemReader::BeginPass() {
    if (passOpen_) return;
    lists_.Clear();
    passOpen_ = true;
}

bool DefinitionItemReader::Failed() {
    lists_.Clear();
    passOpen_ = false;
    return false;
}

bool DefinitionItemReader::ReadAssociationLine(ItemReadContext&, std::string_view trimmedLine) {
    BeginPass();
    return ReadAssociationItem(trimmedLine, lists_) || Failed();
}

bool DefinitionItemReader::ReadItemSections(ItemReadContext& context) {
    BeginPass();
    const bool read = ReadInstallItems(context, lists_) && ReadUpgradeFileItems(context, lists_) &&
                      ReadLinkItems(context, lists_) && ReadRegistryItems(context, lists_) &&
                      ReadUninstallFiles(context, lists_, is64BitWindows_) &&
                      ReadUninstallRegistry(context, lists_) && ReadDisclaimer(context, lists_) &&
                      ReadRunPrograms(context, lists_) && ReadUninstallPrograms(context, lists_);
    if (!read) return Failed();
    passOpen_ = false;
    return true;
}

} // namespace qvl
