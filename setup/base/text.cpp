/*
 * Implements the ASCII-only case and blank-trimming helpers. Bytes outside a–z and A–Z, those of
 * other code pages included, pass through unchanged, so offsets match between a text and its
 * case-changed copy.
 */
#include "setup/base/text.h"

#include <algorithm>

namespace qvl::text {

namespace {
char UpperAscii(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
} // namespace

std::string_view Trim(std::string_view s) {
    const auto first = s.find_first_not_of(' ');
    if (first == npos) return {};
    // find_last_not_of cannot fail once first was found; "  ab " gives "ab".
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

std::string_view TrimBlanksTabs(std::string_view s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == npos) return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

std::string Upper(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), UpperAscii);
    return out;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), LowerAscii);
    return out;
}

int CompareIgnoringCase(std::string_view a, std::string_view b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        // Compared as unsigned bytes, so bytes above 127 sort after ASCII.
        const auto ca = static_cast<unsigned char>(LowerAscii(a[i]));
        const auto cb = static_cast<unsigned char>(LowerAscii(b[i]));
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    // With an equal common part the shorter text sorts first: "ab" before "abc".
    return a.size() < b.size() ? -1 : 1;
}

bool Contains(std::string_view haystack, std::string_view needle) {
    return haystack.find(needle) != npos;
}

std::string_view Between(std::string_view s, std::size_t from, std::size_t to) {
    // A from past the end gives empty where substr would throw, and a to past the end is clipped.
    if (from >= s.size() || to <= from) return {};
    return s.substr(from, to - from);
}

std::string_view From(std::string_view s, std::size_t from) {
    return from >= s.size() ? std::string_view{} : s.substr(from);
}

} // namespace qvl::text
