/*
 * Decides whether the items of a NOINSTALLOS list name the running Windows, using the version
 * numbers, platform id, product type and service-pack text in PlatformInfo. MatchesExclusionList
 * first checks the whole-list words, then splits the list at commas. MatchesWindowsName tests one
 * upper-cased item against each name by substring. A service-pack suffix is compared with the
 * service-pack major number, except for NT4, where it is compared with the service-pack text.
 */
#include "setup/environment/windows_names.h"

#include <optional>
#include <string_view>

#include "setup/base/text.h"

namespace qvl {

namespace {

// The text after the first "SP" of an item, trimmed; nothing without "SP".
std::optional<std::string> ServicePackPart(const std::string& item) {
    const size_t at = item.find("SP");
    if (at == std::string::npos) return std::nullopt;
    // "XPSP2" and "XP SP 2" both yield "2".
    return std::string(text::Trim(std::string_view(item).substr(at + 2)));
}

// 2000, XP, 2003, VISTA and 2008 with "SPn" require service pack n.
bool ServicePackMajorMatches(const std::string& item, const PlatformInfo& p) {
    const auto sp = ServicePackPart(item);
    // An item without "SP" matches any service pack; "2000SP4" needs servicePackMajor 4.
    return !sp || *sp == std::to_string(p.servicePackMajor);
}

bool Is(const PlatformInfo& p, int32_t major, int32_t minor) {
    return p.osMajor == major && p.osMinor == minor;
}

bool MatchesNt4(const std::string& item, const PlatformInfo& p, const std::string& spText) {
    if (!Is(p, 4, 0) || p.platformId != platformid::kNt) return false;
    const auto sp = ServicePackPart(item);
    if (!sp) return true;
    // NT4SP0 means the service-pack text holds no "SERVICE PACK" at all. NT4SP6 needs "SERVICE
    // PACK 6" inside it.
    if (*sp == "0") return !text::Contains(spText, "SERVICE PACK");
    return text::Contains(spText, "SERVICE PACK " + *sp);
}

} // namespace

bool MatchesWindowsName(const std::string& rawItem, const PlatformInfo& p) {
    const std::string item = text::Upper(text::Trim(rawItem));
    const std::string spText = text::Upper(p.servicePackText);
    const bool win95 = Is(p, 4, 0) && p.platformId != platformid::kNt;
    // " B" or " C" in the service-pack text separates 95BC from 95A on a 4.0 non-NT machine.
    const bool spBorC = text::Contains(spText, " B") || text::Contains(spText, " C");
    auto has = [&item](std::string_view name) { return text::Contains(item, name); };

    // "95" and "98" must be the whole item, while the other names match anywhere in it.
    if (item == "95" && win95) return true;
    if (has("95A") && win95 && !spBorC) return true;
    if (has("95BC") && ((win95 && spBorC) || (Is(p, 4, 3) && p.platformId != platformid::kNt)))
        return true;
    if (item == "98" && Is(p, 4, 10)) return true;
    if (has("98ORIG") && Is(p, 4, 10) && !text::Contains(spText, " A")) return true;
    // " A" in the service-pack text separates 98SE from 98ORIG.
    if (has("98SE") && Is(p, 4, 10) && text::Contains(spText, " A")) return true;
    if (has("ME") && Is(p, 4, 90)) return true;
    if (has("NT4") && MatchesNt4(item, p, spText)) return true;

    const bool withSp = ServicePackMajorMatches(item, p);
    if (has("2000") && Is(p, 5, 0) && withSp) return true;
    if (has("XP") && Is(p, 5, 1) && withSp) {
        // XPORIG without an SP suffix matches only service pack 0, while plain "XP" matches any
        // service pack.
        const bool original = !ServicePackPart(item) && has("XPORIG");
        if (!original || p.servicePackMajor == 0) return true;
    }
    if (has("2003") && Is(p, 5, 2) && withSp) return true;
    // 6.0 counts as VISTA only on a workstation. 2008 covers 6.0 on other product types and any
    // 6.1.
    if (has("VISTA") && Is(p, 6, 0) && p.productType == kProductWorkstation && withSp) return true;
    if (has("2008") && withSp &&
        (Is(p, 6, 1) || (Is(p, 6, 0) && p.productType != kProductWorkstation)))
        return true;
    return false;
}

bool MatchesExclusionList(const std::string& list, const PlatformInfo& platform) {
    // These whole-list rules apply before any item is read.
    if (text::Trim(list).empty() || platform.osMajor == 0) return false;
    if (platform.itanium) return true;
    const std::string upper = text::Upper(list);
    if (text::Contains(upper, "ALL64BIT") && platform.is64BitWindows) return true;
    if (text::Contains(upper, "ALL32BIT") && !platform.is64BitWindows) return true;
    size_t start = 0;
    // The raw list is split at commas, and empty pieces are skipped. For example, "XP,,VISTA"
    // tests two items, and a trailing comma adds nothing.
    while (start <= list.size()) {
        const size_t comma = list.find(',', start);
        const size_t end = comma == std::string::npos ? list.size() : comma;
        const std::string item = list.substr(start, end - start);
        if (!text::Trim(item).empty() && MatchesWindowsName(item, platform)) return true;
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return false;
}

} // namespace qvl
