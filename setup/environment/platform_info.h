#pragma once
// What the machine is: read once at start-up by DetectPlatform and passed to
// everything that decides by the Windows version. Tests build one by hand to
// stand for any Windows from 95 on.

#include <cstdint>
#include <string>

namespace qvl {

namespace platformid {
inline constexpr int32_t kWindows9x = 1; // 95, 98, ME
inline constexpr int32_t kNt = 2;
} // namespace platformid

inline constexpr uint8_t kProductWorkstation = 1;

struct PlatformInfo {
    int32_t osMajor = 0;
    int32_t osMinor = 0;
    int32_t osBuild = 0;
    int32_t platformId = 0;
    std::string servicePackText; // " B" on 95/98, "Service Pack 2" on NT; cut at its first NUL
    // From the extended version record, only when osMajor is above 4.
    uint16_t servicePackMajor = 0;
    uint16_t servicePackMinor = 0;
    uint16_t suiteMask = 0;
    uint8_t productType = 0;
    // 64-bit Windows as a 32-bit program sees it: true under WOW64, and always
    // true for the 64-bit build, so both builds take the same decisions.
    bool is64BitWindows = false;
    // PROCESSOR_ARCHITECTURE or PROCESSOR_ARCHITEW6432 is IA64.
    bool itanium = false;

    bool IsNt() const { return platformId == platformid::kNt; }
};

} // namespace qvl
