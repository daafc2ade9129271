/*
 * Reads the RAM and HD requirement texts and weighs them against measured figures.
 * ParseSizeRequirement splits each text into a number and a unit. CheckMemory and CheckDiskSpace
 * settle the cases where the figure is missing or given in a small unit. Compare handles the rest,
 * converting a megabyte requirement to gigabytes when the figure is in gigabytes.
 */
#include "setup/environment/size_requirements.h"

#include <cmath>

#include "setup/base/text.h"
#include "setup/environment/decimal_number.h"

namespace qvl {

std::optional<SizeRequirement> ParseSizeRequirement(const std::string& text,
                                                    char decimalSeparator) {
    const std::string upper = text::Upper(text::Trim(text));
    // The unit is the first B, K, M or G in the text. After it only nothing or a single B may
    // follow, and never after a B. So "512MB" is accepted, while "512BB" and "512MBX" are
    // rejected.
    const size_t unitAt = upper.find_first_of("BKMG");
    if (unitAt == std::string::npos) return std::nullopt;
    const std::string rest = upper.substr(unitAt);
    if (!(rest.size() == 1 || (rest.size() == 2 && rest[0] != 'B' && rest[1] == 'B')))
        return std::nullopt;
    const auto number =
        ParseDecimalNumber(text::Trim(std::string_view(upper).substr(0, unitAt)), decimalSeparator);
    if (!number) return std::nullopt;
    return SizeRequirement{*number, upper[unitAt]};
}

namespace {

enum class Comparison { AtMost, Below };

CheckResult Compare(const SizeRequirement& requirement, const SizeFigure& figure,
                    Comparison comparison) {
    double required = requirement.number;
    if (requirement.unit == 'M' && figure.unit == 'G') {
        // A megabyte requirement under 1000 passes against any gigabyte figure. Otherwise, 1536M
        // becomes round(15.36) / 10 = 1.5G, with one decimal.
        if (required < 1000) return CheckResult::Passes;
        required = std::round(required / 100) / 10; // gigabytes, one decimal
    } else if (requirement.unit == 'G' && figure.unit == 'M') {
        // A gigabyte requirement always fails against a figure in megabytes, whatever the numbers.
        return CheckResult::Fails;
    }
    const double found = figure.Value();
    // Memory passes when the requirement equals the figure; disk space needs the figure strictly
    // larger.
    const bool met = comparison == Comparison::AtMost ? required <= found : required < found;
    return met ? CheckResult::Passes : CheckResult::Fails;
}

bool IsSmallUnit(char unit) {
    return unit == 'K' || unit == 'B';
}

} // namespace

CheckResult CheckMemory(const std::string& requirement, const std::optional<SizeFigure>& figure,
                        char decimalSeparator) {
    const auto required = ParseSizeRequirement(requirement, decimalSeparator);
    if (!required) return CheckResult::BadRequirement;
    // A missing, zero or negative figure passes, and so does one in K or B. A requirement in K or
    // B passes too.
    if (!figure || figure->hundredths <= 0 || IsSmallUnit(figure->unit)) return CheckResult::Passes;
    if (IsSmallUnit(required->unit)) return CheckResult::Passes;
    return Compare(*required, *figure, Comparison::AtMost);
}

CheckResult CheckDiskSpace(const std::string& requirement,
                           const std::optional<SizeFigure>& freeSpace, char decimalSeparator) {
    const auto required = ParseSizeRequirement(requirement, decimalSeparator);
    if (!required) return CheckResult::BadRequirement;
    if (!freeSpace) return CheckResult::Passes;
    // Unlike memory, free space measured only in K or B fails every valid requirement.
    if (IsSmallUnit(freeSpace->unit)) return CheckResult::Fails;
    if (IsSmallUnit(required->unit)) return CheckResult::Passes;
    return Compare(*required, *freeSpace, Comparison::Below);
}

} // namespace qvl
