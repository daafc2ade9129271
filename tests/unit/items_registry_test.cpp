/*
 * Tests how the REGISTRY and UNINSTALLREGISTRY sections are read into the item lists through the
 * fixture's ReadSection. Keywords match in any case and may sit anywhere in a line, so one line
 * can add to several lists. Text before the keyword is dropped. A SETKEYVALUE statement is split
 * into key, value, data, type, condition, using-file and line number by the order of its tags. One
 * that lacks <VALUE> or <TO> is dropped with a notice, and reading goes on.
 */
#include <optional>
#include <string>
#include <vector>

#include "setup/base/text.h"
#include "tests/unit/items_fixture.h"

namespace qvl::testing {
namespace {

// The same notice is given for a missing <VALUE>, a missing <TO> or both, so every incomplete
// statement compares equal to this one value.
const Report kIncomplete = Report::Notice(
    "Install Error: One of the registry statements does not have a <VALUE> statement or does "
    "not have a <TO> statement. Both of these are required. If you want to set the value data of "
    "a value to nothing, then leave the text after the <TO> statement blank. Installation will "
    "now continue.");

class RegistryItemsTest : public ItemsTest {};

TEST_F(RegistryItemsTest, KeyAndValueStatementsGoToTheirLists) {
    // Keys and value names lose their trailing spaces and keywords match in any case. A
    // DELETEVALUE with no <VALUE>, or with its <VALUE> before the keyword, adds nothing to the
    // lists.
    ASSERT_TRUE(ReadSection("REGISTRY", "CREATEKEY: HKEY_CURRENT_USER\\Software\\A \n"
                                        "deletekey:HKLM\\Software\\Old\n"
                                        "DELETEVALUE:HKCU\\Software\\A <VALUE> Name \n"
                                        "DELETEVALUE:HKCU\\Software\\NoValueKeyword\n"
                                        "<VALUE>x DELETEVALUE:HKCU\\Software\\ValueBefore")
                    .ok());
    EXPECT_EQ(items.createKeys.All(), std::vector<std::string>{"HKEY_CURRENT_USER\\Software\\A"});
    EXPECT_EQ(items.deleteKeys.All(), std::vector<std::string>{"HKLM\\Software\\Old"});
    EXPECT_EQ(items.deleteValues.All(),
              (std::vector<DeleteValueItem>{{"HKCU\\Software\\A", "Name"}}));
}

struct SetKeyValueCase {
    const char* line;
    SetKeyValueItem expected; // `statement` comes from the line
};

TEST_F(RegistryItemsTest, SetKeyValueStatementsGiveTheirFields) {
    // These cases show the defaults: type STRING, no condition, an empty using-file and line
    // number 0, except that a using-file without <LINENUM> gives 1. The type is upper-cased. Data,
    // condition, type and using-file are trimmed.
    const std::vector<SetKeyValueCase> cases = {
        {"SETKEYVALUE:HKCU\\S <VALUE> V <TO> data ",
         {"HKCU\\S", "V", "data", "STRING", std::nullopt, "", 0, {}}},
        {"setkeyvalue:K<value>V<to>7<type> dword ",
         {"K", "V", "7", "DWORD", std::nullopt, "", 0, {}}},
        // data up to <IF> when no <TYPE> follows <TO>
        {"SETKEYVALUE:K<VALUE>V<TO>d<IF> EXISTS ", {"K", "V", "d", "STRING", "EXISTS", "", 0, {}}},
        // a type after the condition is not read, though it still ends the data
        {"SETKEYVALUE:K<VALUE>V<TO>d<IF>c<TYPE>DWORD",
         {"K", "V", "d<IF>c", "STRING", "c<TYPE>DWORD", "", 0, {}}},
        {"SETKEYVALUE:K<VALUE>V<TO>d<TYPE>BINARY<IF>c<USING> f.reg <LINENUM> 12",
         {"K", "V", "d", "BINARY", "c", "f.reg", 12, {}}},
        // without <TYPE> or <IF> the data runs to the end; the using-file replaces it later
        {"SETKEYVALUE:K<VALUE>V<TO>d<USING> f.reg ",
         {"K", "V", "d<USING> f.reg", "STRING", std::nullopt, "f.reg", 1, {}}},
        // an <IF> before <TO> is no condition
        {"SETKEYVALUE:K<IF><VALUE>V<TO>d", {"K<IF>", "V", "d", "STRING", std::nullopt, "", 0, {}}},
        // empty data is allowed
        {"SETKEYVALUE:K<VALUE>V<TO>", {"K", "V", "", "STRING", std::nullopt, "", 0, {}}},
    };
    for (const SetKeyValueCase& c : cases) {
        SCOPED_TRACE(c.line);
        // Leading spaces are added to every line to show they are trimmed before anything is kept.
        const SettingsOutcome outcome = ReadSection("REGISTRY", std::string("  ") + c.line);
        ASSERT_TRUE(outcome.ok());
        EXPECT_TRUE(outcome.reports.empty());
        ASSERT_EQ(items.setKeyValues.Count(), 1);
        SetKeyValueItem expected = c.expected;
        // The record keeps the trimmed line itself as its statement, so the expected value is
        // built from the case's own text.
        expected.statement = std::string(text::Trim(c.line));
        EXPECT_EQ(items.setKeyValues[1], expected);
    }
}

TEST_F(RegistryItemsTest, IncompleteSetKeyValueStatementsAreDroppedWithANotice) {
    // Each of the first four lines lacks <VALUE> or <TO> after the keyword; a <TO> before the
    // keyword does not count. Each such line gives one notice and no record, and reading carries
    // on to the kept statement and the CREATEKEY after it.
    const SettingsOutcome outcome = ReadSection("REGISTRY", "SETKEYVALUE:K\n"
                                                            "SETKEYVALUE:K<VALUE>V\n"
                                                            "SETKEYVALUE:K<TO>d\n"
                                                            "<TO>d SETKEYVALUE:K<VALUE>V\n"
                                                            "SETKEYVALUE:Kept<VALUE>V<TO>d\n"
                                                            "CREATEKEY:After");
    ASSERT_TRUE(outcome.ok());
    EXPECT_EQ(outcome.reports, std::vector<Report>(4, kIncomplete));
    ASSERT_EQ(items.setKeyValues.Count(), 1);
    EXPECT_EQ(items.setKeyValues[1].key, "Kept");
    EXPECT_EQ(items.createKeys.Count(), 1);
}

TEST_F(RegistryItemsTest, ALineNumberOutsideSixteenBitsEndsTheProgram) {
    // 70000 does not fit in 16 bits, so reading stops with the generic notice as its fatal report.
    // Every list, not only the registry ones, is left empty.
    EXPECT_EQ(ReadSection("REGISTRY", "SETKEYVALUE:K<VALUE>V<TO>d<USING>f<LINENUM>70000").fatal,
              kGenericNotice);
    EXPECT_EQ(items, ItemLists{});
}

TEST_F(RegistryItemsTest, OneLineMayAddToSeveralLists) {
    // The data after <TO> is still searched for keywords, so the CREATEKEY inside it adds a key as
    // well as the set-value record.
    ASSERT_TRUE(ReadSection("REGISTRY", "SETKEYVALUE:K<VALUE>V<TO>CREATEKEY:Inner").ok());
    EXPECT_EQ(items.setKeyValues.Count(), 1);
    EXPECT_EQ(items.createKeys.All(), std::vector<std::string>{"Inner"});
}

TEST_F(RegistryItemsTest, UninstallRegistryKeepsEachStatementFromItsKeyword) {
    // UNINSTALLREGISTRY keeps statement text, not split records. Each string runs from a keyword
    // to the trimmed end of its line, keeping the keyword's case, and a line with no keyword is
    // skipped. A line with two keywords gives one string for each, and here the DELETEVALUE one is
    // listed first.
    ASSERT_TRUE(ReadSection("UNINSTALLREGISTRY", "  deletekey:HKCU\\Software\\A  \n"
                                                 "note SETKEYVALUE:K<VALUE>V<TO>d\n"
                                                 "no statement\n"
                                                 "CREATEKEY:X DELETEVALUE:K<VALUE>V")
                    .ok());
    EXPECT_EQ(
        items.uninstallRegistry.All(),
        (std::vector<std::string>{"deletekey:HKCU\\Software\\A", "SETKEYVALUE:K<VALUE>V<TO>d",
                                  "DELETEVALUE:K<VALUE>V", "CREATEKEY:X DELETEVALUE:K<VALUE>V"}));
}

} // namespace
} // namespace qvl::testing
