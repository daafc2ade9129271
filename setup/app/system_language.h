#pragma once
// What the system says of its language, as the language choice reads it.

#include "setup/definition/language.h"

namespace qvl::win32 {

// Fills the system's facts of the inputs: its default language id, and where the system
// cannot tell, the locale texts of the default user and of this user.
void ReadSystemLanguage(LanguageInputs& inputs);

} // namespace qvl::win32
