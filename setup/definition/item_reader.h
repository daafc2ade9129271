#pragma once
// The item reader of pass 1: fills one ItemLists from the item sections and the
// FILETYPEASSOCIATE lines. On an error the lists are left empty, never half read.

#include <string_view>

#include "setup/definition/item_lists.h"
#include "setup/definition/settings.h"

namespace qvl {

class DefinitionItemReader final : public ItemSectionReader {
  public:
    // `is64BitWindows`: the system runs 64-bit Windows (a 64-bit system folder exists).
    DefinitionItemReader(ItemLists& lists, bool is64BitWindows)
        : lists_(lists), is64BitWindows_(is64BitWindows) {}

    bool ReadAssociationLine(ItemReadContext& context, std::string_view trimmedLine) override;
    bool ReadItemSections(ItemReadContext& context) override;

  private:
    void BeginPass();
    bool Failed();

    ItemLists& lists_;
    const bool is64BitWindows_;
    bool passOpen_ = false; // the association lines of this pass have started the lists
};

} // namespace qvl
