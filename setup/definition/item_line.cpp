/*
 * Walks the statement lines of one section in file order, wrapping each as an ItemLine numbered by
 * its index; an empty span reads nothing and returns true.
 */
#include "setup/definition/item_line.h"

namespace qvl {

bool ForEachItemLine(const DefinitionLines& lines, const SectionRanges& sections, Block block,
                     const std::function<bool(const ItemLine&)>& read, bool withBlankLines) {
    const LineSpan span = StatementLines(sections, block);
    for (int i = span.first; i <= span.last; ++i) {
        const ItemLine line(lines[i], i);
        if (line.Blank() && !withBlankLines) continue;
        if (!read(line)) return false;
    }
    return true;
}

} // namespace qvl
