/*
 * Ties pass 1 together: a fixed table pairs each item section with its reader, ReadItemLines gives
 * the reports each line raises its number, and DefinitionItemReader fills one ItemLists.
 * Association lines may arrive before the sections: the first call of a pass clears the lists and
 * sets passOpen_, and later calls keep what is there. ReadItemSections closes the pass. Any reader
 * that fails clears the lists and closes the pass.
 */
#include "setup/definition/item_reader.h"

#include "setup/definition/item_sections.h"

#include <array>

namespace qvl {

std::span<const ItemSectionStep> ItemSectionSteps() {
    using Lists = ItemLists;
    // The order here is the reading order. Each lambda captures nothing, so it converts to the
    // plain function pointer the step holds; all but ReadUninstallFiles drop the 64-bit flag.
    static constexpr std::array<ItemSectionStep, 9> kSteps{{
        {Block::Install, [](ItemReadContext& c, Lists& l, bool) { return ReadInstallItems(c, l); }},
        {Block::UpgradeFiles,
         [](ItemReadContext& c, Lists& l, bool) { return ReadUpgradeFileItems(c, l); }},
        {Block::Links, [](ItemReadContext& c, Lists& l, bool) { return ReadLinkItems(c, l); }},
        {Block::Registry,
         [](ItemReadContext& c, Lists& l, bool) { return ReadRegistryItems(c, l); }},
        {Block::UninstallFiles, ReadUninstallFiles},
        {Block::UninstallRegistry,
         [](ItemReadContext& c, Lists& l, bool) { return ReadUninstallRegistry(c, l); }},
        {Block::Disclaimer,
         [](ItemReadContext& c, Lists& l, bool) { return ReadDisclaimer(c, l); }},
        {Block::RunPrograms,
         [](ItemReadContext& c, Lists& l, bool) { return ReadRunPrograms(c, l); }},
        {Block::UninstallRunPrograms,
         [](ItemReadContext& c, Lists& l, bool) { return ReadUninstallPrograms(c, l); }},
    }};
    return kSteps;
}

bool Refuse(ItemReadContext& context, Report report) {
    context.outcome.fatal = std::move(report);
    return false;
}

bool ReadItemLines(ItemReadContext& context, Block block,
                   const std::function<bool(const ItemLine&)>& read, bool withBlankLines) {
    Outcome& outcome = context.outcome;
    const auto readNumbered = [&](const ItemLine& line) {
        const std::size_t before = outcome.reports.size();
        const bool lineRead = read(line);
        for (std::size_t r = before; r < outcome.reports.size(); ++r)
            SetLineIfUnset(outcome.reports[r], line.Number());
        if (lineRead) return true;
        // A reader that returned false without its own report, such as on a full list or a bad
        // number, gets the generic notice. A fatal report set by Refuse is kept and only numbered.
        if (!outcome.fatal) outcome.fatal = Report::Notice(kGenericDefinitionErrorText);
        SetLineIfUnset(*outcome.fatal, line.Number());
        return false;
    };
    return ForEachItemLine(context.lines, context.sections, block, readNumbered, withBlankLines);
}

// A pass starts with empty lists: the association lines come first, the sections after.
void DefinitionItemReader::BeginPass() {
    // Later association lines and the sections of the same pass must not wipe what earlier lines
    // added.
    if (passOpen_) return;
    lists_.Clear();
    passOpen_ = true;
}

// Clearing here keeps the lists from being left half read; returning false lets a caller end with
// "|| Failed()".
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
    for (const ItemSectionStep& step : ItemSectionSteps()) {
        if (!step.read(context, lists_, is64BitWindows_)) return Failed();
    }
    passOpen_ = false;
    return true;
}

} // namespace qvl
