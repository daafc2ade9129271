// File type associations as registry statements.

#include <gtest/gtest.h>

#include "install_fixture.h"
#include "setup/steps/associations.h"
#include "setup/steps/associations_stage.h"

namespace qvl {
namespace {

TEST(AssociationsTest, StatementsOfOneAssociation) {
    ItemLists items;
    // Each association is an extension, an open command and an icon. A bare command gets " %1"
    // appended, while one that already quotes "%1" is kept as given.
    ASSERT_TRUE(items.associations.Append({".abc", "C:\\App\\app.exe", "C:\\App\\app.exe"}));
    ASSERT_TRUE(items.associations.Append({".q", "\"C:\\App\\app.exe\" \"%1\"", "C:\\App\\q.ico"}));
    EXPECT_TRUE(AddAssociationStatements(items));
    // Three keys per association, in order: the extension, then "<extension without dot>file" with
    // its shell\open\command and DefaultIcon subkeys.
    EXPECT_EQ(items.createKeys.All(),
              (std::vector<std::string>{
                  "HKEY_CLASSES_ROOT\\.abc", "HKEY_CLASSES_ROOT\\abcfile\\shell\\open\\command",
                  "HKEY_CLASSES_ROOT\\abcfile\\DefaultIcon", "HKEY_CLASSES_ROOT\\.q",
                  "HKEY_CLASSES_ROOT\\qfile\\shell\\open\\command",
                  "HKEY_CLASSES_ROOT\\qfile\\DefaultIcon"}));
    std::vector<std::string> statements, data;
    for (const SetKeyValueItem& item : items.setKeyValues) {
        EXPECT_EQ(item.valueName, "");
        EXPECT_EQ(item.type, "STRING");
        EXPECT_FALSE(item.condition);
        EXPECT_TRUE(item.usingFile.empty());
        statements.push_back(item.statement);
        data.push_back(item.data);
    }
    EXPECT_EQ(data,
              (std::vector<std::string>{"abcfile", "C:\\App\\app.exe %1", "C:\\App\\app.exe",
                                        "qfile", "\"C:\\App\\app.exe\" \"%1\"", "C:\\App\\q.ico"}));
    // Each statement names a key and then <VALUE><TO> with the data; every value is the unnamed
    // default, typed STRING, with no condition.
    EXPECT_EQ(statements[0], "HKEY_CLASSES_ROOT\\.abc<VALUE><TO>abcfile");
}

// None of the six extensions gets any key or value, the longer .comx and .xexe included, whatever
// their case, and the call still succeeds.
TEST(AssociationsTest, ProgramTypesAreNeverTakenOver) {
    ItemLists items;
    for (const char* ext : {".exe", ".DLL", ".com", ".chm", ".comx", ".xexe"})
        ASSERT_TRUE(items.associations.Append({ext, "C:\\App\\app.exe", "C:\\App\\app.exe"}));
    EXPECT_TRUE(AddAssociationStatements(items));
    EXPECT_TRUE(items.createKeys.Empty());
    EXPECT_TRUE(items.setKeyValues.Empty());
}

// The stage drops it and says so in the log.
TEST(AssociationsTest, AnAssociationThatDoesNotFitIsDroppedWhole) {
    testing::InstallFixture t;
    ASSERT_TRUE(t.log.Open("Demo", {t.run.tempFolder, t.run.sourceFolder, t.install.programPath,
                                    t.run.windowsFolder}));
    ItemLists& items = t.items;
    // The key list is filled to two below its capacity, so the three keys one association needs
    // cannot fit.
    while (items.createKeys.Count() < int(decltype(items.createKeys)::kCapacity) - 2)
        ASSERT_TRUE(items.createKeys.Append("HKEY_CURRENT_USER\\Software\\X"));
    ASSERT_TRUE(items.associations.Append({".abc", "C:\\App\\app.exe", "C:\\App\\app.exe"}));
    // The stage does not fail: it adds none of the association's keys or values, leaves the count
    // where it was and writes one log line.
    EXPECT_FALSE(AssociationStage().AddAssociationStatements(t.context).Failed());
    EXPECT_EQ(items.createKeys.Count(), int(decltype(items.createKeys)::kCapacity) - 2);
    EXPECT_TRUE(items.setKeyValues.Empty());
    EXPECT_EQ(t.LogLines(), std::vector<std::string>{" - Too many registry statements: one or "
                                                     "more file type associations were left out"});
}

} // namespace
} // namespace qvl
