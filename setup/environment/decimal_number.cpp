#include "setup/environment/decimal_number.h"

#include <cstdint>

namespace qvl {

std::optional<double> ParseDecimalNumber(std::string_view text, char decimalSeparator) {
    // Digits as one integer over a power of ten: exact for the numbers that
    // requirement texts hold, so "1.5" compares equal to a measured 1.5.
    constexpr int kMaxDigits = 15;
    uint64_t digits = 0;
    double divisor = 1;
    int count = 0;
    bool seenPoint = false;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            if (++count > kMaxDigits) return std::nullopt;
            digits = digits * 10 + static_cast<uint64_t>(c - '0');
            if (seenPoint) divisor *= 10;
        } else if ((c == '.' || c == decimalSeparator) && !seenPoint) {
            seenPoint = true;
        } else {
            return std::nullopt;
        }
    }
    if (count == 0) return std::nullopt;
    return static_cast<double>(digits) / divisor;
}

} // namespace qvl
