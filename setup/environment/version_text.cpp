#include "setup/environment/version_text.h"

#include <cstdint>

namespace qvl {

namespace {

// The number at the start of the next part, and the rest after its point.
uint64_t NextPart(std::string_view& text) {
    uint64_t number = 0;
    size_t i = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        if (number < UINT64_MAX / 20) number = number * 10 + static_cast<uint64_t>(text[i] - '0');
    const size_t point = text.find('.', i);
    text = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    return number;
}

} // namespace

int CompareVersionText(std::string_view a, std::string_view b) {
    while (!a.empty() || !b.empty()) {
        const uint64_t x = NextPart(a), y = NextPart(b);
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

} // namespace qvl
