#pragma once
// The character substitution of the enciphered definition file: a permutation
// of the printable codes derived from a seed, plus the tab exchange.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "setup/definition/cipher_constants.h"

namespace qvl {

struct CipherTables {
    std::array<std::uint16_t, cipher::kTableSize> forward{}; // enciphering direction
    std::array<std::uint16_t, cipher::kTableSize> inverse{}; // deciphering direction

    static CipherTables Identity();
};

CipherTables BuildTables(float seed);

// Characters outside the tables (codes above 127 of the ANSI code page) pass
// unchanged in both directions, like control characters.
std::string EncipherText(std::string_view plain, const CipherTables& tables);
std::string DecipherText(std::string_view enciphered, const CipherTables& tables);

} // namespace qvl
