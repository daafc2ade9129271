// The Windows names of the exclusion list against machines from 95 to 2008.

#include <gtest/gtest.h>

#include "setup/environment/windows_names.h"

namespace qvl {
namespace {

// The defaults give service pack 0, product type 1 and 32-bit Windows; the 2003 and 2008 machines
// pass 3 as the product type.
PlatformInfo Machine(int32_t major, int32_t minor, int32_t platformId, const char* spText,
                     uint16_t spMajor = 0, uint8_t productType = 1, bool is64 = false) {
    PlatformInfo p;
    p.osMajor = major;
    p.osMinor = minor;
    p.platformId = platformId;
    p.servicePackText = spText;
    p.servicePackMajor = spMajor;
    p.productType = productType;
    p.is64BitWindows = is64;
    return p;
}

const PlatformInfo kWin95 = Machine(4, 0, 1, "");
// Windows 95 variants differ only by their service pack text, as " B" here and " A " for 98SE
// below.
const PlatformInfo kWin95B = Machine(4, 0, 1, " B");
const PlatformInfo kWin98 = Machine(4, 10, 1, "");
const PlatformInfo kWin98SE = Machine(4, 10, 1, " A ");
const PlatformInfo kMe = Machine(4, 90, 1, "");
// The NT4 machines give no servicePackMajor, so "NT4SP6" has to be matched from the text "Service
// Pack 6".
const PlatformInfo kNt4Sp6 = Machine(4, 0, 2, "Service Pack 6");
const PlatformInfo kNt4 = Machine(4, 0, 2, "");
const PlatformInfo k2000Sp4 = Machine(5, 0, 2, "Service Pack 4", 4);
const PlatformInfo kXp = Machine(5, 1, 2, "", 0);
const PlatformInfo kXpSp2 = Machine(5, 1, 2, "Service Pack 2", 2);
const PlatformInfo k2003 = Machine(5, 2, 2, "", 0, 3);
// Vista and Server 2008 differ only in product type, which is what separates "VISTA" from "2008".
const PlatformInfo kVista = Machine(6, 0, 2, "", 0, 1);
const PlatformInfo kServer2008 = Machine(6, 0, 2, "", 0, 3);
const PlatformInfo kSeven64 = Machine(6, 1, 2, "Service Pack 1", 1, 1, true);

// Names are trimmed and case-insensitive, as " 95 " and "98se" show. An SPn suffix requires
// exactly that service pack, with SP0 meaning none, and ORIG or A means the first release of that
// family.
TEST(WindowsNames, EachNameMatchesItsVersions) {
    struct Case {
        const char* item;
        const PlatformInfo& machine;
        bool matches;
    } cases[] = {
        {"95", kWin95, true},
        {"95", kNt4, false},
        {" 95 ", kWin95B, true},
        {"95A", kWin95, true},
        {"95A", kWin95B, false},
        {"95BC", kWin95B, true},
        {"95BC", kWin95, false},
        {"98", kWin98SE, true},
        {"98ORIG", kWin98, true},
        {"98ORIG", kWin98SE, false},
        {"98se", kWin98SE, true},
        {"98SE", kWin98, false},
        {"ME", kMe, true},
        {"ME", kWin98, false},
        {"NT4", kNt4Sp6, true},
        {"NT4", kWin95, false},
        {"NT4SP6", kNt4Sp6, true},
        {"NT4SP5", kNt4Sp6, false},
        {"NT4SP0", kNt4, true},
        {"NT4SP0", kNt4Sp6, false},
        {"2000", k2000Sp4, true},
        {"2000SP4", k2000Sp4, true},
        {"2000SP3", k2000Sp4, false},
        {"XP", kXpSp2, true},
        {"XP", kXp, true},
        {"XPSP2", kXpSp2, true},
        {"XPSP2", kXp, false},
        {"XPSP0", kXp, true},
        {"XPORIG", kXp, true},
        {"XPORIG", kXpSp2, false},
        {"2003", k2003, true},
        {"2003", kXp, false},
        {"VISTA", kVista, true},
        {"VISTA", kServer2008, false},
        {"VISTASP1", kVista, false},
        {"2008", kServer2008, true},
        {"2008", kVista, false},
        {"2008", kSeven64, true},
        {"2008SP1", kSeven64, true},
        {"7", kSeven64, false},
        {"", kXp, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MatchesWindowsName(c.item, c.machine), c.matches) << "'" << c.item << "'";
}

TEST(WindowsNames, WholeListWordsItaniumAndEmptyLists) {
    // Items are split on commas and blanks are trimmed, so " ME" still reads as ME. One item that
    // matches is enough to match the whole list.
    EXPECT_TRUE(MatchesExclusionList("98, ME,XPSP2", kXpSp2));
    EXPECT_FALSE(MatchesExclusionList("98,ME,XPSP1", kXpSp2));
    // An empty item is skipped, and the words ALL32BIT and ALL64BIT pick the machine by
    // is64BitWindows.
    EXPECT_TRUE(MatchesExclusionList(",ALL32BIT", kXp));
    EXPECT_FALSE(MatchesExclusionList(",ALL32BIT", kSeven64));
    EXPECT_TRUE(MatchesExclusionList("all64bit", kSeven64));
    EXPECT_FALSE(MatchesExclusionList("", kXp));
    EXPECT_FALSE(MatchesExclusionList("  ", kXp));

    // Marked as Itanium, the 2003 machine matches a list that names only 95, but an empty list
    // still matches nothing.
    PlatformInfo itanium = k2003;
    itanium.itanium = true;
    EXPECT_TRUE(MatchesExclusionList("95", itanium));
    EXPECT_FALSE(MatchesExclusionList("", itanium));

    // A default PlatformInfo stands for a machine whose version was not read, and it does not
    // match even ALL32BIT.
    PlatformInfo unknown; // the version could not be read
    EXPECT_FALSE(MatchesExclusionList("ALL32BIT", unknown));
}

} // namespace
} // namespace qvl
