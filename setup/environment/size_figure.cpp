/*
 * Turns byte counts into the unit-and-hundredths figures used by the requirement checks and
 * messages, and writes them out as text. ScaleBytes chooses the unit, RoundToCommonMemorySize then
 * moves a memory total that lies close to a common size onto that size, and Text renders the
 * result with the user's decimal separator. All the arithmetic stays in integers.
 */
#include "setup/environment/size_figure.h"

#include <array>
#include <utility>

namespace qvl {

std::string SizeFigure::Text(char decimalSeparator) const {
    const int64_t sign = hundredths < 0 ? -1 : 1;
    const int64_t magnitude = hundredths * sign;
    std::string text = (sign < 0 ? "-" : "") + std::to_string(magnitude / 100);
    int64_t fraction = magnitude % 100;
    // A zero fraction writes no separator and a trailing zero digit is dropped: 100 hundredths
    // gives "1G", 150 gives "1.5G" and 125 gives "1.25G".
    if (fraction != 0) {
        text += decimalSeparator;
        text += static_cast<char>('0' + fraction / 10);
        if (fraction % 10 != 0) text += static_cast<char>('0' + fraction % 10);
    }
    return text + unit;
}

SizeFigure ScaleBytes(uint64_t bytes) {
    constexpr uint64_t kK = 1024, kM = kK * 1024, kG = kM * 1024;
    // In B, K and M the fraction is cut away, so 1536 bytes become 1K, stored as 100 hundredths.
    if (bytes < kK) return {static_cast<int64_t>(bytes) * 100, 'B'};
    if (bytes < kM) return {static_cast<int64_t>(bytes / kK) * 100, 'K'};
    if (bytes < kG) return {static_cast<int64_t>(bytes / kM) * 100, 'M'};
    // Two decimals of a count of gigabytes, cut; exact in integers.
    const uint64_t hundredths = bytes / kG * 100 + bytes % kG * 100 / kG;
    // For 1610612736 bytes: 1 x 100, plus 536870912 x 100 / 1073741824 = 50, gives 150, that is
    // 1.5G. The remainder is multiplied before it is divided, so both decimals survive.
    return {static_cast<int64_t>(hundredths), 'G'};
}

SizeFigure RoundToCommonMemorySize(SizeFigure total) {
    struct Range {
        int64_t from, to, becomes; // whole megabytes
    };
    static constexpr std::array<Range, 7> kMegabytes{{{30, 34, 32},
                                                      {62, 66, 64},
                                                      {94, 98, 96},
                                                      {126, 130, 128},
                                                      {254, 258, 256},
                                                      {510, 514, 512},
                                                      {766, 770, 768}}};
    // In hundredths of a gigabyte, both ends included.
    static constexpr std::array<Range, 6> kGigabytes{{{149, 151, 150},
                                                      {199, 201, 200},
                                                      {249, 251, 250},
                                                      {299, 301, 300},
                                                      {349, 351, 350},
                                                      {399, 400, 400}}};
    if (total.unit == 'M') {
        // An M figure carries whole megabytes only. For example, 510M becomes 512M, and 1022M or
        // 1023M becomes 1G (100 hundredths).
        const int64_t megabytes = total.hundredths / 100;
        for (const Range& range : kMegabytes)
            if (megabytes >= range.from && megabytes <= range.to) return {range.becomes * 100, 'M'};
        if (megabytes >= 1022 && megabytes <= 1023) return {100, 'G'};
    }
    // Here hundredths are compared directly. For example, 1.49G to 1.51G becomes 1.5G, and 3.99G
    // becomes 4G. A total outside every range comes back unchanged.
    if (total.unit == 'G') {
        for (const Range& range : kGigabytes)
            if (total.hundredths >= range.from && total.hundredths <= range.to)
                return {range.becomes, 'G'};
    }
    return total;
}

} // namespace qvl
