/*
 * Works out the splash's fading colour, its font size and its caption; only SplashFade keeps
 * state, its colour, between ticks.
 */
#include "setup/ui/welcome_splash.h"

namespace qvl {

bool SplashFade::Tick() {
    Colour& c = colour_;
    // A zero channel, as on the first tick, restarts from the starting colour.
    if (c.red == 0 || c.green == 0 || c.blue == 0) c = {231, 228, 215};
    if (c.red > 110) c.red -= 15;
    if (c.green >= 160) c.green -= 10;
    if (c.blue > 214 && c.red < 238) c.blue += 2;
    return c.red <= 110 && c.green < 160 && c.blue > 236;
}

int SplashFontSize(size_t captionLength, int16_t languageBase) {
    constexpr int kDesignSize = 24;
    // Language bases from 701 keep 24 points; e.g. 28 characters elsewhere give 18.
    if (languageBase >= 701 || captionLength <= 23) return kDesignSize;
    if (captionLength <= 27) return 20;
    if (captionLength <= 31) return 18;
    return 16;
}

int SplashFontSize(std::string_view caption, int16_t languageBase, LeadByteTest isLeadByte) {
    return SplashFontSize(CharacterCount(caption, isLeadByte), languageBase);
}

std::string SplashProductCaption(const std::string& name, const std::string& version,
                                 bool welcomeVersion) {
    return welcomeVersion ? name + version : name;
}

} // namespace qvl
