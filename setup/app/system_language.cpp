/*
 * Reads the system's default language id and, only when Windows returns 0 for it, the locale texts
 * of the default user and the current user from the registry.
 */
#include "setup/app/system_language.h"

#include <windows.h>

#include "setup/base/registry_helpers.h"
#include "setup/platform/registry.h"
#include "setup/platform/win32/win32_registry.h"

namespace qvl::win32 {

namespace {

// A registry text value (root: the HKEY value as a number), or nothing.
std::optional<std::string> ReadLocaleText(uint32_t root, const char* subkey,
                                          const char* valueName) {
    Win32Registry registry;
    RegistryHelpers helpers(registry);
    helpers.ReadValue(root, subkey, valueName);
    const auto* text = std::get_if<std::string>(&helpers.LastRead().value);
    // A failed read and a value that is not text both give nothing.
    if (helpers.LastRead().status != 0 || !text) return std::nullopt;
    return *text;
}

} // namespace

void ReadSystemLanguage(LanguageInputs& inputs) {
    const LANGID id = GetSystemDefaultLangID();
    inputs.systemLanguageId = id == 0 ? std::nullopt : std::optional<uint32_t>(id);
    // With a known id the two locale fields are left as they were.
    if (inputs.systemLanguageId) return;
    inputs.defaultUserLocale =
        ReadLocaleText(regroot::kUsers, ".DEFAULT\\Control Panel\\International", "Locale");
    inputs.userResourceLocale =
        ReadLocaleText(regroot::kCurrentUser, "Control Panel\\Desktop", "ResourceLocale");
}

} // namespace qvl::win32
