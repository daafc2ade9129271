#pragma once
// The language's character set and font on a control, and the system facts
// the language choice reads.

#include <windows.h>

#include <optional>
#include <string>

namespace qvl::win32 {

// size 0 keeps the control's current size.
void ApplyLanguageFont(HWND control, int size);

std::optional<uint32_t> SystemDefaultLanguageId();
// A registry text value (root: the HKEY value as a number), or nothing.
std::optional<std::string> ReadLocaleText(uint32_t root, const char* subkey, const char* valueName);

} // namespace qvl::win32
