// <REGISTRY> and <UNINSTALLREGISTRY>: the registry statements of the install and those
// handed to the uninstaller.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "setup/definition/conversions.h"
#include "setup/definition/item_line.h"
#include "setup/definition/item_sections.h"

namespace qvl {
namespace {

constexpr const char* kIncompleteSetKeyValueText =
    "Install Error: One of the registry statements does not have a <VALUE> statement or does "
    "not have a <TO> statement. Both of these are required. If you want to set the value data "
    "of a value to nothing, then leave the text after the <TO> statement blank. Installation "
    "will now continue.";

constexpr std::size_t npos = text::npos;

bool Present(std::size_t p) {
    return p != npos;
}
// `later` is present and stands after `p`.
bool After(std::size_t later, std::size_t p) {
    return Present(later) && later > p;
}

// Positions of the SETKEYVALUE keywords, first occurrences anywhere in the line.
struct SetKeyValueMarks {
    // Each position is the first occurrence anywhere in the line, even before SETKEYVALUE: or
    // inside the data.
    explicit SetKeyValueMarks(const ItemLine& line)
        : to(line.Find("<TO>")), value(line.Find("<VALUE>")), type(line.Find("<TYPE>")),
          condition(line.Find("<IF>")), usingFile(line.Find("<USING>")),
          lineNumber(line.Find("<LINENUM>")) {}
    std::size_t to, value, type, condition, usingFile, lineNumber;
};

std::string TypeField(const ItemLine& line, const SetKeyValueMarks& m) {
    // The type runs to a following <IF>, or to the line's end when there is no <IF>. So a <USING>
    // after the type with no <IF> becomes part of the type, and a <TYPE> after <IF> falls back to
    // "STRING".
    if (!Present(m.type)) return "STRING";
    if (!Present(m.condition)) return text::Upper(text::Trim(line.From(m.type + 6)));
    if (m.type < m.condition) return text::Upper(text::Trim(line.Between(m.type + 6, m.condition)));
    return "STRING";
}

std::optional<std::string> ConditionField(const ItemLine& line, const SetKeyValueMarks& m) {
    // nullopt means no condition, unlike an empty <IF>; an <IF> before <TO> is ignored. The
    // condition ends at a <USING> after it, or else at the line's end.
    if (!After(m.condition, m.to)) return std::nullopt;
    const std::size_t end = After(m.usingFile, m.condition) ? m.usingFile : npos;
    return TrimmedText(line.Between(m.condition + 4, end));
}

// False only for a line number that does not fit 16 bits.
bool ReadUsingFile(const ItemLine& line, const SetKeyValueMarks& m, SetKeyValueItem& item) {
    if (!Present(m.usingFile)) return true;
    // 7 and 9 are the lengths of "<USING>" and "<LINENUM>". The number runs to the line's end, and
    // a value outside 16 bits stops the pass with the generic notice.
    if (After(m.lineNumber, m.usingFile)) {
        const std::optional<int16_t> n = Int16(line.From(m.lineNumber + 9));
        if (!n) return false;
        item.usingFile = TrimmedText(line.Between(m.usingFile + 7, m.lineNumber));
        item.lineNumber = *n;
    } else {
        item.usingFile = TrimmedText(line.From(m.usingFile + 7));
        item.lineNumber = 1;
    }
    return true;
}

// An incomplete statement is dropped with a notice and reading goes on.
bool ReadSetKeyValue(ItemReadContext& context, const ItemLine& line, std::size_t k,
                     ItemLists& lists) {
    const SetKeyValueMarks m(line);
    // A <TO> that stands before the keyword does not count. The notice gets this line's number
    // from ReadItemLines; the statement is dropped and reading goes on.
    if (!Present(m.value) || !Present(m.to) || m.to < k) {
        context.outcome.reports.push_back(Report::Notice(kIncompleteSetKeyValueText));
        return true;
    }
    SetKeyValueItem item;
    // 12 is the length of "SETKEYVALUE:". The key runs to <VALUE>, and the value name runs to
    // <TO>.
    item.key = TrimmedText(line.Between(k + 12, m.value));
    item.valueName = TrimmedText(line.Between(m.value + 7, m.to));
    // The data ends at a <TYPE> after <TO>, else at an <IF> after it, else at the line's end.
    // "SETKEYVALUE: K <VALUE> V <TO> 5 <TYPE> DWORD" gives data "5" and type "DWORD".
    const std::size_t dataEnd = After(m.type, m.to)        ? m.type
                                : After(m.condition, m.to) ? m.condition
                                                           : npos;
    item.data = TrimmedText(line.Between(m.to + 4, dataEnd));
    item.type = TypeField(line, m);
    item.condition = ConditionField(line, m);
    if (!ReadUsingFile(line, m, item)) return false;
    // The whole trimmed line is kept as written, with its original letter case.
    item.statement = std::string(line.Text());
    return lists.setKeyValues.Append(std::move(item));
}

bool ReadRegistryLine(ItemReadContext& context, const ItemLine& line, ItemLists& lists) {
    // Each keyword is tested on its own, so one line may add to several lists. SETKEYVALUE: is
    // handled last and decides the result.
    if (const std::size_t k = line.Find("CREATEKEY:"); Present(k)) {
        if (!lists.createKeys.Append(TrimmedText(line.From(k + 10)))) return false;
    }
    if (const std::size_t k = line.Find("DELETEKEY:"); Present(k)) {
        if (!lists.deleteKeys.Append(TrimmedText(line.From(k + 10)))) return false;
    }
    if (const std::size_t k = line.Find("DELETEVALUE:"); Present(k)) {
        // <VALUE> is searched for only after the keyword; a DELETEVALUE: without it adds nothing
        // and raises no error.
        const std::size_t v = line.Find("<VALUE>", k + 12);
        if (Present(v) && !lists.deleteValues.Append({TrimmedText(line.Between(k + 12, v)),
                                                      TrimmedText(line.From(v + 7))})) {
            return false;
        }
    }
    if (const std::size_t k = line.Find("SETKEYVALUE:"); Present(k)) {
        return ReadSetKeyValue(context, line, k, lists);
    }
    return true;
}

} // namespace

bool ReadRegistryItems(ItemReadContext& context, ItemLists& lists) {
    return ReadItemLines(context, Block::Registry, [&](const ItemLine& line) {
        return ReadRegistryLine(context, line, lists);
    });
}

bool ReadUninstallRegistry(ItemReadContext& context, ItemLists& lists) {
    static constexpr std::array<std::string_view, 4> kKeywords = {
        "DELETEKEY:", "SETKEYVALUE:", "DELETEVALUE:", "CREATEKEY:"};
    return ReadItemLines(context, Block::UninstallRegistry, [&](const ItemLine& line) {
        // Each line is stored as written, from the keyword to the line's end, once per keyword
        // found. So a line holding two keywords gives two overlapping entries.
        for (const std::string_view keyword : kKeywords) {
            const std::size_t k = line.Find(keyword);
            // Append fails when the 2500-entry list is full, and that stops the pass with the
            // generic notice.
            if (Present(k) && !lists.uninstallRegistry.Append(std::string(line.From(k)))) {
                return false;
            }
        }
        return true;
    });
}

} // namespace qvl
