#pragma once
// Text helpers with the definition file's rules: "trimmed" removes blanks (spaces) only, the
// way the statements were always read. Case changes touch the ASCII letters only, the same on
// every system and in every code page, so that byte positions found in an upper-cased copy are
// valid in the text as written and sorting does not depend on the user's locale.

#include <cstddef>
#include <string>
#include <string_view>

namespace qvl::text {

inline constexpr std::size_t npos = std::string_view::npos;

std::string_view Trim(std::string_view s);           // blanks at both ends
std::string_view TrimBlanksTabs(std::string_view s); // blanks and tabs at both ends
std::string Upper(std::string_view s);
std::string Lower(std::string_view s);
// Compares as if both texts were lower-cased: negative, zero or positive.
int CompareIgnoringCase(std::string_view a, std::string_view b);
bool Contains(std::string_view haystack, std::string_view needle);

// Text from the 0-based offset `from` up to (not including) `to`; empty when to <= from.
std::string_view Between(std::string_view s, std::size_t from, std::size_t to);
std::string_view From(std::string_view s, std::size_t from);

} // namespace qvl::text
