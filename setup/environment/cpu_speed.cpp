/*
 * Turns the registry's per-processor clock values into one speed and checks it against a
 * requirement text. ReadProcessorClocks fills up to four optional clocks, TotalProcessorSpeed sums
 * them into megahertz, and CheckCpuSpeed parses the requirement, compares, and returns texts for
 * messages.
 */
#include "setup/environment/cpu_speed.h"

#include <cstdlib>

#include "setup/base/text.h"
#include "setup/environment/decimal_number.h"
#include "setup/environment/registry_facts.h"

namespace qvl {

namespace {

std::optional<uint32_t> ParseClock(const std::string& value) {
    const std::string_view trimmed = text::Trim(value);
    // "0x" or "0X" starts a hex value only when more follows: "0x1F4" reads as 500, while "0x"
    // alone is read as decimal and rejected.
    const bool hex = trimmed.size() > 2 && trimmed[0] == '0' && (trimmed[1] | 0x20) == 'x';
    const std::string digits(hex ? trimmed.substr(2) : trimmed);
    if (digits.empty()) return std::nullopt;
    char* end = nullptr;
    const unsigned long number = std::strtoul(digits.c_str(), &end, hex ? 16 : 10);
    // Any character strtoul leaves unread, as the space in "500 MHz", makes the value unknown
    // rather than a partial number.
    if (*end != '\0') return std::nullopt;
    return static_cast<uint32_t>(number);
}

} // namespace

ProcessorClocks ReadProcessorClocks(Registry& registry, uint32_t viewFlag) {
    ProcessorClocks clocks;
    for (int n = 0; n < 4; ++n) {
        const auto value = ReadRegistryText(registry, regroot::kLocalMachine,
                                            "Hardware\\Description\\System\\CentralProcessor\\" +
                                                std::to_string(n),
                                            "~MHz", viewFlag);
        // A missing or unparsable value leaves that processor without a clock.
        if (value) clocks.mhz[n] = ParseClock(*value);
    }
    return clocks;
}

uint32_t TotalProcessorSpeed(const ProcessorClocks& clocks) {
    const auto& mhz = clocks.mhz;
    uint32_t total = 0;
    // Four processors at 2000 give 2000+2000+2000+2000 = 8000; processor 0 alone at 2000 falls
    // through to the last step and gives 2000.
    if (mhz[0] && mhz[1]) total = *mhz[0] + *mhz[1];
    if (mhz[1] && mhz[2]) total += *mhz[2];
    if (mhz[2] && mhz[3]) total += *mhz[3];
    if (total == 0 && mhz[0]) total = *mhz[0];
    return total;
}

CpuSpeedCheck CheckCpuSpeed(const std::string& requirement, uint32_t totalMhz,
                            char decimalSeparator) {
    CpuSpeedCheck check;
    const std::string upper = text::Upper(text::Trim(requirement));
    // The unit starts at the first M or G: "1.5GHZ" splits into "1.5" and "GHZ", giving 1500 MHz
    // required; "500" has no unit and is a bad requirement.
    const size_t unitAt = upper.find_first_of("MG");
    // "500M", "500MHZ", "1.5G", "1.5GHZ"; anything else is a fault of the definition.
    const std::string unit = unitAt == std::string::npos ? "" : upper.substr(unitAt);
    const std::string_view numberText = text::Trim(std::string_view(upper).substr(0, unitAt));
    const auto number = ParseDecimalNumber(numberText, decimalSeparator);
    if (!number || (unit != "M" && unit != "MHZ" && unit != "G" && unit != "GHZ")) {
        check.result = CheckResult::BadRequirement;
        return check;
    }
    const bool gigahertz = unit[0] == 'G';
    // The number keeps the publisher's own writing, so "1,5G" shows as "1,5 Ghz".
    check.requiredText = std::string(numberText) + (gigahertz ? " Ghz" : " Mhz");
    if (totalMhz == 0) return check; // unknown: the requirement counts as met
    check.detectedText = std::to_string(totalMhz) + " Mhz";
    const double requiredMhz = gigahertz ? *number * 1000 : *number;
    // Megahertz compare as doubles, so 2000 against "1.5G" passes and 1400 fails.
    check.result = totalMhz >= requiredMhz ? CheckResult::Passes : CheckResult::Fails;
    return check;
}

} // namespace qvl
