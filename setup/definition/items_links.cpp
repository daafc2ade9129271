// <LINKS>: the shortcuts to create.

#include <string>
#include <string_view>

#include "setup/definition/item_line.h"
#include "setup/definition/item_sections.h"

namespace qvl {
namespace {

bool IsWebAddress(std::string_view target) {
    // A target shorter than four characters gives a shorter head and never matches.
    const std::string head = text::Upper(target.substr(0, 4));
    return head == "HTTP" || head == "WWW.";
}

// The icon field ends at the next "<" unless that one lies past column 13 and is not
// <WINDOWSTATE>: then the "<" after it ends the field.
std::string IconField(const ItemLine& line, std::size_t i) {
    const std::size_t from = i + 6;
    // For "... <ICON> a.ico <ARGUMENTS> -x <WINDOWSTATE> MAX", the "<" of <ARGUMENTS> lies past 13
    // and is not <WINDOWSTATE>, so the field runs to the next "<" and reads "a.ico <ARGUMENTS>
    // -x".
    std::size_t end = line.Text().find('<', from);
    if (end != text::npos && end + 1 > 13 && line.Upper().compare(end, 13, "<WINDOWSTATE>") != 0) {
        end = line.Text().find('<', end + 1);
    }
    return TrimmedText(end == text::npos ? line.From(from) : line.Between(from, end));
}

// "file,2": the icon file and its index.
void SplitIconIndex(LinkItem& item) {
    // For "app.exe,2" the file becomes "app.exe" and the index "2". The index stops at any "<".
    // Without a comma, the index set earlier stays.
    const std::size_t c = item.iconFile.find(',');
    if (c == std::string::npos) return;
    const std::string_view after = std::string_view(item.iconFile).substr(c + 1);
    item.iconIndex = std::string(after.substr(0, after.find('<')));
    item.iconFile.resize(c);
}

void ReadWindowState(const ItemLine& line, std::size_t w, LinkItem& item) {
    // 13 is the length of "<WINDOWSTATE>". Only three letters are compared, so "MAXIMIZED" gives
    // "3", and an unknown word keeps the default "5".
    const std::string_view state = text::Trim(line.UpToNextAngle(w + 13));
    if (state.empty()) return;
    const std::string word = text::Upper(state.substr(0, 3));
    if (word == "MAX")
        item.showCommand = "3";
    else if (word == "MIN")
        item.showCommand = "7";
    else if (word == "NOR")
        item.showCommand = "5";
}

} // namespace

bool IsLinkLine(const ItemLine& line) {
    const std::size_t l = line.Find("<LOCATION>");
    const std::size_t n = line.Find("<NAME>");
    return l != text::npos && n != text::npos && n >= l;
}

bool ReadLinkItems(ItemReadContext& context, ItemLists& lists) {
    return ReadItemLines(context, Block::Links, [&](const ItemLine& line) {
        // A line without <LOCATION> followed by <NAME> is skipped, not an error.
        if (!IsLinkLine(line)) return true;
        const std::size_t l = line.Find("<LOCATION>");
        const std::size_t n = line.Find("<NAME>");
        const std::size_t a = line.Find("<ARGUMENTS>");
        const std::size_t i = line.Find("<ICON>");
        const std::size_t w = line.Find("<WINDOWSTATE>");

        LinkItem item;
        item.target = TrimmedText(line.Between(0, l));
        // 10 is the length of "<LOCATION>"; IsLinkLine has ensured that <NAME> stands at or after
        // it.
        item.location = TrimmedText(line.Between(l + 10, n));
        // A local target defaults to its own first icon; a web address gets no icon.
        if (!IsWebAddress(item.target)) {
            item.iconFile = item.target;
            item.iconIndex = "0";
        }
        item.name = TrimmedText(line.UpToNextAngle(n + 6));
        if (a != text::npos) item.arguments = TrimmedText(line.UpToNextAngle(a + 11));
        if (i != text::npos) item.iconFile = IconField(line, i);
        // This runs even without <ICON>, so a comma in the target itself splits the default icon
        // file.
        SplitIconIndex(item);
        if (w != text::npos) ReadWindowState(line, w, item);
        // Returns false when the 500-entry list is full.
        return lists.links.Append(std::move(item));
    });
}

} // namespace qvl
