#pragma once
// Numbers in requirement texts, written by publishers in any locale.

#include <optional>
#include <string_view>

namespace qvl {

// Digits with at most one decimal point ("." or the user's separator), not
// negative; nothing when the text is anything else.
std::optional<double> ParseDecimalNumber(std::string_view text, char decimalSeparator);

} // namespace qvl
