// A value the registry statements overwrite or delete comes back with its own type and bytes,
// whatever that type: through the line recorded in QVLun.dat and carried out by the
// uninstaller, and through the rollback of the run.

#include <gtest/gtest.h>

#include "fakes/memory_file_reader.h"
#include "fakes/recording_step_log.h"
#include "install_fixture.h"
#include "pellox/digests/text_form.h"
#include "setup/engine/rollback.h"
#include "setup/steps/registry_statements.h"
#include "setup/steps/uninstall_file.h"
#include "setup/steps/uninstall_file_reader.h"
#include "uninstaller/registry_statement.h"
#include "uninstaller/registry_undo.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qvl {
namespace {

// Every case works on the one value named "v" under this current-user subkey; kKeyText is the same
// key spelled the way the registry statements spell it, root name first.
constexpr uint32_t kHkcu = regroot::kCurrentUser;
const std::string kSubkey = "Software\\Kept";
const std::string kKeyText = "HKEY_CURRENT_USER\\" + kSubkey;

// Stores the text with its terminating zero, as a text value holds it, so Text("") is one zero
// byte and not an empty vector; that is why the "empty REG_SZ" case records an empty "<TO>" text
// while its stored bytes are not empty.
std::vector<uint8_t> Text(const std::string& text) {
    std::vector<uint8_t> bytes(text.begin(), text.end());
    bytes.push_back(0);
    return bytes;
}

// "type:bytes in hex", so that a difference shows in a failure.
std::string Described(const StoredRegistryValue& value) {
    return std::to_string(value.type) + ":" +
           pellox::hex_text(value.bytes.data(), value.bytes.size());
}

// ValueBytes gives null when "v" is missing, and that gives "absent", which is what the deletion
// test expects right after the install.
std::string ValueIn(const fakes::MemoryRegistry& registry) {
    StoredRegistryValue value;
    const std::vector<uint8_t>* bytes = registry.ValueBytes(kHkcu, kSubkey, "v", &value.type);
    if (!bytes) return "absent";
    value.bytes = *bytes;
    return Described(value);
}

// One kind of stored value: `before` is put in place before the install, `statementType` decides
// how the overwriting statement writes "5", and `recorded` is the tail of the line expected in the
// uninstall list.
struct TypeCase {
    const char* label;
    StoredRegistryValue before;
    const char* statementType; // of the SETKEYVALUE that overwrites the value
    std::string recorded;      // the statement that restores it, after "<VALUE>v<TO>"
};

// A value whose type and bytes a plain line can carry is recorded plainly: REG_DWORD {7, 1, 0, 0}
// is little-endian 7 + 1 × 256 = 263, giving "263<TYPE>DWORD". Any other value is recorded as its
// bytes in hex with HEX(n), where n is the Windows registry type number (1 text, 2 expandable
// text, 3 binary, 4 DWORD, 7 multi-string, 11 QWORD). An empty value gives nothing before
// "<TYPE>".
const std::vector<TypeCase>& Cases() {
    static const std::vector<TypeCase> cases = {
        {"REG_SZ", {regtype::kSz, Text("old text")}, "STRING", "old text"},
        {"empty REG_SZ", {regtype::kSz, Text("")}, "STRING", ""},
        {"REG_EXPAND_SZ", {regtype::kExpandSz, Text("%TEMP%\\old")}, "STRING", "%TEMP%\\old"},
        // Plain lines would bring these back as the other text type.
        {"REG_EXPAND_SZ without two % signs",
         {regtype::kExpandSz, Text("C:\\old")},
         "STRING",
         "433A5C6F6C6400<TYPE>HEX(2)"},
        {"REG_SZ with two % signs", {regtype::kSz, Text("%a%")}, "STRING", "25612500<TYPE>HEX(1)"},
        {"REG_DWORD", {regtype::kDword, {7, 1, 0, 0}}, "DWORD", "263<TYPE>DWORD"},
        {"REG_QWORD",
         {regtype::kQword, {8, 7, 6, 5, 4, 3, 2, 1}},
         "DWORD",
         "0807060504030201<TYPE>HEX(11)"},
        {"REG_BINARY",
         {regtype::kBinary, {0x00, 0xFF, 0x3C, 0x0D, 0x0A}},
         "STRING",
         "00FF3C0D0A<TYPE>HEX(3)"},
        {"empty REG_BINARY", {regtype::kBinary, {}}, "DWORD", "<TYPE>HEX(3)"},
        {"REG_MULTI_SZ",
         {regtype::kMultiSz, {'a', 0, 'b', 'c', 0, 0}},
         "STRING",
         "610062630000<TYPE>HEX(7)"},
        {"empty REG_MULTI_SZ", {regtype::kMultiSz, {}}, "STRING", "<TYPE>HEX(7)"},
    };
    return cases;
}

// Chooses which statement the fixture runs against the value.
enum class Change { Overwritten, Deleted };

// One install over the in-memory machine that changes the value, then what undoes it.
struct ValueChangedByTheInstall : testing::InstallFixture {
    // The step context is wired so that each change the statement makes is recorded twice: as a
    // line in uninstallRegistry for QVLun.dat, and as an entry in the fixture's journal for
    // rollback.
    fakes::MemoryFileReader reader{memory};
    fakes::RecordingStepLog stepLog;
    UninstallRegistryList uninstallRegistry;
    bool shellRefresh = false;
    RegistryStatementContext statements{registryHelpers, reader,        stepLog, uninstallRegistry,
                                        shellRefresh,    std::string(), &journal};

    // Puts `before` in place, then runs one statement. The deletion goes through the delete-values
    // list, and the overwrite is a SETKEYVALUE that writes "5" with the case's type. The EXPECT on
    // Append catches a list that refuses the item.
    ValueChangedByTheInstall(const TypeCase& c, Change change) {
        registry.PutValue(kHkcu, kSubkey, "v", c.before.type, c.before.bytes);
        ItemLists statementItems;
        if (change == Change::Deleted) {
            EXPECT_TRUE(statementItems.deleteValues.Append({kKeyText, "v"}));
            DeleteRegistryValues(statements, statementItems);
        } else {
            SetKeyValueItem item;
            item.key = kKeyText;
            item.valueName = "v";
            item.data = "5";
            item.type = c.statementType;
            item.statement = "SETKEYVALUE:" + kKeyText + "<VALUE>v<TO>5";
            EXPECT_TRUE(statementItems.setKeyValues.Append(item));
            SetRegistryValues(statements, statementItems);
        }
    }

    // QVLun.dat as the install writes it, read and carried out by the uninstaller on a copy of
    // the machine as the install left it.
    std::string AfterUninstall() {
        // The recorded lines go through the real file text and its reader, not straight to the
        // uninstaller, so the format has to carry every type. The file has to read back with no
        // problems.
        UninstallFileInput input;
        input.name = "Demo";
        input.uninstallRegistry = uninstallRegistry.All();
        const UninstallDefinition definition = ReadUninstallFile(UninstallFileText(input));
        EXPECT_TRUE(definition.problems.empty());
        // Works on a copy, so `registry` keeps the state the install left and AfterRollback can
        // still start from that state.
        fakes::MemoryRegistry machine = registry;
        for (const std::string& line : definition.registry) {
            const uninstaller::StatementParse parsed = uninstaller::ParseRegistryStatement(line);
            EXPECT_TRUE(parsed.statement) << line << ": " << parsed.problem;
            // A line that does not parse is reported by the EXPECT above and then skipped, so the
            // remaining lines are still carried out.
            if (!parsed.statement) continue;
            EXPECT_TRUE(
                uninstaller::CarryOut(machine, definition.sixtyFourBitMode, *parsed.statement))
                << line;
        }
        return ValueIn(machine);
    }

    // Undoes the journal on `registry` itself, which is why AfterUninstall has to use a copy when
    // both are called.
    std::string AfterRollback() {
        RollbackInstall(context);
        return ValueIn(registry);
    }
};

// A fresh fixture for each case keeps one case's registry and journal from leaking into the next.
// The ASSERT_NE makes sure the install really changed the value, so a restore cannot pass by doing
// nothing.
TEST(RegistryValueTypes, OverwrittenValueComesBackWithItsTypeAndBytes) {
    for (const TypeCase& c : Cases()) {
        SCOPED_TRACE(c.label);
        auto install = std::make_unique<ValueChangedByTheInstall>(c, Change::Overwritten);
        ASSERT_EQ(install->stepLog.lines.back(), "T - Success");
        ASSERT_NE(ValueIn(install->registry), Described(c.before));
        EXPECT_EQ(
            install->uninstallRegistry.All(),
            std::vector<std::string>{"SETKEYVALUE:" + kKeyText + "<VALUE>v<TO>" + c.recorded});
        EXPECT_EQ(install->AfterUninstall(), Described(c.before));
        EXPECT_EQ(install->AfterRollback(), Described(c.before));
    }
}

// The same DWORD that a DWORD statement records as a number is recorded here as four hex bytes
// with HEX(4), so the uninstaller writes it back as a DWORD and not as text. `recorded` goes
// unused, because the expected line is written out here.
TEST(RegistryValueTypes, ANumberOverwrittenAsTextComesBackAsANumber) {
    const TypeCase number{"REG_DWORD under text", {regtype::kDword, {7, 0, 0, 0}}, "STRING", ""};
    ValueChangedByTheInstall install(number, Change::Overwritten);
    EXPECT_EQ(
        install.uninstallRegistry.All(),
        std::vector<std::string>{"SETKEYVALUE:" + kKeyText + "<VALUE>v<TO>07000000<TYPE>HEX(4)"});
    EXPECT_EQ(install.AfterUninstall(), Described(number.before));
}

// A deleted value is recorded with the same restoring line as an overwritten one, so both tests
// share the `recorded` strings of Cases().
TEST(RegistryValueTypes, DeletedValueComesBackWithItsTypeAndBytes) {
    for (const TypeCase& c : Cases()) {
        SCOPED_TRACE(c.label);
        auto install = std::make_unique<ValueChangedByTheInstall>(c, Change::Deleted);
        ASSERT_EQ(install->stepLog.lines.back(), "T - Success");
        ASSERT_EQ(ValueIn(install->registry), "absent");
        EXPECT_EQ(
            install->uninstallRegistry.All(),
            std::vector<std::string>{"SETKEYVALUE:" + kKeyText + "<VALUE>v<TO>" + c.recorded});
        EXPECT_EQ(install->AfterUninstall(), Described(c.before));
        EXPECT_EQ(install->AfterRollback(), Described(c.before));
    }
}

} // namespace
} // namespace qvl
