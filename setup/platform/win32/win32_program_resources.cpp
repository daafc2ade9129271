/*
 * Copies a raw-data resource (type 10) of the given number out of this program's own image into a
 * vector, or returns nothing when it is missing.
 */
#include "setup/platform/win32/win32_engine_services.h"

#include <windows.h>

namespace qvl::win32 {

std::optional<std::vector<uint8_t>> Win32ProgramResources::RawData(int number) {
    HRSRC found = FindResourceA(nullptr, MAKEINTRESOURCEA(number), MAKEINTRESOURCEA(10));
    if (!found) return std::nullopt;
    DWORD size = SizeofResource(nullptr, found);
    HGLOBAL loaded = LoadResource(nullptr, found); // module memory: nothing to free
    const auto* bytes = loaded ? static_cast<const uint8_t*>(LockResource(loaded)) : nullptr;
    if (!bytes) return std::nullopt;
    return std::vector<uint8_t>(bytes, bytes + size);
}

} // namespace qvl::win32
