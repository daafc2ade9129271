#include "setup/definition/cipher_seed.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "setup/definition/cipher_constants.h"

namespace qvl {

namespace {

std::string MapCharacters(std::string_view text, std::string_view from, std::string_view to) {
    std::string out(text);
    for (char& ch : out) {
        const auto at = from.find(ch);
        if (at != std::string_view::npos)
            ch = to[at];
    }
    return out;
}

bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

// Lenient leading-number read, as definition values are read: blanks, tabs and
// line feeds are skipped anywhere, then sign, digits, point and exponent, up to
// the first other character; no digits give 0.
double ReadLeadingNumber(std::string_view text) {
    std::string compact;
    for (char ch : text)
        if (ch != ' ' && ch != '\t' && ch != '\n')
            compact += ch;

    std::size_t at = 0;
    bool negative = false;
    if (at < compact.size() && (compact[at] == '+' || compact[at] == '-'))
        negative = compact[at++] == '-';

    std::string number;
    bool point = false;
    for (; at < compact.size(); ++at) {
        const char ch = compact[at];
        if (IsDigit(ch))
            number += ch;
        else if (ch == '.' && !point)
            point = true, number += ch;
        else
            break;
    }
    if (number.find_first_of("0123456789") == std::string::npos)
        return 0.0;

    // An exponent counts only when digits follow it.
    if (at < compact.size() && (compact[at] == 'e' || compact[at] == 'E')) {
        std::size_t next = at + 1;
        std::string exponent = "e";
        if (next < compact.size() && (compact[next] == '+' || compact[next] == '-'))
            exponent += compact[next++];
        const std::size_t digitsFrom = next;
        while (next < compact.size() && IsDigit(compact[next]))
            exponent += compact[next++];
        if (next > digitsFrom)
            number += exponent;
    }

    // The program never changes the C locale, so the point is the decimal point.
    // Overflow gives infinity, which the caller rejects; underflow gives 0.
    const double value = std::strtod(number.c_str(), nullptr);
    return negative ? -value : value;
}

} // namespace

std::string DisguiseSeed(std::string_view seedText) {
    return MapCharacters(seedText, cipher::kSeedDigits, cipher::kSeedSymbols);
}

std::string RevealSeed(std::string_view disguised) {
    return MapCharacters(disguised, cipher::kSeedSymbols, cipher::kSeedDigits);
}

std::optional<float> SeedFromText(std::string_view disguised) {
    const double value = ReadLeadingNumber(RevealSeed(disguised));
    if (!(std::fabs(value) <= std::numeric_limits<float>::max()))
        return std::nullopt;
    return static_cast<float>(value);
}

} // namespace qvl
