#pragma once
// What the welcome splash shows and how its background fades, without a window.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "setup/base/text_length.h"

namespace qvl {

// The background colour steps of the fade timer (every 100 ms).
class SplashFade {
  public:
    struct Colour {
        int red = 0, green = 0, blue = 0;
    };
    // One tick: returns true when the fade has finished and the hand-over
    // timer should start.
    bool Tick();
    Colour Current() const { return colour_; }

  private:
    Colour colour_;
};

// Font size of both splash labels for a product name caption: long names get
// smaller type, except in the East Asian and Russian tables whose fonts differ.
int SplashFontSize(size_t captionLength, int16_t languageBase);
// The same for the caption itself, measured in characters of the code page.
int SplashFontSize(std::string_view caption, int16_t languageBase, LeadByteTest isLeadByte);

// The product caption: NAME, followed by VERSION (stored with its own leading
// blank) when WELCOMEVERSION is on.
std::string SplashProductCaption(const std::string& name, const std::string& version,
                                 bool welcomeVersion);

} // namespace qvl
