// The registry statements: each kind, the statement recorded to undo it, and what is refused.

#include <gtest/gtest.h>

#include "fakes/memory_file_reader.h"
#include "fakes/memory_file_system.h"
#include "fakes/memory_registry.h"
#include "fakes/recording_step_log.h"
#include "setup/steps/registry_statements.h"

namespace qvl {
namespace {

// Roots as the helpers take them. The statements name them by their full `HKEY_...` text.
constexpr uint32_t kHkcu = regroot::kCurrentUser;
constexpr uint32_t kHklm = regroot::kLocalMachine;
constexpr uint32_t kHkcr = regroot::kClassesRoot;

// String data as stored, with its terminating NUL.
std::vector<uint8_t> Sz(const std::string& text) {
    std::vector<uint8_t> bytes(text.begin(), text.end());
    bytes.push_back(0);
    return bytes;
}
// Little-endian DWORD bytes, for example 7 gives 07 00 00 00.
std::vector<uint8_t> Dword(uint32_t n) {
    return {uint8_t(n), uint8_t(n >> 8), uint8_t(n >> 16), uint8_t(n >> 24)};
}

class RegistryStatementsTest : public ::testing::Test {
  protected:
    // Runs the four kinds in the order of the kRegistryStatementKinds table, the order checked in
    // KindsRunInTheFixedOrder.
    void RunAll() {
        for (const RegistryStatementKind& step : kRegistryStatementKinds)
            step.run(context, items);
    }
    // What a value holds now, as the helpers read it.
    RegistryData ValueOf(uint32_t root, const std::string& key, const std::string& name) {
        helpers.ReadValue(root, key, name);
        // Absent and unreadable values both come back as monostate, so they compare equal to
        // RegistryData().
        return helpers.LastRead().status == 0 ? helpers.LastRead().value : RegistryData();
    }
    std::vector<std::string> Recorded() const { return uninstallRegistry.All(); }
    // Builds a statement with STRING type and no condition by default. Its `statement` text is
    // what the log echoes after "T - ": key K, name v and data x give
    // "SETKEYVALUE:K<VALUE>v<TO>x".
    SetKeyValueItem SetValue(std::string key, std::string name, std::string data,
                             std::string type = "STRING",
                             std::optional<std::string> condition = std::nullopt) {
        SetKeyValueItem item;
        item.key = std::move(key);
        item.valueName = std::move(name);
        item.data = std::move(data);
        item.type = std::move(type);
        item.condition = std::move(condition);
        item.statement =
            "SETKEYVALUE:" + item.key + "<VALUE>" + item.valueName + "<TO>" + item.data;
        return item;
    }

    fakes::MemoryRegistry registry;
    RegistryHelpers helpers{registry};
    fakes::MemoryFileSystem files;
    fakes::MemoryFileReader reader{files};
    fakes::RecordingStepLog log;
    UninstallRegistryList uninstallRegistry;
    bool shellRefresh = false;
    ItemLists items;
    // Declared last so that every member it is built from already exists.
    RegistryStatementContext context{helpers, reader, log, uninstallRegistry, shellRefresh, {}};
};

// Before a value is deleted, it is read and recorded as the SETKEYVALUE that would restore it.
TEST_F(RegistryStatementsTest, DeletedValueIsRecordedAsItsRestore) {
    registry.PutValue(kHkcu, "Software\\T", "Text", regtype::kSz, Sz("  old text "));
    registry.PutValue(kHkcu, "Software\\T", "Count", regtype::kDword, Dword(7));
    registry.PutValue(kHkcu, "Software\\T", "Blob", regtype::kBinary, {1, 2});
    struct Case {
        const char* name;
        const char* recorded; // empty: the delete fails and nothing is recorded
    } cases[] = {
        {"Text", "SETKEYVALUE:HKEY_CURRENT_USER\\Software\\T<VALUE>Text<TO>old text"},
        {"Count", "SETKEYVALUE:HKEY_CURRENT_USER\\Software\\T<VALUE>Count<TO>7<TYPE>DWORD"},
        // Neither text nor number: given back with its type and bytes.
        {"Blob", "SETKEYVALUE:HKEY_CURRENT_USER\\Software\\T<VALUE>Blob<TO>0102<TYPE>HEX(3)"},
        {"Missing", ""},
    };
    for (const Case& c : cases) {
        // The fixture's lists and log persist across cases, so each case starts from empty.
        items.Clear();
        uninstallRegistry.Clear();
        log.lines.clear();
        ASSERT_TRUE(items.deleteValues.Append({"HKEY_CURRENT_USER\\Software\\T", c.name}));
        DeleteRegistryValues(context, items);
        // Each statement logs two lines: the statement text, then its outcome.
        const std::string status = *c.recorded ? "T - Success" : "T - Failed";
        EXPECT_EQ(log.lines,
                  (std::vector<std::string>{
                      std::string("T - DELETEVALUE:HKEY_CURRENT_USER\\Software\\T<VALUE>") + c.name,
                      status}));
        EXPECT_EQ(Recorded(),
                  *c.recorded ? std::vector<std::string>{c.recorded} : std::vector<std::string>{})
            << c.name;
        // After each case the value is gone, whether it was deleted or never existed.
        EXPECT_EQ(registry.ValueBytes(kHkcu, "Software\\T", c.name, nullptr), nullptr);
    }
}

// The undo of a key delete is CREATEKEY with the path exactly as written, lower-case root
// included. A path without a root is taken as HKEY_LOCAL_MACHINE, as the removed `Software\\Plain`
// shows.
TEST_F(RegistryStatementsTest, DeletedKeyIsRecordedAsCreateKeyAsWritten) {
    registry.AddKey(kHkcu, "Software\\Gone");
    registry.AddKey(kHklm, "Software\\Plain");
    registry.AddKey(kHkcu, "Software\\Parent\\Child");
    for (const char* key :
         {"hkey_current_user\\Software\\Gone", "Software\\Plain",
          "HKEY_CURRENT_USER\\Software\\Parent", "HKEY_CURRENT_USER\\Software\\None"})
        ASSERT_TRUE(items.deleteKeys.Append(key));
    DeleteRegistryKeys(context, items);
    EXPECT_FALSE(registry.HasKey(kHkcu, "Software\\Gone"));
    EXPECT_FALSE(registry.HasKey(kHklm, "Software\\Plain"));
    EXPECT_TRUE(registry.HasKey(kHkcu, "Software\\Parent")); // no subtree walk
    EXPECT_EQ(Recorded(), (std::vector<std::string>{"CREATEKEY:hkey_current_user\\Software\\Gone",
                                                    "CREATEKEY:Software\\Plain"}));
    EXPECT_EQ(log.lines[5], "T - Failed");
    EXPECT_EQ(log.lines[7], "T - Failed");
}

// A created key records one DELETEKEY for each level it had to make, outer level first. Levels
// that already existed are not recorded.
TEST_F(RegistryStatementsTest, CreatedKeyRecordsEachLevelItMade) {
    registry.AddKey(kHkcu, "Software");
    registry.AddKey(kHklm, "Software");
    registry.AddKey(kHkcu, "Software\\There");
    struct Case {
        const char* key;
        std::vector<std::string> recorded;
        const char* status;
    } cases[] = {
        {"HKEY_CURRENT_USER\\Software\\A\\B",
         {"DELETEKEY:HKEY_CURRENT_USER\\Software\\A",
          "DELETEKEY:HKEY_CURRENT_USER\\Software\\A\\B"},
         "T - Success"},
        {"Software\\X", {"DELETEKEY:HKEY_LOCAL_MACHINE\\Software\\X"}, "T - Success"},
        {"junk HKEY_CURRENT_USER\\Software\\C",
         {"DELETEKEY:HKEY_CURRENT_USER\\Software\\C"},
         "T - Success"},
        {"HKEY_CURRENT_USER\\Software\\There", {}, "T - Failed/key already exists"},
    };
    for (const Case& c : cases) {
        items.Clear();
        uninstallRegistry.Clear();
        log.lines.clear();
        ASSERT_TRUE(items.createKeys.Append(c.key));
        CreateRegistryKeys(context, items);
        EXPECT_EQ(Recorded(), c.recorded) << c.key;
        EXPECT_EQ(log.lines,
                  (std::vector<std::string>{std::string("T - CREATEKEY:") + c.key, c.status}));
    }
    EXPECT_TRUE(registry.HasKey(kHkcu, "Software\\A\\B"));
    EXPECT_TRUE(registry.HasKey(kHklm, "Software\\X"));
    // Only classes-root keys ask for a shell refresh.
    EXPECT_FALSE(shellRefresh);
}

// Each bad path is refused by all four kinds before any registry call is made.
TEST_F(RegistryStatementsTest, UnknownRootOrMalformedPathTouchesNoKey) {
    registry.AddKey(kHkcu, "Software\\Vendor\\Product");
    registry.AddKey(kHklm, "Software\\Vendor");
    const char* keys[] = {
        "HKLM\\Software\\Vendor",                // short root name
        "HKEY_CURRENT_CONFIG\\Software\\Vendor", // a root not taken
        "HKEY_CURRENT_USER\\Software\\Vendor\\", // trailing: the parent would go
        "HKEY_CURRENT_USER\\\\Software\\Vendor", // empty level
        "HKEY_CURRENT_USER\\Software\\\\Vendor", // empty level
        "HKEY_CURRENT_USER",                     // the root itself
        "HKEY_CURRENT_USERS\\Software\\Vendor",  // not the hive name
        "",
    };
    for (const char* key : keys) {
        ASSERT_TRUE(items.deleteKeys.Append(key));
        ASSERT_TRUE(items.createKeys.Append(key));
        ASSERT_TRUE(items.deleteValues.Append({key, "v"}));
        ASSERT_TRUE(items.setKeyValues.Append(SetValue(key, "v", "x")));
    }
    const size_t callsBefore = registry.Calls().size();
    RunAll();
    // The fake logged no call at all, not even an open.
    EXPECT_EQ(registry.Calls().size(), callsBefore);
    EXPECT_TRUE(registry.HasKey(kHkcu, "Software\\Vendor\\Product"));
    EXPECT_TRUE(registry.HasKey(kHklm, "Software\\Vendor"));
    EXPECT_TRUE(Recorded().empty());
    size_t refused = 0;
    for (const std::string& line : log.lines)
        refused += line == "T - Failed/unknown root key or malformed key path";
    // Four kinds times eight paths gives 32 refusals, one per statement.
    EXPECT_EQ(refused, 4 * std::size(keys));
}

TEST_F(RegistryStatementsTest, SetValueDecisionsAndRecords) {
    const std::string key = "HKEY_CURRENT_USER\\Software\\S";
    struct Case {
        const char* label;
        // `before` absent means the value does not exist at the start. `after` as monostate means
        // the statement must leave the value unchanged and record nothing.
        std::optional<std::vector<uint8_t>> before; // none: no value
        uint32_t beforeType;
        SetKeyValueItem item;
        RegistryData after; // monostate: unchanged
        const char* recorded;
    };
    std::vector<Case> cases = {
        {"new string", std::nullopt, 0, SetValue(key, "v", "abc"), std::string("abc"),
         "DELETEVALUE:HKEY_CURRENT_USER\\Software\\S<VALUE>v"},
        {"replaced string", Sz("old "), regtype::kSz, SetValue(key, "v", "new"), std::string("new"),
         "SETKEYVALUE:HKEY_CURRENT_USER\\Software\\S<VALUE>v<TO>old "},
        {"replaced dword", Dword(42), regtype::kDword, SetValue(key, "v", "&H10", "DWORD"),
         uint32_t(16), "SETKEYVALUE:HKEY_CURRENT_USER\\Software\\S<VALUE>v<TO>42<TYPE>DWORD"},
        {"default value", std::nullopt, 0, SetValue(key, "", "d"), std::string("d"),
         "DELETEVALUE:HKEY_CURRENT_USER\\Software\\S<VALUE>"},
        {"notexist on string",
         Sz("x"),
         regtype::kSz,
         SetValue(key, "v", "y", "STRING", "<notexist>"),
         {},
         ""},
        {"notexist on number",
         Dword(1),
         regtype::kDword,
         SetValue(key, "v", "2", "DWORD", "<NOTEXIST>"),
         {},
         ""},
        {"notexist on absent", std::nullopt, 0, SetValue(key, "v", "2", "DWORD", "<NOTEXIST>"),
         uint32_t(2), "DELETEVALUE:HKEY_CURRENT_USER\\Software\\S<VALUE>v"},
        {"exist on absent", std::nullopt, 0, SetValue(key, "v", "y", "STRING", "<EXIST>"), {}, ""},
        {"exist on string", Sz("x"), regtype::kSz, SetValue(key, "v", "y", "STRING", "<EXIST>"),
         std::string("y"), "SETKEYVALUE:HKEY_CURRENT_USER\\Software\\S<VALUE>v<TO>x"},
        {"dword 2 in 2", Dword(2), regtype::kDword, SetValue(key, "v", "9", "DWORD", "2"),
         uint32_t(9), "SETKEYVALUE:HKEY_CURRENT_USER\\Software\\S<VALUE>v<TO>2<TYPE>DWORD"},
        {"dword 2 in 12", Dword(12), regtype::kDword, SetValue(key, "v", "9", "DWORD", "2"),
         uint32_t(9), "SETKEYVALUE:HKEY_CURRENT_USER\\Software\\S<VALUE>v<TO>12<TYPE>DWORD"},
        {"dword 2 in 20", Dword(20), regtype::kDword, SetValue(key, "v", "9", "DWORD", "2"),
         uint32_t(9), "SETKEYVALUE:HKEY_CURRENT_USER\\Software\\S<VALUE>v<TO>20<TYPE>DWORD"},
        {"dword 2 not in 13",
         Dword(13),
         regtype::kDword,
         SetValue(key, "v", "9", "DWORD", "2"),
         {},
         ""},
        {"string condition is case-sensitive",
         Sz("Version 1"),
         regtype::kSz,
         SetValue(key, "v", "y", "STRING", "version"),
         {},
         ""},
        {"string condition contained", Sz("Version 1"), regtype::kSz,
         SetValue(key, "v", "y", "STRING", "sion"), std::string("y"),
         "SETKEYVALUE:HKEY_CURRENT_USER\\Software\\S<VALUE>v<TO>Version 1"},
        {"condition on absent", std::nullopt, 0, SetValue(key, "v", "y", "STRING", "x"), {}, ""},
        {"dword too large", std::nullopt, 0, SetValue(key, "v", "4294967296", "DWORD"), {}, ""},
        {"unsupported type", std::nullopt, 0, SetValue(key, "v", "1", "BINARY"), {}, ""},
    };
    for (Case& c : cases) {
        registry.AddKey(kHkcu, "Software\\S");
        if (c.before)
            registry.PutValue(kHkcu, "Software\\S", c.item.valueName, c.beforeType, *c.before);
        // Read through the helpers so that an unchanged value can be compared against it
        // afterwards.
        const RegistryData before = ValueOf(kHkcu, "Software\\S", c.item.valueName);
        items.Clear();
        uninstallRegistry.Clear();
        log.lines.clear();
        ASSERT_TRUE(items.setKeyValues.Append(c.item));
        SetRegistryValues(context, items);
        const bool written = !std::holds_alternative<std::monostate>(c.after);
        EXPECT_EQ(ValueOf(kHkcu, "Software\\S", c.item.valueName), written ? c.after : before)
            << c.label;
        EXPECT_EQ(log.lines, (std::vector<std::string>{"T - " + c.item.statement,
                                                       written ? "T - Success" : "T - Failed"}))
            << c.label;
        EXPECT_EQ(Recorded(),
                  written ? std::vector<std::string>{c.recorded} : std::vector<std::string>{})
            << c.label;
        // Removed so the next case starts from its own `before`.
        helpers.DeleteValue(kHkcu, "Software\\S", c.item.valueName);
    }
}

// The `<UpgradePath>` token in a condition is replaced by the previous installation folder only
// when one is set.
TEST_F(RegistryStatementsTest, UpgradePathConditionUsesThePreviousFolder) {
    registry.PutValue(kHkcu, "Software\\S", "Path", regtype::kSz, Sz("c:\\old app\\tool.exe"));
    const std::string key = "HKEY_CURRENT_USER\\Software\\S";
    ASSERT_TRUE(items.setKeyValues.Append(
        SetValue(key, "Path", "C:\\New\\tool.exe", "STRING", "<UpgradePath>\\TOOL.EXE")));
    SetRegistryValues(context, items);
    // With no previous folder, the condition text "<UpgradePath>\\TOOL.EXE" is not found in the
    // value, so nothing is written.
    EXPECT_EQ(ValueOf(kHkcu, "Software\\S", "Path"),
              RegistryData(std::string("c:\\old app\\tool.exe")))
        << "without a previous installation the token is plain text";

    context.previousFolder = "C:\\Old App";
    // Now the condition becomes "C:\\Old App\\TOOL.EXE". It matches "c:\\old app\\tool.exe"
    // although the letter case differs.
    SetRegistryValues(context, items);
    EXPECT_EQ(ValueOf(kHkcu, "Software\\S", "Path"),
              RegistryData(std::string("C:\\New\\tool.exe")));
}

TEST_F(RegistryStatementsTest, TwoPercentSignsMakeAnExpandableString) {
    registry.AddKey(kHkcu, "Software\\S");
    ASSERT_TRUE(items.setKeyValues.Append(
        SetValue("HKEY_CURRENT_USER\\Software\\S", "a", "%SystemRoot%\\x")));
    ASSERT_TRUE(items.setKeyValues.Append(SetValue("HKEY_CURRENT_USER\\Software\\S", "b", "100%")));
    SetRegistryValues(context, items);
    uint32_t typeA = 0, typeB = 0;
    ASSERT_NE(registry.ValueBytes(kHkcu, "Software\\S", "a", &typeA), nullptr);
    ASSERT_NE(registry.ValueBytes(kHkcu, "Software\\S", "b", &typeB), nullptr);
    // "%SystemRoot%\\x" holds two percent signs and is stored expandable, while "100%" with one
    // stays a plain string.
    EXPECT_EQ(typeA, regtype::kExpandSz);
    EXPECT_EQ(typeB, regtype::kSz);
}

TEST_F(RegistryStatementsTest, KindsRunInTheFixedOrder) {
    // Written as: set a value, then delete the key that holds it. The key goes first.
    registry.PutValue(kHkcu, "Software\\O", "old", regtype::kSz, Sz("1"));
    ASSERT_TRUE(items.setKeyValues.Append(SetValue("HKEY_CURRENT_USER\\Software\\O", "new", "2")));
    ASSERT_TRUE(items.deleteKeys.Append("HKEY_CURRENT_USER\\Software\\O"));
    ASSERT_TRUE(items.createKeys.Append("HKEY_CURRENT_USER\\Software\\O"));
    ASSERT_TRUE(items.deleteValues.Append({"HKEY_CURRENT_USER\\Software\\O", "old"}));
    RunAll();
    // Each undo reflects the state its statement met. The old value is restored, the deleted key
    // recreated, the recreated key deleted, and the new value removed.
    EXPECT_EQ(Recorded(), (std::vector<std::string>{
                              "SETKEYVALUE:HKEY_CURRENT_USER\\Software\\O<VALUE>old<TO>1",
                              "CREATEKEY:HKEY_CURRENT_USER\\Software\\O",
                              "DELETEKEY:HKEY_CURRENT_USER\\Software\\O",
                              "DELETEVALUE:HKEY_CURRENT_USER\\Software\\O<VALUE>new",
                          }));
    // The value set last survives because the key was deleted and recreated before it.
    EXPECT_EQ(ValueOf(kHkcu, "Software\\O", "new"), RegistryData(std::string("2")));
    EXPECT_EQ(ValueOf(kHkcu, "Software\\O", "old"), RegistryData());
    EXPECT_EQ(kRegistryStatementKinds[0].name, "DeleteValue");
    EXPECT_EQ(kRegistryStatementKinds[3].name, "SetKeyValue");
    // Each statement as the log shows it, then what became of it.
    EXPECT_EQ(log.lines, (std::vector<std::string>{
                             "T - DELETEVALUE:HKEY_CURRENT_USER\\Software\\O<VALUE>old",
                             "T - Success",
                             "T - DELETEKEY:HKEY_CURRENT_USER\\Software\\O",
                             "T - Success",
                             "T - CREATEKEY:HKEY_CURRENT_USER\\Software\\O",
                             "T - Success",
                             "T - SETKEYVALUE:HKEY_CURRENT_USER\\Software\\O<VALUE>new<TO>2",
                             "T - Success",
                         }));
}

// A classes-root path requests a shell refresh even when the statement fails.
TEST_F(RegistryStatementsTest, ClassesRootTurnsTheShellRefreshOnEvenWhenItFails) {
    ASSERT_TRUE(items.deleteKeys.Append("HKEY_CLASSES_ROOT\\.none"));
    DeleteRegistryKeys(context, items);
    EXPECT_EQ(log.lines.back(), "T - Failed");
    EXPECT_TRUE(shellRefresh);

    shellRefresh = false;
    items.Clear();
    ASSERT_TRUE(items.createKeys.Append("HKEY_CLASSES_ROOT\\.abc"));
    CreateRegistryKeys(context, items);
    EXPECT_TRUE(registry.HasKey(kHkcr, ".abc"));
    EXPECT_TRUE(shellRefresh);
}

TEST_F(RegistryStatementsTest, DataFromAUsingFile) {
    registry.AddKey(kHkcu, "Software\\U");
    // A using file supplies the data from the line given by `lineNumber`, counted from 1. Lines
    // end at CR LF, a bare CR or a bare LF, and surrounding spaces are trimmed.
    files.AddFile("C:\\data\\three.txt", "first\r\n  second  \r\nthird\r\n");
    files.AddFile("C:\\data\\bare.txt", "a\rb\nc");
    files.AddFile("C:\\data\\empty.txt", "");
    files.AddFile("C:\\data\\numbers.txt", "12\r\n&H20\r\n");
    files.AddFile("C:\\data\\locked.txt", "x\r\n");
    reader.FailReadsOf("C:\\data\\locked.txt");
    struct Case {
        const char* file;
        int16_t line;
        const char* type;
        RegistryData written;
    } cases[] = {
        {"C:\\data\\three.txt", 1, "STRING", std::string("first")},
        {"C:\\data\\three.txt", 2, "STRING", std::string("second")},
        {"C:\\data\\three.txt", 5, "STRING", std::string("third")},
        {"C:\\data\\bare.txt", 2, "STRING", std::string("b")},
        {"C:\\data\\bare.txt", 9, "STRING", std::string("c")},
        {"C:\\data\\empty.txt", 1, "STRING", std::string("")},
        {"C:\\data\\empty.txt", 1, "DWORD", uint32_t(0)},
        {"C:\\data\\numbers.txt", 2, "DWORD", uint32_t(32)},
        {"C:\\data\\missing.txt", 1, "STRING", std::string("own data")},
        {"C:\\data\\locked.txt", 1, "STRING", std::string("own data")},
    };
    for (const Case& c : cases) {
        items.Clear();
        SetKeyValueItem item = SetValue("HKEY_CURRENT_USER\\Software\\U", "v",
                                        std::string(c.type) == "DWORD" ? "77" : "own data", c.type);
        item.usingFile = c.file;
        item.lineNumber = c.line;
        ASSERT_TRUE(items.setKeyValues.Append(item));
        SetRegistryValues(context, items);
        EXPECT_EQ(ValueOf(kHkcu, "Software\\U", "v"), c.written) << c.file << " line " << c.line;
    }
}

TEST_F(RegistryStatementsTest, HugeUsingFileIsReadOnlyAsFarAsNeeded) {
    fakes::MemoryFileReader bigReader(files, 64 * 1024);
    RegistryStatementContext big{helpers, bigReader, log, uninstallRegistry, shellRefresh, {}};
    registry.AddKey(kHkcu, "Software\\U");
    // 2 GiB of short lines: only the first ones are read.
    bigReader.AddGenerated("C:\\big.txt", uint64_t(2) << 30, [](uint64_t at) {
        return at % 4 == 3 ? '\n' : char('0' + at / 4 % 10);
    });
    // One line of 8 MiB, longer than any value: the statement keeps its data.
    bigReader.AddGenerated("C:\\oneline.txt", uint64_t(8) << 20, [](uint64_t) { return 'x'; });
    for (const char* file : {"C:\\big.txt", "C:\\oneline.txt"}) {
        items.Clear();
        SetKeyValueItem item = SetValue("HKEY_CURRENT_USER\\Software\\U", file, "own data");
        item.usingFile = file;
        item.lineNumber = 3;
        ASSERT_TRUE(items.setKeyValues.Append(item));
        SetRegistryValues(big, items);
    }
    EXPECT_EQ(ValueOf(kHkcu, "Software\\U", "C:\\big.txt"), RegistryData(std::string("222")));
    EXPECT_EQ(ValueOf(kHkcu, "Software\\U", "C:\\oneline.txt"),
              RegistryData(std::string("own data")));
    // Under 9 MiB read overall: the 2 GiB file is read only up to its third line, and the single
    // line is not read much past its 8 MiB.
    EXPECT_LT(bigReader.BytesRead(), (uint64_t(8) << 20) + (uint64_t(1) << 20));
}

// When the uninstall list is already at capacity, the undo record is not appended. The log names
// the statement that can no longer be undone, and the count stays at capacity.
TEST_F(RegistryStatementsTest, FullUninstallListIsLoggedNotOverrun) {
    for (size_t i = 0; i < UninstallRegistryList::kCapacity; ++i)
        ASSERT_TRUE(uninstallRegistry.Append("x"));
    ASSERT_TRUE(items.createKeys.Append("HKEY_CURRENT_USER\\Software\\Late"));
    CreateRegistryKeys(context, items);
    EXPECT_EQ(uninstallRegistry.Count(), int(UninstallRegistryList::kCapacity));
    EXPECT_EQ(log.lines.back(), "T - The uninstall registry list is full, so the uninstaller will "
                                "not undo: DELETEKEY:HKEY_CURRENT_USER\\Software\\Late");
}

} // namespace
} // namespace qvl
