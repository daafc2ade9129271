#pragma once
// Replacing a folder token wherever it stands in a line, whatever its case.

#include <functional>
#include <string>
#include <string_view>

namespace qvl {

// What a token becomes; `rest` is the text that follows the token in the line.
using TokenReplacement = std::function<std::string(std::string_view rest)>;

// Replaces every occurrence of upperToken (given in capitals) in line, matching
// the line's ASCII letters case-insensitively. The search goes on after each
// inserted text, so a replacement that happens to hold the token cannot make it
// loop. Returns the number of replacements.
int ReplaceToken(std::string& line, std::string_view upperToken, const TokenReplacement& with);
int ReplaceToken(std::string& line, std::string_view upperToken, std::string_view with);

} // namespace qvl
