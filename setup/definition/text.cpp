/*
 * Small ASCII string helpers. The trims and slices return views into the caller's text, so that
 * text must outlive them. Trim handles only spaces, and Upper changes only a to z.
 */
#include "setup/definition/text.h"

namespace qvl::text {

std::string_view Trim(std::string_view s) {
    const auto first = s.find_first_not_of(' ');
    if (first == npos) return {};
    // The last non-space cannot be npos once a first one was found; for " ab " first is 1 and the
    // last is 2, giving length 2.
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

std::string_view TrimBlanksTabs(std::string_view s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == npos) return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

std::string Upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

bool Contains(std::string_view haystack, std::string_view needle) {
    return haystack.find(needle) != npos;
}

std::string_view Between(std::string_view s, std::size_t from, std::size_t to) {
    // An out-of-range start or an empty or reversed range gives an empty view instead of the
    // exception substr would throw.
    if (from >= s.size() || to <= from) return {};
    return s.substr(from, to - from);
}

std::string_view From(std::string_view s, std::size_t from) {
    return from >= s.size() ? std::string_view{} : s.substr(from);
}

} // namespace qvl::text
