#pragma once
// The fonts of the program's windows. Controls only borrow a font, so the
// fonts must outlive every window that shows them; the cache owns each one
// until the program ends and hands out the same font for the same
// description, so a window opened many times makes no new fonts.

#include <windows.h>

#include <cstddef>
#include <vector>

#include "setup/platform/win32/win32_handle.h"

namespace qvl::win32 {

class FontCache {
  public:
    // The font for a description, made on first use; null when the system
    // cannot make it.
    HFONT Font(const LOGFONTW& description);
    size_t Size() const { return fonts_.size(); }

  private:
    struct Entry {
        LOGFONTW description;
        FontHandle font;
    };
    std::vector<Entry> fonts_;
};

// The one cache of the program.
FontCache& ProgramFonts();

} // namespace qvl::win32
