#pragma once
// The seed of the cipher permutation as stored in the key material: a decimal
// number whose digits and point are written with stand-in symbols.

#include <optional>
#include <string>
#include <string_view>

namespace qvl {

std::string DisguiseSeed(std::string_view seedText);
std::string RevealSeed(std::string_view disguised);

// The seed a disguised text stands for, as a single-precision value. Empty when
// the number does not fit a single, which no enciphering tool writes.
std::optional<float> SeedFromText(std::string_view disguised);

} // namespace qvl
