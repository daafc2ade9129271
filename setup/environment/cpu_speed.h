#pragma once
// The processor speed requirement (CPU): the clock rates the registry records
// for up to four processors, added up, against "500M" or "1.5G".

#include <cstdint>
#include <optional>
#include <string>

#include "setup/environment/size_requirements.h"
#include "setup/platform/registry.h"

namespace qvl {

// "~MHz" of processors 0 to 3; a processor without the value has none.
struct ProcessorClocks {
    std::optional<uint32_t> mhz[4];
};
ProcessorClocks ReadProcessorClocks(Registry& registry, uint32_t viewFlag);

// The sum of the clocks of neighbouring processors that all report one; 0
// when unknown.
uint32_t TotalProcessorSpeed(const ProcessorClocks& clocks);

struct CpuSpeedCheck {
    CheckResult result = CheckResult::Passes;
    std::string detectedText; // "2000 Mhz"; empty when the speed is unknown
    std::string requiredText; // "500 Mhz" or "1.5 Ghz"
};

// An unknown speed (0) passes every well-written requirement.
CpuSpeedCheck CheckCpuSpeed(const std::string& requirement, uint32_t totalMhz,
                            char decimalSeparator);

} // namespace qvl
