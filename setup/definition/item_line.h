#pragma once
// One line of an item section as the item readers see it: keywords are found in the
// upper-cased copy, fields are cut from the trimmed line as written (same byte positions).

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "setup/base/text.h"
#include "setup/definition/definition_lines.h"
#include "setup/definition/sections.h"

namespace qvl {

class ItemLine {
  public:
    // `number`: the line's number in the definition file, 0 when it comes from elsewhere.
    explicit ItemLine(std::string_view raw, int number = 0)
        : text_(text::Trim(raw)), upper_(text::Upper(text_)), number_(number) {}

    std::string_view Text() const { return text_; }
    int Number() const { return number_; }
    const std::string& Upper() const { return upper_; }
    bool Blank() const { return text_.empty(); }

    // 0-based position of the keyword at or after `from`; npos when absent.
    std::size_t Find(std::string_view keyword, std::size_t from = 0) const {
        return upper_.find(keyword, from);
    }
    bool Has(std::string_view keyword) const { return Find(keyword) != text::npos; }

    std::string_view Between(std::size_t from, std::size_t to) const {
        return text::Between(text_, from, to);
    }
    std::string_view From(std::size_t from) const { return text::From(text_, from); }
    // From `from` up to the next "<" at or after it, or to the end.
    std::string_view UpToNextAngle(std::size_t from) const {
        const std::size_t end = text_.find('<', from);
        return end == text::npos ? From(from) : Between(from, end);
    }

  private:
    std::string_view text_;
    std::string upper_;
    int number_;
};

// Blanks at both ends removed, as an owned text.
inline std::string TrimmedText(std::string_view s) {
    return std::string(text::Trim(s));
}

// Calls `read` for each statement line of the section in file order, blank lines skipped
// unless `withBlankLines`; stops at the first false.
bool ForEachItemLine(const DefinitionLines& lines, const SectionRanges& sections, Block block,
                     const std::function<bool(const ItemLine&)>& read, bool withBlankLines = false);

} // namespace qvl
