#include "setup/definition/cipher_random.h"

#include <bit>

namespace qvl {

namespace {

constexpr std::uint32_t kMask = 0xFFFFFF;
// Multiplier = 1 mod 4 and an odd increment give the full period of 2^24, so
// every value of Next() turns up and the table builder always terminates.
constexpr std::uint64_t kMultiplier = 0xC64E6D;
constexpr std::uint64_t kIncrement = 0x3039;
constexpr double kScale = 16777216.0; // 2^24

} // namespace

CipherRandom::CipherRandom(float seed) {
    const auto bits = std::bit_cast<std::uint32_t>(seed);
    // Fold sign and exponent into the 24 bits so that seeds that differ only
    // there do not start alike.
    state_ = (bits ^ (bits >> 24)) & kMask;
}

double CipherRandom::Next() {
    state_ = static_cast<std::uint32_t>((state_ * kMultiplier + kIncrement) & kMask);
    return static_cast<double>(state_) / kScale;
}

} // namespace qvl
