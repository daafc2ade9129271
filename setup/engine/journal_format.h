#pragma once
// The journal as text, one entry per line, so that a later run can read back
// what a run that was ended had changed. Fields are separated by tabs; tabs,
// line ends and backslashes inside a field are escaped, registry bytes are hex.

#include "setup/engine/undo_journal.h"

#include <optional>
#include <string>
#include <string_view>

namespace qvl {

// The first line of every journal file.
inline constexpr std::string_view kJournalFileHeader = "QVL undo journal 1";

// The line of one entry, with its CR LF.
std::string FormatJournalEntry(const undo::Entry& entry);

// The entry of one line (without its line end); nothing for a line that is
// not an entry (cut short by the end of the run, or damaged).
std::optional<undo::Entry> ParseJournalEntry(std::string_view line);

} // namespace qvl
