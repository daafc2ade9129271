/*
 * Reads the item sections for the publishers' check, which goes on past a failed section. Each
 * section reads into the shared lists with its own Outcome; its notices are collected, and a
 * failure becomes an ItemProblem carrying the list's capacity when a full list caused it. A
 * section whose list filled up is skipped in later calls of ReadItemSections, and an association
 * overflow is reported once through TakeAssociationOverflow.
 */
#include "setup/definition/checking_item_reader.h"

#include <algorithm>
#include <utility>

#include "setup/definition/item_sections.h"

namespace qvl {
namespace {

// The check reads the file as on a 64-bit Windows, where every system folder exists.
constexpr bool kAs64BitWindows = true;

template <typename... Lists> std::size_t CapacityIfAnyFull(const Lists&... lists) {
    std::size_t capacity = 0;
    ((capacity = capacity == 0 && lists.Full() ? lists.kCapacity : capacity), ...);
    return capacity;
}

// The capacity of the section's list when it is full; 0 when it is not (or has no list).
std::size_t FullCapacity(const ItemLists& l, Block block) {
    switch (block) {
    case Block::Install:
        return CapacityIfAnyFull(l.installItems);
    case Block::UpgradeFiles:
        return CapacityIfAnyFull(l.upgradeFiles);
    case Block::Links:
        return CapacityIfAnyFull(l.links);
    case Block::Registry:
        return CapacityIfAnyFull(l.createKeys, l.deleteKeys, l.deleteValues, l.setKeyValues);
    case Block::UninstallFiles:
        return CapacityIfAnyFull(l.uninstallFileList);
    case Block::UninstallRegistry:
        return CapacityIfAnyFull(l.uninstallRegistry);
    case Block::RunPrograms:
        return CapacityIfAnyFull(l.runPrograms);
    case Block::UninstallRunPrograms:
        return CapacityIfAnyFull(l.uninstallPrograms);
    default:
        return 0;
    }
}

} // namespace

void CheckingItemReader::BeginRun() {
    lists_.Clear();
    errors_.clear();
    notices_.clear();
}

bool CheckingItemReader::ReadAssociationLine(ItemReadContext&, std::string_view trimmedLine) {
    // A line counts as handled when it was read or when the overflow is already flagged; only the
    // first line that does not fit returns false and sets the pending flag.
    if (ReadAssociationItem(trimmedLine, lists_) || associationsFull_) return true;
    associationsFull_ = true;
    associationOverflowPending_ = true;
    return false;
}

bool CheckingItemReader::TakeAssociationOverflow() {
    // Returns the pending flag and clears it, so each overflow is reported once.
    return std::exchange(associationOverflowPending_, false);
}

bool CheckingItemReader::ReadItemSections(ItemReadContext& context) {
    for (const ItemSectionStep& step : ItemSectionSteps()) {
        if (fullSections_.contains(step.block)) continue;
        Outcome section;
        ItemReadContext sectionContext{context.lines, context.sections,       context.settings,
                                       context.run,   context.initCurrentDir, section};
        const bool read = step.read(sectionContext, lists_, kAs64BitWindows);
        notices_.insert(notices_.end(), section.reports.begin(), section.reports.end());
        if (read) continue;
        // A failed section without a fatal report is treated as the generic definition error.
        ItemProblem problem{section.fatal.value_or(Report::Notice(kGenericDefinitionErrorText))};
        // A full list stops a section with the generic notice; any other text is another cause.
        if (problem.report.text == kGenericDefinitionErrorText)
            problem.capacity = FullCapacity(lists_, step.block);
        if (problem.capacity > 0) fullSections_.insert(step.block);
        errors_.push_back(std::move(problem));
    }
    return true;
}

} // namespace qvl
