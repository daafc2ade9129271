#include "setup/app/language_font.h"

#include "setup/base/registry_helpers.h"
#include "setup/definition/language.h"
#include "setup/platform/registry.h"
#include "setup/platform/win32/win32_registry.h"
#include "setup/ui/win32/font_cache.h"
#include "setup/ui/win32/form.h"

namespace qvl::win32 {

void ApplyLanguageFont(HWND control, int size, int16_t languageBase) {
    LOGFONTW lf{};
    HFONT current = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
    if (!current) current = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    GetObjectW(current, sizeof lf, &lf);
    if (size != 0) lf.lfHeight = FontHeightForPoints(size);
    const qvl::LanguageFont font = FontForLanguage(languageBase);
    lf.lfCharSet = font.charset;
    if (font.fontNameWide) lstrcpynW(lf.lfFaceName, font.fontNameWide, LF_FACESIZE);
    if (HFONT font = ProgramFonts().Font(lf))
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

LanguageFont ActiveLanguageFont(const RunState& state) {
    return [&state](HWND control) { ApplyLanguageFont(control, 0, state.languageBase); };
}

LanguageFont ActiveLanguageFontIfNeeded(const RunState& state) {
    if (state.languageBase < 800 || state.languageBase > 1200) return {};
    return ActiveLanguageFont(state);
}

std::optional<uint32_t> SystemDefaultLanguageId() {
    const LANGID id = GetSystemDefaultLangID();
    if (id == 0) return std::nullopt;
    return id;
}

std::optional<std::string> ReadLocaleText(uint32_t root, const char* subkey,
                                          const char* valueName) {
    Win32Registry registry;
    RegistryHelpers helpers(registry);
    helpers.ReadValue(root, subkey, valueName);
    const auto* text = std::get_if<std::string>(&helpers.LastRead().value);
    if (helpers.LastRead().status != 0 || !text) return std::nullopt;
    return *text;
}

} // namespace qvl::win32
