/*
 * Implements the lenient and the strict number readers behind the settings conversions. Number
 * drops blanks, tabs and line feeds everywhere and reads whatever number starts the text.
 * StrictNumber trims only the ends and requires the number to use up the whole text. Both share
 * ParseLeadingNumber, and the 16-bit and boolean conversions build on them, rounding halves to
 * even.
 */
#include "setup/definition/conversions.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "setup/base/text.h"

namespace qvl {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Gives -1 for a character that is no digit, and for a digit not valid in the radix, such as '9'
// with radix 8.
int DigitValue(char c, int radix) {
    int d = -1;
    if (c >= '0' && c <= '9')
        d = c - '0';
    else if (c >= 'a' && c <= 'f')
        d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        d = c - 'A' + 10;
    return d < radix ? d : -1;
}

// Reads digits of `radix` from s[pos..]; returns the value, advances pos. Blanks are not
// skipped here: callers pass text that is already filtered.
double ReadRadixDigits(std::string_view s, std::size_t& pos, int radix) {
    double value = 0;
    while (pos < s.size()) {
        const int d = DigitValue(s[pos], radix);
        if (d < 0) break;
        value = value * radix + d;
        ++pos;
    }
    return value;
}

// Parses a number at the start of s (already free of skipped characters). Sets `end` to the
// first character not used. Returns 0 with end == 0 when no number is there.
double ParseLeadingNumber(std::string_view s, std::size_t& end) {
    end = 0;
    if (s.size() >= 2 && s[0] == '&') {
        const char k = s[1];
        const int radix = (k == 'H' || k == 'h') ? 16 : (k == 'O' || k == 'o') ? 8 : 0;
        // Any letter after '&' other than H or O gives no number, with end left at 0.
        if (radix == 0) return 0;
        std::size_t pos = 2;
        const double value = ReadRadixDigits(s, pos, radix);
        // Only digits move end, so "&H" alone or "&HZ" gives 0 with end 0.
        if (pos > 2) end = pos;
        return value;
    }
    // The decimal text is copied into canonical so that a D exponent can be rewritten as e for
    // strtod.
    std::string canonical;
    std::size_t pos = 0;
    if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) canonical += s[pos++];
    bool digits = false;
    while (pos < s.size() && IsDigit(s[pos]))
        canonical += s[pos++], digits = true;
    if (pos < s.size() && s[pos] == '.') {
        canonical += s[pos++];
        while (pos < s.size() && IsDigit(s[pos]))
            canonical += s[pos++], digits = true;
    }
    // A lone sign or point, such as "-.", is no number.
    if (!digits) return 0;
    end = pos;
    // Example: "1.5D3x" builds the canonical text "1.5e3" and sets end to 5, just before the x.
    if (pos < s.size() && (s[pos] == 'E' || s[pos] == 'e' || s[pos] == 'D' || s[pos] == 'd')) {
        std::size_t e = pos + 1;
        std::string exponent = "e";
        if (e < s.size() && (s[e] == '+' || s[e] == '-')) exponent += s[e++];
        bool expDigits = false;
        while (e < s.size() && IsDigit(s[e]))
            exponent += s[e++], expDigits = true;
        if (expDigits) { // an exponent without digits is not part of the number
            canonical += exponent;
            end = e;
        }
    }
    // On overflow strtod returns HUGE_VAL, which Finite then turns into no value.
    return std::strtod(canonical.c_str(), nullptr);
}

std::optional<double> Finite(double x) {
    if (!std::isfinite(x)) return std::nullopt;
    return x;
}

} // namespace

std::optional<double> Number(std::string_view v) {
    std::string filtered;
    filtered.reserve(v.size());
    for (char c : v) {
        // Blanks inside the number are dropped too, so "1 2" reads as 12.
        if (c != ' ' && c != '\t' && c != '\n') filtered += c;
    }
    std::size_t end = 0;
    // end is not looked at, so any text after the number is ignored.
    return Finite(ParseLeadingNumber(filtered, end));
}

std::optional<bool> Flag(std::string_view v) {
    const auto n = Number(v);
    if (!n) return std::nullopt;
    return *n != 0;
}

double RoundHalfEven(double x) {
    double r = std::floor(x);
    const double diff = x - r;
    // Example: 2.5 has r 2 and diff 0.5; 2 is even, so it stays 2. 3.5 has an odd r of 3 and
    // becomes 4. -2.5 floors to -3, which is odd, so it becomes -2.
    if (diff > 0.5 || (diff == 0.5 && std::fmod(r, 2.0) != 0)) r += 1;
    return r;
}

std::optional<int16_t> RoundToInt16(double x) {
    if (!std::isfinite(x)) return std::nullopt;
    const double r = RoundHalfEven(x);
    // The range is checked after rounding, so 32767.4 passes while 32767.5 rounds to 32768 and
    // fails.
    if (r < -32768 || r > 32767) return std::nullopt;
    return static_cast<int16_t>(r);
}

std::optional<int16_t> Int16(std::string_view v) {
    const auto n = Number(v);
    if (!n) return std::nullopt;
    return RoundToInt16(*n);
}

std::optional<double> StrictNumber(std::string_view v) {
    const std::string_view t = text::TrimBlanksTabs(v);
    if (t.empty()) return std::nullopt;
    std::size_t end = 0;
    const double value = ParseLeadingNumber(t, end);
    // An end of 0 means no number was read; an end short of the text means characters follow the
    // number, as in "12abc".
    if (end == 0 || end != t.size()) return std::nullopt;
    return Finite(value);
}

std::optional<int16_t> Strict16(std::string_view v) {
    const auto n = StrictNumber(v);
    if (!n) return std::nullopt;
    return RoundToInt16(*n);
}

std::optional<bool> Bool(std::string_view v) {
    // The words are compared after trimming and upper-casing; any other text goes to the strict
    // reader, so "yes" gives no value.
    const std::string upper = text::Upper(text::TrimBlanksTabs(v));
    if (upper == "TRUE") return true;
    if (upper == "FALSE") return false;
    const auto n = StrictNumber(v);
    if (!n) return std::nullopt;
    return *n != 0;
}

} // namespace qvl
