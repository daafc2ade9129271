#include "setup/definition/encipher.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "setup/definition/cipher_key_material.h"
#include "setup/definition/cipher_line_breaks.h"
#include "setup/definition/cipher_seed.h"
#include "setup/definition/cipher_tables.h"
#include "setup/definition/decipher.h"

namespace qvl {

namespace {

// A fresh seed and fresh places for the key material are tried when the
// proof fails, e.g. when a delimiter happens to turn up in the enciphered text.
constexpr int kAttempts = 32;
// Keeps the key material clear of the head limits by a few characters.
constexpr std::size_t kKeyMargin = 16;

std::uint32_t Below(std::mt19937& random, std::uint32_t bound) {
    return static_cast<std::uint32_t>(random() % bound);
}

std::string RandomSeedText(std::mt19937& random) {
    return std::to_string(1 + Below(random, 9999999)) + "." + std::to_string(Below(random, 1000));
}

CipherTables TablesFor(std::string_view seedText) {
    // Written by RandomSeedText, the seed always fits a single.
    return BuildTables(SeedFromText(DisguiseSeed(seedText)).value_or(0.0F));
}

std::string RandomPassword(std::mt19937& random) {
    constexpr std::string_view alphabet = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string text;
    for (std::size_t i = 0; i < cipher::kPassword.size(); ++i)
        text += alphabet[Below(random, alphabet.size())];
    return text;
}

// Line number (1-based) of the first line the enciphered form cannot carry:
// the tab's stand-in would come back as a tab, a carriage return as a break.
std::optional<std::size_t> FirstUncarriableLine(const std::vector<std::string>& lines) {
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].find_first_of(std::string{cipher::kTabStandIn, '\r'}) != std::string::npos)
            return i + 1;
    return std::nullopt;
}

struct Piece {
    std::size_t offset;
    std::string text;
};

std::vector<Piece> KeyPieces(const EncipherOptions& options, std::string_view seedText,
                             const CipherTables& tables, std::mt19937& random) {
    std::vector<Piece> pieces;
    pieces.push_back({0, WriteKeyMaterial(options.keyTriple, seedText, cipher::kPassword, tables)});
    if (options.decoys) {
        for (cipher::TripleId id : cipher::kAllTriples) {
            if (id >= options.keyTriple) break;
            const std::string decoySeed = RandomSeedText(random);
            pieces.push_back(
                {0, WriteKeyMaterial(id, decoySeed, RandomPassword(random), TablesFor(decoySeed))});
        }
    }
    std::shuffle(pieces.begin(), pieces.end(), random);
    return pieces;
}

// Inserts the pieces at random places of the head text, all of them within
// the first characters of the file that both head limits of the reader cover.
std::string PlaceKeyMaterial(std::string head, std::vector<Piece> pieces, std::mt19937& random) {
    std::size_t total = cipher::kEncipheredMarker.size() + cipher::kLineBreak.size() + kKeyMargin;
    for (const Piece& piece : pieces)
        total += piece.text.size();
    const std::size_t room =
        cipher::kKeyMaterialLimit > total ? cipher::kKeyMaterialLimit - total : 0;
    const std::size_t lastOffset = std::min(head.size(), room);

    for (Piece& piece : pieces) {
        piece.offset = Below(random, static_cast<std::uint32_t>(lastOffset + 1));
        // Never between the carriage return and line feed of one break.
        if (piece.offset > 0 && piece.offset < head.size() && head[piece.offset - 1] == '\r')
            --piece.offset;
    }
    std::ranges::sort(pieces, std::ranges::greater{}, &Piece::offset);
    for (const Piece& piece : pieces)
        head.insert(piece.offset, piece.text);
    return head;
}

std::vector<std::string> EncipherOnce(const std::vector<std::string>& plainLines,
                                      const EncipherOptions& options, std::mt19937& random) {
    const std::string seedText = RandomSeedText(random);
    const CipherTables tables = TablesFor(seedText);

    // Only the lines that reach the key material's limit are joined to take it;
    // the rest of the file is enciphered line by line.
    std::vector<std::string> head;
    std::size_t headLength = 0;
    std::size_t next = 0;
    while (next < plainLines.size() && headLength < cipher::kKeyMaterialLimit) {
        head.push_back(EncipherText(plainLines[next++], tables));
        headLength += head.back().size() + cipher::kLineBreak.size();
    }

    std::string text(cipher::kEncipheredMarker);
    text += cipher::kLineBreak;
    text += PlaceKeyMaterial(cipher::JoinCrLf(head), KeyPieces(options, seedText, tables, random),
                             random);
    std::vector<std::string> lines = cipher::SplitCrLf(text);
    lines.reserve(lines.size() + plainLines.size() - next);
    for (; next < plainLines.size(); ++next)
        lines.push_back(EncipherText(plainLines[next], tables));
    return lines;
}

} // namespace

EncipherResult EncipherDefinitionLines(const std::vector<std::string>& plainLines,
                                       const EncipherOptions& options, std::mt19937& random) {
    if (const auto line = FirstUncarriableLine(plainLines))
        return {std::nullopt,
                "line " + std::to_string(*line) +
                    " holds a control character that the enciphered form cannot carry"};

    // No lines and one empty line are the same file once enciphered.
    const std::vector<std::string> oneEmptyLine{std::string()};
    const std::vector<std::string>& expected = plainLines.empty() ? oneEmptyLine : plainLines;

    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        std::vector<std::string> lines = EncipherOnce(expected, options, random);
        if (DecipherDefinitionFile(lines).plainLines == expected) return {std::move(lines), {}};
    }
    return {std::nullopt, "the key material could not be placed so that the file reads back"};
}

} // namespace qvl
