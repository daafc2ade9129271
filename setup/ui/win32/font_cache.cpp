/*
 * Keeps each font the program creates as a description with its owned handle; Font returns the
 * handle of a matching description before creating one, and ProgramFonts hands out one
 * function-local static cache.
 */
#include "setup/ui/win32/font_cache.h"

#include <cwchar>

namespace qvl::win32 {

namespace {
// The face name ends at its NUL; what follows it is not part of the font.
bool SameFont(const LOGFONTW& a, const LOGFONTW& b) {
    return a.lfHeight == b.lfHeight && a.lfWidth == b.lfWidth && a.lfEscapement == b.lfEscapement &&
           a.lfOrientation == b.lfOrientation && a.lfWeight == b.lfWeight &&
           a.lfItalic == b.lfItalic && a.lfUnderline == b.lfUnderline &&
           a.lfStrikeOut == b.lfStrikeOut && a.lfCharSet == b.lfCharSet &&
           a.lfOutPrecision == b.lfOutPrecision && a.lfClipPrecision == b.lfClipPrecision &&
           a.lfQuality == b.lfQuality && a.lfPitchAndFamily == b.lfPitchAndFamily &&
           std::wcsncmp(a.lfFaceName, b.lfFaceName, LF_FACESIZE) == 0;
}
} // namespace

HFONT FontCache::Font(const LOGFONTW& description) {
    for (const Entry& entry : fonts_)
        if (SameFont(entry.description, description)) return entry.font.Get();
    FontHandle made(CreateFontIndirectW(&description));
    // A failed creation is not cached, so the same description is tried again next time.
    if (!made) return nullptr;
    // The handle is read before the move into the vector.
    const HFONT font = made.Get();
    fonts_.push_back({description, std::move(made)});
    return font;
}

FontCache& ProgramFonts() {
    static FontCache fonts;
    return fonts;
}

} // namespace qvl::win32
