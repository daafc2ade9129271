/*
 * Swaps the stored seed between its digit form and its symbol form by position in two matching
 * alphabets, then reads the revealed digits as a float.
 */
#include "setup/definition/cipher_seed.h"

#include <cmath>
#include <limits>

#include "setup/definition/cipher_constants.h"
#include "setup/definition/conversions.h"

namespace qvl {

namespace {

// A character not found in `from` passes unchanged; a found one becomes the character at the same
// index in `to`.
std::string MapCharacters(std::string_view text, std::string_view from, std::string_view to) {
    std::string out(text);
    for (char& ch : out) {
        const auto at = from.find(ch);
        if (at != std::string_view::npos) ch = to[at];
    }
    return out;
}

} // namespace

std::string DisguiseSeed(std::string_view seedText) {
    return MapCharacters(seedText, cipher::kSeedDigits, cipher::kSeedSymbols);
}

std::string RevealSeed(std::string_view disguised) {
    return MapCharacters(disguised, cipher::kSeedSymbols, cipher::kSeedDigits);
}

std::optional<float> SeedFromText(std::string_view disguised) {
    // Read like every number of the definition file.
    const std::optional<double> value = Number(RevealSeed(disguised));
    // The comparison is negated so that a NaN also fails it, along with any magnitude beyond the
    // largest float.
    if (!value || !(std::fabs(*value) <= std::numeric_limits<float>::max())) return std::nullopt;
    return static_cast<float>(*value);
}

} // namespace qvl
