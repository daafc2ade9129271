#pragma once
// Reading what other programs left in the registry, in an explicit view:
// 0 for the normal one, or the KEY_WOW64_64KEY / KEY_WOW64_32KEY flag.

#include <cstdint>
#include <optional>
#include <string>

#include "setup/platform/registry.h"

namespace qvl {

bool RegistryKeyExists(Registry& registry, uint32_t root, const std::string& subkey,
                       uint32_t viewFlag);
// A text value as it stands, a number as its decimal text; nothing when the
// key or the value is missing or of another type.
std::optional<std::string> ReadRegistryText(Registry& registry, uint32_t root,
                                            const std::string& subkey, const std::string& name,
                                            uint32_t viewFlag);

} // namespace qvl
