#pragma once
// The memory and disk requirements (RAM, HD) against what was measured.

#include <optional>
#include <string>

#include "setup/environment/size_figure.h"

namespace qvl {

enum class CheckResult {
    Passes,
    Fails,
    // The requirement text is not a number followed by a unit, such as
    // "LOTS": the definition file is at fault, not the machine.
    BadRequirement,
};

// A requirement text, upper-cased: a number (with "." or the user's decimal
// separator) and its unit B, K, M or G, optionally followed by "B" ("512MB").
struct SizeRequirement {
    double number = 0;
    char unit = 'M';
};
std::optional<SizeRequirement> ParseSizeRequirement(const std::string& text, char decimalSeparator);

// Total or available memory: a figure Windows could not give passes, and so
// does one in K or B; otherwise the requirement must be at most the figure.
CheckResult CheckMemory(const std::string& requirement, const std::optional<SizeFigure>& figure,
                        char decimalSeparator);

// A drive's free space: as memory, but free space in K or B fails and the
// requirement must be strictly below the figure.
CheckResult CheckDiskSpace(const std::string& requirement,
                           const std::optional<SizeFigure>& freeSpace, char decimalSeparator);

} // namespace qvl
