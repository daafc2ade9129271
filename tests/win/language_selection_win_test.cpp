// The automatic language choice as this build of setup.exe makes it, fed with language
// ids that Windows reports on some systems. Wine's own system language always has a
// primary language, so the ids are given to the selection directly.

#include <gtest/gtest.h>

#include <cstdint>

#include "setup/definition/language.h"

namespace qvl {
namespace {

TEST(AutomaticLanguage, IdsOfPrimaryLanguageZeroGiveEnglish) {
    // Neutral, system default, custom default and custom unspecified.
    for (const uint32_t id : {0x0400u, 0x0800u, 0x0C00u, 0x1000u}) {
        for (const char* disabled : {"", "ENGLISH,RUSSIAN"}) {
            LanguageInputs input;
            input.systemLanguageId = id;
            input.disableLanguage = disabled;
            EXPECT_EQ(SelectLanguage(input), kEnglishBase) << std::hex << id << " " << disabled;
        }
    }
}

TEST(AutomaticLanguage, RegistryLocalesOfPrimaryLanguageZeroGiveEnglish) {
    for (const char* locale : {"00000400", "00000800", "00001000"}) {
        LanguageInputs input; // the system gave no id
        input.defaultUserLocale = "00000407";
        input.userResourceLocale = locale;
        EXPECT_EQ(SelectLanguage(input), kEnglishBase) << locale;
    }
}

} // namespace
} // namespace qvl
