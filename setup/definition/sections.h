#pragma once
// The sections and message blocks of the definition file.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "setup/base/report.h"
#include "setup/definition/definition_lines.h"

namespace qvl {

// The 18 blocks in the order their markers are tested.
enum class Block : int {
    ProgramInfo,
    PublisherInfo,
    Gui,
    Miscellaneous,
    Prerequisites,
    Distribution,
    Install,
    UpgradeFiles,
    Links,
    Registry,
    UninstallFiles,
    UninstallRegistry,
    Disclaimer,
    RunPrograms,
    UninstallRunPrograms,
    MsgOnStartup,
    MsgOnFolderChange,
    MsgOnSuccessEnd,
};
inline constexpr int kBlockCount = 18;

struct BlockMarkers {
    const char* start;
    const char* end;
};
const BlockMarkers& MarkersOf(Block block);

// Start and end line of a block, 0 when its marker was not found.
struct SectionRange {
    int16_t start = 0;
    int16_t end = 0;
    friend bool operator==(const SectionRange&, const SectionRange&) = default;
};

class SectionRanges {
  public:
    SectionRange& operator[](Block b) { return ranges_[static_cast<std::size_t>(b)]; }
    const SectionRange& operator[](Block b) const { return ranges_[static_cast<std::size_t>(b)]; }

  private:
    std::array<SectionRange, kBlockCount> ranges_{};
};

struct SectionsResult {
    SectionRanges ranges;
    // The missing-sections notice when <PROGRAMINFO> or <INSTALL> lacks a marker line (an
    // empty file included).
    std::optional<Report> fatal;
};

// Every line trimmed and upper-cased is tested for all 36 markers anywhere in it; the last line
// that contains a marker wins.
SectionsResult LocateSections(const DefinitionLines& lines);

// The statement lines of a section for the settings and item readers: start + 1 to end - 1.
// A section whose start is 0 has none, except the upgrade-files section, which is read from
// line 1 when only its end marker is present. `first > last` means no lines.
struct LineSpan {
    int first = 1;
    int last = 0;
    bool empty() const { return first > last; }
};
LineSpan StatementLines(const SectionRanges& ranges, Block block);

// The text of a message block (MsgOnStartup, MsgOnFolderChange, MsgOnSuccessEnd). No value
// when a marker is missing or the block holds no line (end marker on the start line or
// before it): the single-line statement then stays.
std::optional<std::string> ReadMessageBlock(const DefinitionLines& lines,
                                            const SectionRanges& ranges, Block block);

} // namespace qvl
