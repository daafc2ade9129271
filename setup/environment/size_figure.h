#pragma once
// Sizes as the requirement texts and the messages write them: a number and
// one unit letter, B, K, M or G, such as 256M or 1.5G.

#include <cstdint>
#include <optional>
#include <string>

namespace qvl {

struct SizeFigure {
    // The number in hundredths, cut (not rounded) after two decimals; for B, K
    // and M only the whole part is kept.
    int64_t hundredths = 0;
    char unit = 'B';

    double Value() const { return static_cast<double>(hundredths) / 100.0; }
    // "1.26G", "512M": the decimal separator is the user's.
    std::string Text(char decimalSeparator) const;
    friend bool operator==(const SizeFigure&, const SizeFigure&) = default;
};

// Scales a byte count to the largest unit that keeps the number at 1 or more.
SizeFigure ScaleBytes(uint64_t bytes);

// Memory is sold in a few common sizes; a total a little off one of them
// (what the system keeps for itself) is shown as that size.
SizeFigure RoundToCommonMemorySize(SizeFigure total);

// What the memory and disk measurements leave for messages and the log;
// nothing when Windows could not tell.
struct MemoryFigures {
    SizeFigure total, available;
};
struct DiskFigures {
    SizeFigure total, free;
};

} // namespace qvl
