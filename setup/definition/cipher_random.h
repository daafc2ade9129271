#pragma once
// The pseudo-random generator behind the cipher permutation. It is part of the
// file format: setup.exe and qvltool must draw the same numbers from the same
// seed on every compiler and platform, so it is a plain 24-bit linear
// congruential generator in integer arithmetic, seeded from the bits of the
// single-precision seed.

#include <cstdint>

namespace qvl {

class CipherRandom {
  public:
    explicit CipherRandom(float seed);

    // Next number from 0 (included) to 1 (excluded), a multiple of 2^-24.
    double Next();

  private:
    std::uint32_t state_;
};

} // namespace qvl
