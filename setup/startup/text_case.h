#pragma once
// Case handling for paths and names. Only the ASCII letters change case, the
// same on every system, so that sorting and matching do not depend on the
// user's locale.

#include <string>
#include <string_view>

namespace qvl {

std::string ToLowerAscii(std::string_view text);
// Compares as if both texts were lower-cased: negative, zero or positive.
int CompareIgnoringCase(std::string_view a, std::string_view b);

} // namespace qvl
