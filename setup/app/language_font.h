#pragma once
// The language's character set and font on a control.

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

#include "setup/base/run_state.h"
#include "setup/ui/win32/dialog_helpers.h"

namespace qvl::win32 {

// The font of the language at languageBase; size 0 keeps the control's current size.
void ApplyLanguageFont(HWND control, int size, int16_t languageBase);

// The same for a form, at the control's own size, in the language the run has
// when the form applies it.
LanguageFont ActiveLanguageFont(const RunState& state);
// Only for the languages that need a font of their own (bases 800 to 1200);
// none for the others.
LanguageFont ActiveLanguageFontIfNeeded(const RunState& state);

} // namespace qvl::win32
