#pragma once
// Writes plain definition lines in the enciphered form that setup.exe reads:
// the marker line, then every line substituted with a permutation from a
// random seed, with the key material at a random place in the head.

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "setup/definition/cipher_constants.h"

namespace qvl {

struct EncipherOptions {
    cipher::TripleId keyTriple = cipher::TripleId::C;
    // Adds decoy key material for every triple the reader ranks below the real one.
    bool decoys = false;
};

struct EncipherResult {
    std::optional<std::vector<std::string>> lines; // the file's lines, marker first
    std::string error;                             // why not, when empty
};

// The result is proven before it is returned: deciphering it gives the plain
// lines back, or the call fails.
EncipherResult EncipherDefinitionLines(const std::vector<std::string>& plainLines,
                                       const EncipherOptions& options, std::mt19937& random);

} // namespace qvl
