// <DISCLAIMER>: the disclaimer text, its type and a disclaimer file per language.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "setup/definition/conversions.h"
#include "setup/definition/item_line.h"
#include "setup/definition/item_sections.h"

namespace qvl {
namespace {

// 0: a word that names no slot.
int DisclaimerSlot(std::string_view word) {
    // Each word must equal the whole upper-cased text before <USE>. In "ENGLISH <USE> f.txt" that
    // text is "ENGLISH " with its blank, so the result is 0 and the line is dropped without error.
    static constexpr std::array<std::pair<std::string_view, int>, 13> kSlots = {{
        {"DEFAULT", kDisclaimerDefaultSlot},
        {"ENGLISH", 1},
        {"FRENCH", 2},
        {"SPANISH", 3},
        {"GERMAN", 4},
        {"ITALIAN", 5},
        {"DUTCH", 6},
        {"PORTUGESE", 7},
        {"JAPANESE", 8},
        {"KOREAN", 9},
        {"CHINESE-TRAD", 10},
        {"CHINESE-SIMP", 11},
        {"RUSSIAN", 12},
    }};
    for (const auto& [name, slot] : kSlots) {
        if (word == name) return slot;
    }
    return 0;
}

} // namespace

bool ReadDisclaimer(ItemReadContext& context, ItemLists& lists) {
    Disclaimer& disclaimer = lists.disclaimer;
    // Reset on every read; the type stays -1 when no DISCLAIMERTYPE line appears.
    disclaimer.disclaimerText.clear();
    context.settings.disclaimerType = -1;
    // Blank lines belong to the text.
    return ReadItemLines(
        context, Block::Disclaimer,
        [&](const ItemLine& line) {
            // <USE> is tested first, so a line holding both tags counts as a file line.
            if (const std::size_t u = line.Find("<USE>"); u != text::npos) {
                const int slot = DisclaimerSlot(std::string_view(line.Upper()).substr(0, u));
                if (slot != 0) {
                    // Slots lie in 1..29, inside the 31-entry array. 5 is the length of "<USE>",
                    // and the file name keeps any blanks after the tag.
                    disclaimer.disclaimerFiles[static_cast<std::size_t>(slot)] =
                        std::string(line.From(u + 5));
                }
                return true;
            }
            if (const std::size_t p = line.Find("DISCLAIMERTYPE:"); p != text::npos) {
                const std::optional<int16_t> type = Int16(line.From(p + 15));
                // 15 is the length of "DISCLAIMERTYPE:". A value that is not a 16-bit number stops
                // the pass with the generic notice.
                if (!type) return false;
                context.settings.disclaimerType = *type;
                return true;
            }
            // Every other line joins the text, blank lines too; a blank line adds just CR LF.
            disclaimer.disclaimerText += line.Text();
            disclaimer.disclaimerText += "\r\n";
            return true;
        },
        true);
}

} // namespace qvl
