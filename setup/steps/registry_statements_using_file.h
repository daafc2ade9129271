#pragma once
// The data of a SETKEYVALUE statement taken from a text file (<USING> and <LINENUM>).

#include "setup/platform/file_reader.h"

#include <cstddef>
#include <optional>
#include <string>

namespace qvl {

// No registry value holds more than this in a single line of text.
inline constexpr std::size_t kMaxUsingFileLine = 1024 * 1024;

// Line lineNumber of the file, or its last line when the file is shorter, trimmed; the empty
// text for an empty file. Lines end with CR LF, CR or LF. Only the line being read is held,
// so a huge file costs time but not memory. None when the file cannot be opened or read, or
// when the line to take is longer than kMaxUsingFileLine: the statement then keeps its own data.
std::optional<std::string> ReadUsingFileLine(FileReader& files, const std::string& path,
                                             int lineNumber);

} // namespace qvl
