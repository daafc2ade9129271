// FILETYPEASSOCIATE in <MISCELLANEOUS>: the file types the product opens.

#include <string>

#include "setup/definition/item_line.h"
#include "setup/definition/item_sections.h"

namespace qvl {

bool ReadAssociationItem(std::string_view trimmedLine, ItemLists& lists) {
    static constexpr std::string_view kKey = "FILETYPEASSOCIATE:";
    const ItemLine line(trimmedLine);
    const std::size_t p = line.Find(kKey);
    // A line without the keyword or without <WITH> is ignored, not an error.
    if (p == text::npos) return true;
    const std::size_t w = line.Find("<WITH>", p + kKey.size());
    if (w == text::npos) return true; // no program: not an association

    AssociationItem item;
    item.extension = TrimmedText(line.Between(p + kKey.size(), w));
    // The extension is cut as written; a dot anywhere is enough, otherwise one is prefixed, so
    // "txt" becomes ".txt".
    if (item.extension.find('.') == std::string::npos) item.extension = "." + item.extension;
    // 6 is the length of both "<WITH>" and "<ICON>". Without <ICON>, the program doubles as its
    // own icon file.
    const std::size_t i = line.Find("<ICON>", w + 6);
    if (i == text::npos) {
        item.program = TrimmedText(line.From(w + 6));
        item.iconFile = item.program;
    } else {
        item.program = TrimmedText(line.Between(w + 6, i));
        item.iconFile = TrimmedText(line.From(i + 6));
    }
    // Append returns false once the list holds its 50 items.
    return lists.associations.Append(std::move(item));
}

} // namespace qvl
