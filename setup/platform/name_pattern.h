#pragma once
// * and ? in a file name pattern: * any run of characters, ? one character; compared as
// written (callers fold case first where the system ignores it).

#include <string_view>

namespace qvl {

// Greedy with one backtrack point: linear in practice, never exponential however many
// stars the pattern holds.
bool NamePatternMatches(std::string_view pattern, std::string_view name);

} // namespace qvl
