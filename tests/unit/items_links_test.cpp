#include <string>
#include <vector>

#include "tests/unit/items_fixture.h"

namespace qvl::testing {
namespace {

struct LinkCase {
    const char* line;
    LinkItem expected;
};

class LinkItemsTest : public ItemsTest {};

TEST_F(LinkItemsTest, LinkLinesGiveTheirFields) {
    const std::vector<LinkCase> cases = {
        {"<PROGRAMFOLDER>\\app.exe<LOCATION>DESKTOPUSER<NAME>My App",
         {"<PROGRAMFOLDER>\\app.exe", "DESKTOPUSER", "My App", "", "<PROGRAMFOLDER>\\app.exe", "0",
          "5"}},
        {" app.exe <location> PROGRAMS\\Tools <name> App <arguments> /x /y <icon> app.ico,2 "
         "<windowstate> maximized",
         {"app.exe", "PROGRAMS\\Tools", "App", "/x /y", "app.ico", "2", "3"}},
        // web addresses get no icon fields
        {"http://www.example.com<LOCATION>DESKTOP<NAME>Site",
         {"http://www.example.com", "DESKTOP", "Site", "", "", "", "5"}},
        {"www.example.com<LOCATION>DESKTOP<NAME>Site<WINDOWSTATE>Min",
         {"www.example.com", "DESKTOP", "Site", "", "", "", "7"}},
        // a comma in the target splits the defaulted icon
        {"a,1.exe<LOCATION>L<NAME>N", {"a,1.exe", "L", "N", "", "a", "1.exe", "5"}},
        // an unknown or blank window state keeps the default
        {"a.exe<LOCATION>L<NAME>N<WINDOWSTATE>hidden", {"a.exe", "L", "N", "", "a.exe", "0", "5"}},
        {"a.exe<LOCATION>L<NAME>N<WINDOWSTATE>   ", {"a.exe", "L", "N", "", "a.exe", "0", "5"}},
        {"a.exe<LOCATION>L<NAME>N<WINDOWSTATE>normal", {"a.exe", "L", "N", "", "a.exe", "0", "5"}},
        // the icon field runs past a "<" that is not <WINDOWSTATE> to the next one
        {"a.exe<LOCATION>L<NAME>N<ICON>i.ico<x>,4<ARGUMENTS>-q",
         {"a.exe", "L", "N", "-q", "i.ico<x>", "4", "5"}},
        {"a.exe<LOCATION>L<NAME>N<ICON> i.ico <WINDOWSTATE>MAX",
         {"a.exe", "L", "N", "", "i.ico", "0", "3"}},
        // the column rule's boundary, counted from 1 in the trimmed line: a "<" in column 13
        // ends the field, one in column 14 does not
        {"<ICON>ab.ico<LOCATION>L<NAME>N", {"<ICON>ab.ico", "L", "N", "", "ab.ico", "0", "5"}},
        {"  <ICON>ab.ico<LOCATION>L<NAME>N", {"<ICON>ab.ico", "L", "N", "", "ab.ico", "0", "5"}},
        {"<ICON>abc.ico<LOCATION>L<NAME>N",
         {"<ICON>abc.ico", "L", "N", "", "abc.ico<LOCATION>L", "0", "5"}},
        {"<ICON>abc.ico<windowstate>min<LOCATION>L<NAME>N",
         {"<ICON>abc.ico<windowstate>min", "L", "N", "", "abc.ico", "0", "7"}},
        // past column 13 with no second "<", the field runs to the end of the line
        {"a.exe<LOCATION>L<NAME>N<ICON>i.ico<x,2", {"a.exe", "L", "N", "", "i.ico<x", "2", "5"}},
    };
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.line);
        ASSERT_TRUE(ReadSection("LINKS", c.line).ok());
        ASSERT_EQ(items.links.Count(), 1);
        EXPECT_EQ(items.links[1], c.expected);
    }
}

TEST_F(LinkItemsTest, LinesWithoutLocationBeforeNameAreIgnoredSilently) {
    const SettingsOutcome outcome = ReadSection("LINKS", "a.exe<NAME>N<LOCATION>L\n"
                                                         "a.exe<LOCATION>L\n"
                                                         "a.exe<NAME>N\n"
                                                         "b.exe<LOCATION>L<NAME>N");
    ASSERT_TRUE(outcome.ok());
    EXPECT_TRUE(outcome.reports.empty());
    ASSERT_EQ(items.links.Count(), 1);
    EXPECT_EQ(items.links[1].target, "b.exe");
}

} // namespace
} // namespace qvl::testing
