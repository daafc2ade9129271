#pragma once
// The matched set of constants of the enciphered definition file. setup.exe
// and qvltool both read them from here, and only from here: a file written
// with one set can only be read with the same set, so nothing below may change
// once files are in the hands of publishers.

#include <array>
#include <cstddef>
#include <string_view>

namespace qvl::cipher {

// First line of an enciphered definition file, compared case-sensitively.
inline constexpr std::string_view kEncipheredMarker = "&2lal,][fO:PKmKs^Wnnv@@K'ZaM,j";

// Not a secret: the format needs a known text to prove that the permutation
// rebuilt from the stored seed is the right one. Anyone holding setup.exe can
// read it; the cipher only keeps casual editors out of the statements.
inline constexpr std::string_view kPassword = "h4k9w2m7x5c8r3v6n1t";

// The key material is written as D1 <disguised seed> D2 <enciphered password> D3.
// Three triples exist so that a file may carry the real one among decoys.
struct DelimiterTriple {
    std::string_view d1; // 5 characters
    std::string_view d2; // 5 characters
    std::string_view d3; // 6 characters
};

enum class TripleId { A, B, C };

inline constexpr DelimiterTriple kTripleA{"q]K&v", "Z%t}m", "x^B(r!"};
inline constexpr DelimiterTriple kTripleB{"W{j#p", "g|N~c", "T*e)Y["};
inline constexpr DelimiterTriple kTripleC{"h<U`s", "D>o=L", "k@R_f;"};

constexpr const DelimiterTriple& Triple(TripleId id) {
    switch (id) {
    case TripleId::A:
        return kTripleA;
    case TripleId::B:
        return kTripleB;
    case TripleId::C:
        return kTripleC;
    }
    return kTripleA;
}

inline constexpr std::array<TripleId, 3> kAllTriples{TripleId::A, TripleId::B, TripleId::C};

// Stand-ins for "0123456789." in the stored seed. None of them occurs in a
// delimiter, so the seed can never be mistaken for one.
inline constexpr std::string_view kSeedDigits = "0123456789.";
inline constexpr std::string_view kSeedSymbols = "lQ$w+Ai/Sz?";

// The enciphered text carries no tab: a tab is written as this control character.
inline constexpr char kTabStandIn = '\x1d';

// The permutation covers the printable codes 32..127; everything else passes.
inline constexpr int kFirstEnciphered = 32;
inline constexpr int kLastEnciphered = 127;
inline constexpr int kTableSize = 128;

// The key material must lie within this many characters of the file text
// (marker line included) so that both head limits of the reader cover it.
inline constexpr std::size_t kHeadLimit = 2000;
inline constexpr std::size_t kKeyMaterialLimit = 1970;

} // namespace qvl::cipher
