/*
 * Tests how setup picks a language base, a multiple of 100 that message numbers are added to.
 * SelectLanguage uses the system language id when it has a usable one, and otherwise the registry
 * locale texts. A forced USELANGUAGE index wins over both, and CHOOSE keeps the earlier base.
 * DISABLELANGUAGE turns an automatic pick of a listed language into English (100). The tests also
 * cover the setting's words and the character set and font for each base.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "setup/definition/language.h"

namespace qvl {
namespace {

// disableLanguage is the comma-separated setting text, and expected is the base SelectLanguage
// must return.
struct SystemCase {
    const char* name;
    uint32_t languageId;
    const char* disableLanguage;
    int16_t expected;
};

class AutomaticLanguageTest : public ::testing::TestWithParam<SystemCase> {};

TEST_P(AutomaticLanguageTest, FollowsTheSystemLanguage) {
    LanguageInputs in;
    in.systemLanguageId = GetParam().languageId;
    in.disableLanguage = GetParam().disableLanguage;
    in.currentBase = 700; // the automatic choice does not keep the earlier language
    EXPECT_EQ(SelectLanguage(in), GetParam().expected);
}

// Only the low 16 bits of the id count, and an unknown language such as 0x041D gives English.
// Chinese splits by sublanguage: 0x0C04 and 0x1404 give 1000, while 0x1004 gives 1100. Disabled
// words match in any case, and PORTUGUESE does not disable 700 because the table spells it
// PORTUGESE.
INSTANTIATE_TEST_SUITE_P(
    Systems, AutomaticLanguageTest,
    ::testing::Values(SystemCase{"en_US", 0x0409, "", 100}, SystemCase{"en_GB", 0x0809, "", 100},
                      SystemCase{"fr_FR", 0x040C, "", 200}, SystemCase{"fr_CA", 0x0C0C, "", 200},
                      SystemCase{"es_ES", 0x0C0A, "", 300}, SystemCase{"de_DE", 0x0407, "", 400},
                      SystemCase{"it_IT", 0x0410, "", 500}, SystemCase{"nl_NL", 0x0413, "", 600},
                      SystemCase{"pt_BR", 0x0416, "", 700}, SystemCase{"ja_JP", 0x0411, "", 800},
                      SystemCase{"ko_KR", 0x0412, "", 900}, SystemCase{"zh_TW", 0x0404, "", 1000},
                      SystemCase{"zh_CN", 0x0804, "", 1100}, SystemCase{"zh_HK", 0x0C04, "", 1000},
                      SystemCase{"zh_SG", 0x1004, "", 1100}, SystemCase{"zh_MO", 0x1404, "", 1000},
                      SystemCase{"ru_RU", 0x0419, "", 1200}, SystemCase{"sv_SE", 0x041D, "", 100},
                      SystemCase{"high_bits_ignored", 0x12340407, "", 400},
                      SystemCase{"de_disabled", 0x0407, "GERMAN,FRENCH", 100},
                      SystemCase{"de_disabled_lower", 0x0407, "german", 100},
                      SystemCase{"de_other_disabled", 0x0407, "FRENCH", 400},
                      SystemCase{"zh_HK_trad_disabled", 0x0C04, "CHINESE-TRAD", 100},
                      SystemCase{"zh_HK_simp_disabled", 0x0C04, "CHINESE-SIMP", 1000},
                      SystemCase{"pt_correct_spelling_does_not_disable", 0x0416, "PORTUGUESE", 700},
                      // Primary language 0 (neutral, system default, custom locales) is no
                      // language of the table: English, as for any unknown language.
                      SystemCase{"neutral_0400", 0x0400, "", 100},
                      SystemCase{"system_default_0800", 0x0800, "", 100},
                      SystemCase{"custom_default_0C00", 0x0C00, "", 100},
                      SystemCase{"custom_unspecified_1000", 0x1000, "", 100},
                      SystemCase{"custom_unspecified_english_disabled", 0x1000, "ENGLISH", 100},
                      SystemCase{"neutral_sublanguage_63", 0xFC00, "", 100}),
    [](const ::testing::TestParamInfo<SystemCase>& info) { return std::string(info.param.name); });

// A nonzero useLanguage index gives 100 times that index, and DISABLELANGUAGE is not checked, so
// index 12 gives 1200 even with RUSSIAN disabled.
TEST(SelectLanguage, UseLanguageChoosesDirectly) {
    LanguageInputs in;
    in.systemLanguageId = 0x0407;
    in.disableLanguage = "RUSSIAN";
    in.useLanguage = 12;
    EXPECT_EQ(SelectLanguage(in), 1200); // DISABLELANGUAGE only limits the automatic choice
    in.useLanguage = 1;
    EXPECT_EQ(SelectLanguage(in), 100);
}

TEST(SelectLanguage, ChooseKeepsTheEarlierLanguage) {
    // The first selection ran before DISABLELANGUAGE was known: Dutch stays.
    LanguageInputs first;
    first.systemLanguageId = 0x0413;
    const int16_t base = SelectLanguage(first);
    ASSERT_EQ(base, 600);

    // kUseLanguageChoose returns currentBase unchanged, even when that language is now disabled.
    LanguageInputs second;
    second.useLanguage = kUseLanguageChoose;
    second.disableLanguage = "DUTCH";
    second.systemLanguageId = 0x0413;
    second.currentBase = base;
    EXPECT_EQ(SelectLanguage(second), 600);
}

// locale and resourceLocale are the two registry texts, and either may be absent.
struct FallbackCase {
    const char* name;
    std::optional<std::string> locale;
    std::optional<std::string> resourceLocale;
    int16_t expected;
};

class FallbackLanguageTest : public ::testing::TestWithParam<FallbackCase> {};

TEST_P(FallbackLanguageTest, ReadsTheRegistryLocaleText) {
    // A failed system query and an id of 0 both lead to the registry fallback, so each case runs
    // under both.
    for (const std::optional<uint32_t> system :
         {std::optional<uint32_t>{}, std::optional<uint32_t>{0}}) {
        LanguageInputs in;
        in.systemLanguageId = system; // failed, or nothing usable
        in.defaultUserLocale = GetParam().locale;
        in.userResourceLocale = GetParam().resourceLocale;
        EXPECT_EQ(SelectLanguage(in), GetParam().expected);
    }
}

// When both texts are readable the resource locale wins. A text counts only if it is all decimal
// digits and no more than eight; hex letters, a sign, a ninth digit, an empty text or zero all
// give English.
INSTANTIATE_TEST_SUITE_P(
    Registry, FallbackLanguageTest,
    ::testing::Values(
        FallbackCase{"english", "00000409", std::nullopt, 100},
        FallbackCase{"german", "00000407", std::nullopt, 400},
        FallbackCase{"second_wins", "00000407", "00000419", 1200},
        FallbackCase{"second_alone", std::nullopt, "00000411", 800},
        FallbackCase{"traditional_chinese", "00000C04", std::nullopt, 100}, // not decimal: 0
        FallbackCase{"hex_letters_are_not_decimal", "0000040C", std::nullopt, 100},
        FallbackCase{"chinese_hk_digits", "00003076", std::nullopt, 100}, // 0x3076: no row
        FallbackCase{"simplified_chinese", "00000804", std::nullopt, 1100},
        FallbackCase{"nothing_readable", std::nullopt, std::nullopt, 100},
        FallbackCase{"empty", "", std::nullopt, 100},
        FallbackCase{"zero", "00000000", std::nullopt, 100},
        FallbackCase{"negative", "-409", std::nullopt, 100},
        FallbackCase{"too_many_digits", "123456789", std::nullopt, 100},
        // Digits that read as an id of primary language 0.
        FallbackCase{"neutral_0400", "00000400", std::nullopt, 100},
        FallbackCase{"system_default_0800", "00000800", std::nullopt, 100},
        FallbackCase{"custom_unspecified_1000", std::nullopt, "00001000", 100}),
    [](const ::testing::TestParamInfo<FallbackCase>& info) {
        return std::string(info.param.name);
    });

// The fallback is an automatic choice too, so a German locale with GERMAN disabled gives English.
TEST(SelectLanguage, FallbackHonoursDisableLanguage) {
    LanguageInputs in;
    in.defaultUserLocale = "00000407";
    in.disableLanguage = "GERMAN";
    EXPECT_EQ(SelectLanguage(in), 100);
}

TEST(LanguageBaseFromLanguageId, RoundsTheSublanguageToTheNearestWholeNumber) {
    // A primary id at or above 0x200 carries the sublanguage up when rounded.
    EXPECT_EQ(LanguageBaseFromLanguageId(0x0004 | (1u << 10), ""), 1000);
    EXPECT_EQ(LanguageBaseFromLanguageId(0x0204, ""), 100); // primary 0x204: no row
}

TEST(UseLanguageIndex, MapsTheWordsOfTheSetting) {
    // Words must match exactly, with no leading space, and only the table's own spelling PORTUGESE
    // is accepted. An unknown word gives 0.
    EXPECT_EQ(UseLanguageIndex("ENGLISH"), 1);
    EXPECT_EQ(UseLanguageIndex("PORTUGESE"), 7);
    EXPECT_EQ(UseLanguageIndex("CHINESE-TRAD"), 10);
    EXPECT_EQ(UseLanguageIndex("CHINESE-SIMP"), 11);
    EXPECT_EQ(UseLanguageIndex("RUSSIAN"), 12);
    EXPECT_EQ(UseLanguageIndex("CHOOSE"), kUseLanguageChoose);
    EXPECT_EQ(UseLanguageIndex("PORTUGUESE"), 0);
    EXPECT_EQ(UseLanguageIndex(" ENGLISH"), 0);
    // Every row's base is 100 times its index, which is what lets useLanguage pick a base
    // directly.
    for (const LanguageInfo& l : Languages())
        EXPECT_EQ(l.base, 100 * l.index);
}

TEST(MessageId, IsTheBasePlusTheNumber) {
    // Message 34 in Spanish, base 300, is therefore 334.
    EXPECT_EQ(MessageId(300, 34), 334);
    EXPECT_EQ(MessageId(100, 1), 101);
    EXPECT_EQ(MessageId(1200, 85), 1285);
}

// Decodes UTF-8 into code points, to compare the two spellings of each font name.
std::u32string FromUtf8(const std::string& s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The lead byte gives the number of continuation bytes: below 0x80 none, below 0xE0 one,
        // below 0xF0 two, otherwise three.
        const int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
        // Masking with 0x3F >> extra keeps the lead byte's payload bits: 5, 4 or 3 of them. For
        // example, E5 AE 8B gives 0x05, then 0x16E, then 0x5B8B.
        char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out += cp;
        i += 1 + extra;
    }
    return out;
}

// Each wchar_t is widened on its own, which is enough here because every code point in these font
// names is below 0x10000.
std::u32string FromWide(const wchar_t* w) {
    std::u32string out;
    for (; *w; ++w)
        out += static_cast<char32_t>(*w);
    return out;
}

TEST(FontForLanguage, GivesTheCharacterSetAndFontOfTheTable) {
    struct Case {
        int16_t base;
        uint8_t charset;
        std::u32string font; // empty: unchanged
    };
    // Only bases 800 to 1100 get a font name. Bases 100, 700 and 0 use character set 1, and 1200
    // uses 204, each with no font.
    const Case cases[] = {
        {100, 1, U""},
        {700, 1, U""},
        {800, 128, U"\uFF2D\uFF33\u0020\uFF30\u30B4\u30B7\u30C3\u30AF"},
        {900, 129, U"\uAD74\uB9BC"},
        {1000, 136, U"\u65B0\u7D30\u660E\u9AD4"},
        {1100, 134, U"\u5B8B\u4F53"},
        {1200, 204, U""},
        {0, 1, U""},
    };
    for (const Case& c : cases) {
        const LanguageFont font = FontForLanguage(c.base);
        EXPECT_EQ(font.charset, c.charset) << c.base;
        // Both spellings must be null together, or both present and naming the same font.
        if (c.font.empty()) {
            EXPECT_EQ(font.fontNameUtf8, nullptr) << c.base;
            EXPECT_EQ(font.fontNameWide, nullptr) << c.base;
        } else {
            ASSERT_NE(font.fontNameUtf8, nullptr) << c.base;
            ASSERT_NE(font.fontNameWide, nullptr) << c.base;
            EXPECT_EQ(FromUtf8(font.fontNameUtf8), c.font) << c.base;
            EXPECT_EQ(FromWide(font.fontNameWide), c.font) << c.base;
        }
    }
}

} // namespace
} // namespace qvl
