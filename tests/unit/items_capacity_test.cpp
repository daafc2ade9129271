/*
 * Checks that each item list read from a definition section takes exactly its capacity, and that
 * one line more ends the read with the generic definition notice and leaves every list empty. A
 * CapacityCase names a section, builds numbered item lines from a prefix and suffix, and reads
 * back the matching list's count. The shared fixture reads the section and keeps the lists in
 * `items`. A direct BoundedList check shows the same limit and its indexing from 1.
 */
#include <functional>
#include <string>
#include <vector>

#include "tests/unit/items_fixture.h"

namespace qvl::testing {
namespace {

struct CapacityCase {
    const char* section;
    const char* prefix; // one item per line: prefix, number, suffix
    const char* suffix;
    int capacity;
    int reserved; // items present before the first line (the uninstaller's slot)
    // Picks the case's own list out of the read lists, so one loop can check every section,
    // including the four REGISTRY keywords that share 600.
    std::function<int(const ItemLists&)> count;
};

const std::vector<CapacityCase>& Cases() {
    static const std::vector<CapacityCase> cases = {
        {"INSTALL", "f", ".exe<TO><PROGRAMFOLDER>", 4000, 1,
         [](const ItemLists& l) { return l.installItems.Count(); }},
        {"UPGRADEFILES", "old", "<TO>new", 2000, 0,
         [](const ItemLists& l) { return l.upgradeFiles.Count(); }},
        {"LINKS", "a", ".exe<LOCATION>DESKTOP<NAME>N", 500, 0,
         [](const ItemLists& l) { return l.links.Count(); }},
        {"REGISTRY", "CREATEKEY:K", "", 600, 0,
         [](const ItemLists& l) { return l.createKeys.Count(); }},
        {"REGISTRY", "DELETEKEY:K", "", 600, 0,
         [](const ItemLists& l) { return l.deleteKeys.Count(); }},
        {"REGISTRY", "DELETEVALUE:K", "<VALUE>V", 600, 0,
         [](const ItemLists& l) { return l.deleteValues.Count(); }},
        {"REGISTRY", "SETKEYVALUE:K", "<VALUE>V<TO>d", 600, 0,
         [](const ItemLists& l) { return l.setKeyValues.Count(); }},
        {"UNINSTALLFILES", "C:\\f", ".txt", 3500, 0,
         [](const ItemLists& l) { return l.uninstallFileList.Count(); }},
        {"UNINSTALLREGISTRY", "DELETEKEY:K", "", 2500, 0,
         [](const ItemLists& l) { return l.uninstallRegistry.Count(); }},
        {"RUNPROGRAMS", "p", ".exe", 100, 0,
         [](const ItemLists& l) { return l.runPrograms.Count(); }},
        {"UNINSTALLRUNPROGRAMS", "p", ".exe", 100, 0,
         [](const ItemLists& l) { return l.uninstallPrograms.Count(); }},
        {"MISCELLANEOUS", "FILETYPEASSOCIATE:e", "<WITH>p.exe", 50, 0,
         [](const ItemLists& l) { return l.associations.Count(); }},
    };
    return cases;
}

class CapacityTest : public ItemsTest {};

TEST_F(CapacityTest, EachListTakesItsCapacityAndNoMore) {
    for (const CapacityCase& c : Cases()) {
        SCOPED_TRACE(std::string(c.section) + " " + c.prefix);
        // For INSTALL, 4000 - 1 = 3999 lines plus the uninstaller's slot fill the list; every
        // other section needs as many lines as its capacity.
        const int lines = c.capacity - c.reserved;
        ASSERT_TRUE(ReadSection(c.section, Numbered(lines, c.prefix, c.suffix)).ok());
        EXPECT_EQ(c.count(items), c.capacity);

        // One line past the capacity is fatal rather than silently dropped.
        EXPECT_EQ(ReadSection(c.section, Numbered(lines + 1, c.prefix, c.suffix)).fatal,
                  kGenericNotice);
        EXPECT_EQ(items, ItemLists{}); // nothing half read
    }
}

TEST_F(CapacityTest, TheLastItemOfAFullListIsTheLastLine) {
    ASSERT_TRUE(ReadSection("RUNPROGRAMS", Numbered(100, "p", ".exe")).ok());
    // Indexing starts at 1, so item 100 is the last line read.
    EXPECT_EQ(items.runPrograms[1].command, "p1.exe");
    EXPECT_EQ(items.runPrograms[100].command, "p100.exe");
}

TEST(BoundedList, AppendStopsAtTheCapacity) {
    BoundedList<int, 2> list;
    EXPECT_TRUE(list.Append(7));
    EXPECT_TRUE(list.Append(8));
    EXPECT_TRUE(list.Full());
    // Appending to a full list reports false and leaves the count at 2.
    EXPECT_FALSE(list.Append(9));
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list[1], 7);
    EXPECT_EQ(list[2], 8);
}

} // namespace
} // namespace qvl::testing
