#pragma once
// Language selection and the message table, portable part. The Win32 side
// (ApplyLanguageFont, the string lookup) reads the tables below.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qvl {

inline constexpr int kLanguageCount = 12;
inline constexpr int kMessagesPerLanguage = 85;
inline constexpr int16_t kEnglishBase = 100;
// USELANGUAGE "CHOOSE": an index that no rule of SelectLanguage selects.
inline constexpr int16_t kUseLanguageChoose = 999;

struct LanguageInfo {
    int16_t index;      // USELANGUAGE index, 1..12
    const char* word;   // the word of USELANGUAGE, DISABLELANGUAGE and the disclaimer section
    int16_t base;       // LanguageBase
    uint16_t primaryId; // primary language id of the automatic choice (Chinese: 0x04)
    uint8_t charset;    // character set given to the adapted controls
    // Font name for the adapted controls; null when the font name stays unchanged.
    const char* fontNameUtf8;
    const wchar_t* fontNameWide;
};

// The twelve languages in table order (index 1 first).
const std::array<LanguageInfo, kLanguageCount>& Languages();

// The language of a LanguageBase (100, 200 .. 1200); null for any other value.
const LanguageInfo* LanguageOfBase(int16_t languageBase);

// The index that a USELANGUAGE value (already upper-cased, compared whole) stores: 1..12,
// kUseLanguageChoose (999) for "CHOOSE", 0 for anything else (the setting stays unchanged).
int16_t UseLanguageIndex(std::string_view upperValue);

// Message N of the active language: the resource string LanguageBase + N.
constexpr int MessageId(int languageBase, int n) {
    return languageBase + n;
}

struct LanguageInputs {
    int16_t useLanguage = 0;            // the setting USELANGUAGE: 0 none, 1..12, 999 CHOOSE
    std::string disableLanguage;        // the setting DISABLELANGUAGE
    int16_t currentBase = kEnglishBase; // LanguageBase before this choice (kept for CHOOSE)
    // The system's default language id; no value when the system call failed.
    std::optional<uint32_t> systemLanguageId;
    // The fallback's locale texts from the registry, each without a value when it cannot be
    // read; the second wins when both are there:
    // HKEY_USERS\.DEFAULT\Control Panel\International "Locale" and
    // HKEY_CURRENT_USER\Control Panel\Desktop "ResourceLocale".
    std::optional<std::string> defaultUserLocale;
    std::optional<std::string> userResourceLocale;
};

// SelectLanguage: the new LanguageBase. Never fails; every failure path ends in English.
int16_t SelectLanguage(const LanguageInputs& input);

// The automatic choice from a language id (steps 2.1 to 2.3), exposed for tests.
int16_t LanguageBaseFromLanguageId(uint32_t languageId, std::string_view disableLanguage);

// What ApplyLanguageFont gives a control for a LanguageBase: 800..1100 set the character set
// and the font name; 1200 only the character set 204; any other value the character set 1.
struct LanguageFont {
    uint8_t charset = 1;
    const char* fontNameUtf8 = nullptr; // null: keep the control's font name
    const wchar_t* fontNameWide = nullptr;
};
LanguageFont FontForLanguage(int16_t languageBase);

} // namespace qvl
