#include "setup/definition/language.h"

#include <algorithm>
#include <cmath>

#include "setup/base/text.h"
#include "setup/definition/conversions.h"

namespace qvl {
namespace {

constexpr uint16_t kChinesePrimary = 0x04;

// Font names as the table gives them: MS PGothic in Japanese characters, Gulim, PMingLiU and
// SimSun in their own scripts.
constexpr std::array<LanguageInfo, kLanguageCount> kLanguages = {{
    {1, "ENGLISH", 100, 0x09, 1, nullptr, nullptr},
    {2, "FRENCH", 200, 0x0C, 1, nullptr, nullptr},
    {3, "SPANISH", 300, 0x0A, 1, nullptr, nullptr},
    {4, "GERMAN", 400, 0x07, 1, nullptr, nullptr},
    {5, "ITALIAN", 500, 0x10, 1, nullptr, nullptr},
    {6, "DUTCH", 600, 0x13, 1, nullptr, nullptr},
    {7, "PORTUGESE", 700, 0x16, 1, nullptr, nullptr},
    {8, "JAPANESE", 800, 0x11, 128,
     "\xEF\xBC\xAD\xEF\xBC\xB3 \xEF\xBC\xB0\xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF",
     L"\uFF2D\uFF33\u0020\uFF30\u30B4\u30B7\u30C3\u30AF"},
    {9, "KOREAN", 900, 0x12, 129, "\xEA\xB5\xB4\xEB\xA6\xBC", L"\uAD74\uB9BC"},
    {10, "CHINESE-TRAD", 1000, kChinesePrimary, 136,
     "\xE6\x96\xB0\xE7\xB4\xB0\xE6\x98\x8E\xE9\xAB\x94", L"\u65B0\u7D30\u660E\u9AD4"},
    {11, "CHINESE-SIMP", 1100, kChinesePrimary, 134, "\xE5\xAE\x8B\xE4\xBD\x93", L"\u5B8B\u4F53"},
    {12, "RUSSIAN", 1200, 0x19, 204, nullptr, nullptr},
}};

const LanguageInfo& Lang(int index) {
    return kLanguages[static_cast<std::size_t>(index - 1)];
}

// The rows of the automatic choice in test order; Chinese per sublanguage 1 to 5.
struct AutoRow {
    int index;
    int sublanguage; // 0: any
};
// Sized by its rows: a spare zero row would name language 0, before the table's start,
// which a language id of primary language 0 (0x0400, 0x0800 ..) then matched.
constexpr AutoRow kAutoRows[] = {
    {1, 0}, {2, 0},  {3, 0},  {4, 0},  {5, 0},  {6, 0},  {7, 0},  {8, 0},
    {9, 0}, {10, 1}, {11, 2}, {10, 3}, {11, 4}, {10, 5}, {12, 0},
};
static_assert(std::ranges::all_of(kAutoRows, [](const AutoRow& row) {
    return row.index >= 1 && row.index <= kLanguageCount;
}));

constexpr int16_t kNoMatch = 99;

// The fallback: the locale text read as a decimal whole number, whose decimal digits are then
// read again as hexadecimal digits ("00000409" gives 0x409). No value, which means English,
// when the decimal number is 0 or unreadable, or when no id can be formed from it (a negative
// number, or more digits than a 32-bit id holds).
std::optional<uint32_t> FallbackLanguageId(const std::string& localeText) {
    const auto decimal = StrictNumber(localeText);
    if (!decimal || std::fabs(*decimal) > 2147483647.0) return std::nullopt;
    const double n = RoundHalfEven(*decimal);
    if (n <= 0) return std::nullopt;
    const std::string digits = std::to_string(static_cast<long long>(n));
    if (digits.size() > 8) return std::nullopt;
    return static_cast<uint32_t>(std::stoul(digits, nullptr, 16));
}

} // namespace

const std::array<LanguageInfo, kLanguageCount>& Languages() {
    return kLanguages;
}

const LanguageInfo* LanguageOfBase(int16_t languageBase) {
    for (const LanguageInfo& l : kLanguages) {
        if (l.base == languageBase) return &l;
    }
    return nullptr;
}

int16_t UseLanguageIndex(std::string_view upperValue) {
    if (upperValue == "CHOOSE") return kUseLanguageChoose;
    for (const LanguageInfo& l : kLanguages) {
        if (upperValue == l.word) return l.index;
    }
    return 0;
}

int16_t LanguageBaseFromLanguageId(uint32_t languageId, std::string_view disableLanguage) {
    const uint32_t id = languageId & 0xFFFF;
    const uint32_t primary = id & 0x3FF;
    const double sublanguage = RoundHalfEven(id / 1024.0);
    const std::string disabled = text::Upper(disableLanguage);
    int16_t base = kNoMatch;
    for (const AutoRow& row : kAutoRows) {
        const LanguageInfo& l = Lang(row.index);
        if (primary != l.primaryId) continue;
        if (row.sublanguage != 0 && sublanguage != row.sublanguage) continue;
        if (text::Contains(disabled, l.word)) continue;
        base = l.base; // later matches overwrite earlier ones
    }
    return base == kNoMatch ? kEnglishBase : base;
}

int16_t SelectLanguage(const LanguageInputs& input) {
    if (input.useLanguage >= 1 && input.useLanguage <= kLanguageCount) {
        return static_cast<int16_t>(100 * input.useLanguage);
    }
    if (input.useLanguage != 0) return input.currentBase; // CHOOSE keeps the earlier
    if (input.systemLanguageId && (*input.systemLanguageId & 0xFFFF) != 0) {
        return LanguageBaseFromLanguageId(*input.systemLanguageId, input.disableLanguage);
    }
    // The system gave nothing usable: the locale text of the registry, the second value
    // winning when both can be read.
    std::string locale;
    if (input.defaultUserLocale) locale = *input.defaultUserLocale;
    if (input.userResourceLocale) locale = *input.userResourceLocale;
    const auto fallbackId = FallbackLanguageId(locale);
    if (!fallbackId) return kEnglishBase;
    return LanguageBaseFromLanguageId(*fallbackId, input.disableLanguage);
}

LanguageFont FontForLanguage(int16_t languageBase) {
    switch (languageBase) {
    case 800:
    case 900:
    case 1000:
    case 1100: {
        const LanguageInfo* l = LanguageOfBase(languageBase);
        return {l->charset, l->fontNameUtf8, l->fontNameWide};
    }
    case 1200:
        return {204, nullptr, nullptr};
    default:
        return {1, nullptr, nullptr};
    }
}

} // namespace qvl
