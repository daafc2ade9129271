#pragma once
// The key material hidden in the head of an enciphered definition file:
// D1 <disguised seed> D2 <enciphered password> D3 of one delimiter triple.

#include <optional>
#include <string>
#include <string_view>

#include "setup/definition/cipher_constants.h"
#include "setup/definition/cipher_tables.h"

namespace qvl {

struct KeyMaterial {
    cipher::TripleId triple;
    std::string seedText;     // still disguised
    std::string passwordText; // still enciphered
};

enum class KeySearch {
    Found,
    NoFirstDelimiter, // no triple starts anywhere in the head: a plain mistake, not an attack
    Incomplete,       // a triple starts but none is complete, or its delimiters are out of order
};

struct KeyLookup {
    KeySearch outcome;
    std::optional<KeyMaterial> key;
};

// The triple whose three delimiters all occur wins, C before B before A; the
// first occurrence of each delimiter counts.
KeyLookup FindKeyMaterial(std::string_view head);

// Removes every triple's span from its D1 to the end of its D3, in the order
// A, B, C, so decoys disappear with the real key.
std::string RemoveKeyMaterial(std::string head);

// The text an enciphering tool stores for a seed under a triple.
std::string WriteKeyMaterial(cipher::TripleId triple, std::string_view seedText,
                             std::string_view password, const CipherTables& tables);

} // namespace qvl
