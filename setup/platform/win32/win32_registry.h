/*
 * Declares the Windows implementation of the Registry interface. Each call maps to one ANSI
 * registry function, and key handles are passed around as opaque RegKeyHandle values.
 */
#pragma once
// The registry over the ANSI Win32 registry functions.

#include "setup/platform/registry.h"

namespace qvl::win32 {

class Win32Registry final : public Registry {
  public:
    RegOpenResult OpenKey(uint32_t root, const std::string& subkey, uint32_t access) override;
    RegOpenResult CreateKey(uint32_t root, const std::string& subkey, uint32_t access) override;
    // Takes back a handle from OpenKey or CreateKey and closes it; the handle must not be used
    // afterwards.
    void CloseKey(RegKeyHandle key) override;
    RegValueInfo QueryValueInfo(RegKeyHandle key, const std::string& name) override;
    RegValueData QueryValueData(RegKeyHandle key, const std::string& name,
                                uint32_t bufferSize) override;
    WinError SetValue(RegKeyHandle key, const std::string& name, uint32_t type,
                      std::span<const uint8_t> data) override;
    WinError DeleteValue(RegKeyHandle key, const std::string& name) override;
    WinError DeleteSubkey(RegKeyHandle parent, const std::string& subkey) override;
    // viewFlag goes to RegDeleteKeyExA as its access mask, which chooses the 32-bit or 64-bit
    // view.
    WinError DeleteSubkeyInView(RegKeyHandle parent, const std::string& subkey,
                                uint32_t viewFlag) override;
};

} // namespace qvl::win32
