#pragma once
// The item reader of the publishers' check. Unlike setup's reader it reads every item section
// even when one before it fails, and it tells apart a list that is full from the other errors,
// so that one run finds one problem per section and a full list is reported once.

#include <cstddef>
#include <set>
#include <string_view>
#include <vector>

#include "setup/definition/item_lists.h"
#include "setup/definition/settings.h"

namespace qvl {

struct ItemProblem {
    Report report;            // what setup shows; its line is where it stops
    std::size_t capacity = 0; // above 0: the list of the section was full at this many entries
};

class CheckingItemReader final : public ItemSectionReader {
  public:
    // Starts a new reading of the file: empty lists, no problems.
    void BeginRun();

    // Pass 1 stops at the first association line past the list's capacity, once per check;
    // later ones are let through so that the pass can go on.
    bool ReadAssociationLine(ItemReadContext& context, std::string_view trimmedLine) override;
    // Reads every section not yet found full; always goes on with the pass.
    bool ReadItemSections(ItemReadContext& context) override;

    // What the sections of this run stopped on, and the notices they showed.
    const std::vector<ItemProblem>& Errors() const { return errors_; }
    const std::vector<Report>& Notices() const { return notices_; }
    // True once, right after ReadAssociationLine stopped the pass on a full list.
    bool TakeAssociationOverflow();

  private:
    ItemLists lists_;
    std::vector<ItemProblem> errors_;
    std::vector<Report> notices_;
    std::set<Block> fullSections_; // reported already; not read again
    bool associationsFull_ = false;
    bool associationOverflowPending_ = false;
};

} // namespace qvl
