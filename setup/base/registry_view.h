#pragma once
// The access masks of every registry operation. The 64-bit view adds
// KEY_WOW64_64KEY, so that a 32-bit setup reaches the native registry of
// 64-bit Windows.

#include <cstdint>

namespace qvl {

struct RegistryView {
    uint32_t readAccessMask;
    uint32_t writeAccessMask;
    friend bool operator==(const RegistryView&, const RegistryView&) = default;
};

// KEY_READ; and query, set, create subkey, enumerate, notify, create link.
inline constexpr RegistryView kNormalRegistryView{0x20019, 0x3F};
inline constexpr RegistryView k64BitRegistryView{0x20119, 0x13F};

// What decides between the views: two settings and the system.
struct RegistryViewPolicy {
    bool installAs64Bit = false;
    bool processRegistryAs64Bit = false;
    bool is64BitWindows = false;

    // The product's own data (uninstall entry, its folders' keys).
    bool InstallUses64BitView() const { return installAs64Bit && is64BitWindows; }
    // The definition's registry statements, and which delete they use.
    bool StatementsUse64BitView() const { return InstallUses64BitView() && processRegistryAs64Bit; }
};

} // namespace qvl
