/*
 * Finds, strips and writes the key material in the head of an enciphered file; each piece is
 * framed by the three delimiters of one triple. FindKeyMaterial returns the seed, still disguised,
 * and the password, still enciphered, for the seed and table code to decode. RemoveKeyMaterial
 * cuts every triple's span so that the deciphered head keeps only statements. WriteKeyMaterial
 * builds the same framing from a seed text and a password. Only the first occurrence of each
 * delimiter counts.
 */
#include "setup/definition/cipher_key_material.h"

#include "setup/definition/cipher_seed.h"

namespace qvl {

namespace {

constexpr auto npos = std::string_view::npos;

// Only whether each delimiter occurs is tested here, not their order; the caller checks the order
// afterwards.
bool HasAllDelimiters(std::string_view head, const cipher::DelimiterTriple& triple) {
    return head.find(triple.d1) != npos && head.find(triple.d2) != npos &&
           head.find(triple.d3) != npos;
}

} // namespace

KeyLookup FindKeyMaterial(std::string_view head) {
    // This first loop tells a head where no triple even begins apart from one where a triple
    // begins but is not complete.
    bool anyStarts = false;
    for (cipher::TripleId id : cipher::kAllTriples)
        anyStarts = anyStarts || head.find(cipher::Triple(id).d1) != npos;
    if (!anyStarts) return {KeySearch::NoFirstDelimiter, std::nullopt};

    // Walks the triples backwards, C to A, and stops at the first complete one. If that triple's
    // delimiters are out of order, the result is Incomplete and no earlier triple is tried.
    for (auto it = cipher::kAllTriples.rbegin(); it != cipher::kAllTriples.rend(); ++it) {
        const cipher::DelimiterTriple& triple = cipher::Triple(*it);
        if (!HasAllDelimiters(head, triple)) continue;
        const std::size_t a = head.find(triple.d1);
        const std::size_t b = head.find(triple.d2);
        const std::size_t c = head.find(triple.d3);
        // Delimiters out of order leave no seed or password between them.
        if (b < a + triple.d1.size() || c < b + triple.d2.size())
            return {KeySearch::Incomplete, std::nullopt};
        // Example: a D1 of 5 characters found at 10 and a D2 found at 20 give a seed of the 5
        // characters at 15..19.
        const std::size_t seedFrom = a + triple.d1.size();
        const std::size_t passwordFrom = b + triple.d2.size();
        return {KeySearch::Found,
                KeyMaterial{*it, std::string(head.substr(seedFrom, b - seedFrom)),
                            std::string(head.substr(passwordFrom, c - passwordFrom))}};
    }
    return {KeySearch::Incomplete, std::nullopt};
}

std::string RemoveKeyMaterial(std::string head) {
    // The triples are cut in turn from the same string, so each later search runs on the text left
    // by the earlier cuts.
    for (cipher::TripleId id : cipher::kAllTriples) {
        const cipher::DelimiterTriple& triple = cipher::Triple(id);
        const std::size_t a = head.find(triple.d1);
        const std::size_t c = head.find(triple.d3);
        // A D3 before its D1 closes nothing; cutting there would duplicate text.
        if (a == std::string::npos || c == std::string::npos || c < a + triple.d1.size()) continue;
        // Erases from D1 through the last character of D3, taking the seed and the password with
        // it.
        head.erase(a, c + triple.d3.size() - a);
    }
    return head;
}

std::string WriteKeyMaterial(cipher::TripleId triple, std::string_view seedText,
                             std::string_view password, const CipherTables& tables) {
    const cipher::DelimiterTriple& delimiters = cipher::Triple(triple);
    std::string out(delimiters.d1);
    out += DisguiseSeed(seedText);
    out += delimiters.d2;
    out += EncipherText(password, tables);
    out += delimiters.d3;
    return out;
}

} // namespace qvl
