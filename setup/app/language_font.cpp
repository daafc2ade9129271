/*
 * Puts the run's language font on a control. It reads the control's current font, changes height,
 * character set and face, takes a matching font from the program's font cache, and sets it. The
 * two factories wrap this as a form callback that reads the language base when it runs.
 */
#include "setup/app/language_font.h"

#include "setup/definition/language.h"
#include "setup/ui/win32/font_cache.h"
#include "setup/ui/win32/form.h"

namespace qvl::win32 {

void ApplyLanguageFont(HWND control, int size, int16_t languageBase) {
    LOGFONTW lf{};
    HFONT current = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
    // WM_GETFONT gives null for a control on the system font, so the stock GUI font becomes the
    // base.
    if (!current) current = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    GetObjectW(current, sizeof lf, &lf);
    if (size != 0) lf.lfHeight = FontHeightForPoints(size);
    const qvl::LanguageFont font = FontForLanguage(languageBase);
    lf.lfCharSet = font.charset;
    // The face is replaced only when the language names one. lstrcpynW truncates to LF_FACESIZE,
    // including the terminator.
    if (font.fontNameWide) lstrcpynW(lf.lfFaceName, font.fontNameWide, LF_FACESIZE);
    // If the cache yields no font, the control keeps its own. TRUE asks for a redraw.
    if (HFONT font = ProgramFonts().Font(lf))
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

LanguageFont ActiveLanguageFont(const RunState& state) {
    return [&state](HWND control) { ApplyLanguageFont(control, 0, state.languageBase); };
}

LanguageFont ActiveLanguageFontIfNeeded(const RunState& state) {
    // Bases 800 and 1200 are included. A base of 100 gets an empty callback.
    if (state.languageBase < 800 || state.languageBase > 1200) return {};
    return ActiveLanguageFont(state);
}

} // namespace qvl::win32
