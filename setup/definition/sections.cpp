/*
 * Finds the marker lines of the definition file's 18 blocks, then serves statement spans and
 * message-block text from those positions. LocateSections scans every line once and records a
 * start and end line per block. StatementLines and ReadMessageBlock read only from the resulting
 * SectionRanges, so they must come after it. Positions are 1-based line numbers, and 0 means not
 * found.
 */
#include "setup/definition/sections.h"

#include <cstring>

#include "setup/base/text.h"

namespace qvl {
namespace {

// Indexed directly by the Block value, so the rows must stay in the enum's order; the three
// message blocks use a colon word and a /END word instead of tags.
constexpr std::array<BlockMarkers, kBlockCount> kMarkers = {{
    {"<PROGRAMINFO>", "</PROGRAMINFO>"},
    {"<PUBLISHERINFO>", "</PUBLISHERINFO>"},
    {"<GUI>", "</GUI>"},
    {"<MISCELLANEOUS>", "</MISCELLANEOUS>"},
    {"<PREREQUISITES>", "</PREREQUISITES>"},
    {"<DISTRIBUTION>", "</DISTRIBUTION>"},
    {"<INSTALL>", "</INSTALL>"},
    {"<UPGRADEFILES>", "</UPGRADEFILES>"},
    {"<LINKS>", "</LINKS>"},
    {"<REGISTRY>", "</REGISTRY>"},
    {"<UNINSTALLFILES>", "</UNINSTALLFILES>"},
    {"<UNINSTALLREGISTRY>", "</UNINSTALLREGISTRY>"},
    {"<DISCLAIMER>", "</DISCLAIMER>"},
    {"<RUNPROGRAMS>", "</RUNPROGRAMS>"},
    {"<UNINSTALLRUNPROGRAMS>", "</UNINSTALLRUNPROGRAMS>"},
    {"MSGONSTARTUP:", "/ENDMSGONSTARTUP"},
    {"MSGONFOLDERCHANGE:", "/ENDMSGONFOLDERCHANGE"},
    {"MSGONSUCCESSEND:", "/ENDMSGONSUCCESSEND"},
}};

bool IsMessageBlock(Block b) {
    return b == Block::MsgOnStartup || b == Block::MsgOnFolderChange || b == Block::MsgOnSuccessEnd;
}

} // namespace

const BlockMarkers& MarkersOf(Block block) {
    return kMarkers[static_cast<std::size_t>(block)];
}

SectionsResult LocateSections(const DefinitionLines& lines) {
    SectionsResult result;
    for (int i = 1; i <= lines.LineCount(); ++i) {
        const std::string upper = text::Upper(text::Trim(lines[i]));
        for (int b = 0; b < kBlockCount; ++b) {
            const Block block = static_cast<Block>(b);
            // A single-line GUI statement such as "MSGONSTARTUP: Hi" also sets that block's start,
            // which is why a message block needs both markers before its text is read.
            if (text::Contains(upper, kMarkers[b].start)) result.ranges[block].start = int16_t(i);
            if (text::Contains(upper, kMarkers[b].end)) result.ranges[block].end = int16_t(i);
        }
    }
    const SectionRange& info = result.ranges[Block::ProgramInfo];
    const SectionRange& install = result.ranges[Block::Install];
    // A missing line for any of the four markers gives the fatal notice, and the filled ranges are
    // still returned with it.
    if (info.start == 0 || info.end == 0 || install.start == 0 || install.end == 0) {
        result.fatal = Report::Notice(kMissingSectionsText);
    }
    return result;
}

LineSpan StatementLines(const SectionRanges& ranges, Block block) {
    const SectionRange& r = ranges[block];
    if (r.start == 0) {
        if (block == Block::UpgradeFiles && r.end != 0) return {1, r.end - 1};
        return {1, 0};
    }
    if (r.end == 0) return {1, 0};
    return {r.start + 1, r.end - 1};
}

std::optional<std::string> ReadMessageBlock(const DefinitionLines& lines,
                                            const SectionRanges& ranges, Block block) {
    if (!IsMessageBlock(block)) return std::nullopt;
    const int s = ranges[block].start;
    const int e = ranges[block].end;
    // e <= s also covers an end marker on the start line itself.
    if (s == 0 || e == 0 || e <= s) return std::nullopt;
    const char* marker = kMarkers[static_cast<std::size_t>(block)].start;
    const std::size_t markerLength = std::strlen(marker);
    std::string result;
    // Example: "MSGONSTARTUP:Hi", "There", "/ENDMSGONSTARTUP" on lines s to s+2 yields
    // "Hi\r\nThere"; the line break goes after every line but the last one before the end marker.
    for (int i = s; i <= e - 1; ++i) {
        const std::string_view l = text::Trim(lines[i]);
        const std::size_t p = text::Upper(l).find(marker);
        if (p == text::npos) {
            result += l;
            if (i != e - 1) result += "\r\n";
        } else {
            // The position found in the upper-cased copy is applied to the original line, so the
            // message keeps its case; a marker met again later in the block restarts the text from
            // there.
            result = std::string(text::From(l, p + markerLength));
            if (e != s + 1) result += "\r\n";
        }
    }
    return result;
}

} // namespace qvl
