#pragma once
// Comparing component versions written as "3.5", "6.0" or "10".

#include <string_view>

namespace qvl {

// Part by part as numbers ("3.10" is above "3.9"); a missing part counts as 0
// and a part's non-digits end it. Negative, zero or positive.
int CompareVersionText(std::string_view a, std::string_view b);

} // namespace qvl
