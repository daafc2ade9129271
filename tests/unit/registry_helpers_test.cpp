/*
 * Exercises RegistryHelpers against an in-memory registry fake that logs every call. It checks
 * which view, and so which pair of access masks, the policy selects, and that reads open keys with
 * the read mask and changes use the write mask. It also covers how values are read and converted
 * by type, how WriteValue picks the stored type and encodes data, how keys are created and deleted
 * without walking subtrees, and when deletion names the 64-bit view. The fixture checks after
 * every test that no key handle was left open, failed calls included.
 */
#include "setup/base/registry_helpers.h"

#include "fakes/memory_registry.h"

#include <gtest/gtest.h>

namespace qvl {
namespace {

using fakes::MemoryRegistry;
constexpr uint32_t kHkcu = regroot::kCurrentUser;
constexpr uint32_t kHklm = regroot::kLocalMachine;

// String values are stored with a trailing NUL by default. Passing false builds a string value
// without its terminator to test that reads do not need it.
std::vector<uint8_t> Bytes(const std::string& text, bool withNul = true) {
    std::vector<uint8_t> bytes(text.begin(), text.end());
    if (withNul) bytes.push_back(0);
    return bytes;
}

class RegistryHelpersTest : public ::testing::Test {
  protected:
    // Every helper call must close what it opens, including calls that fail part way.
    void TearDown() override { EXPECT_EQ(registry.OpenHandles(), 0u) << "a key was left open"; }
    MemoryRegistry registry;
    // Declared after `registry`, so the fake already exists when the helpers are built around it.
    RegistryHelpers helpers{registry};
};

TEST_F(RegistryHelpersTest, ViewSelectionFollowsSettingsAndSystem) {
    // Across these five cases, the install view is 64-bit when INSTALLAS64BIT and 64-bit Windows
    // both hold. The statement view is 64-bit only when all three flags hold.
    struct Case {
        RegistryViewPolicy policy;
        RegistryView install, statements;
    } cases[] = {
        // {INSTALLAS64BIT, PROCESSREGISTRYAS64BIT, 64-bit Windows}
        {{false, false, false}, kNormalRegistryView, kNormalRegistryView},
        {{true, true, false}, kNormalRegistryView, kNormalRegistryView}, // 32-bit Windows
        {{true, false, true}, k64BitRegistryView, kNormalRegistryView},
        {{true, true, true}, k64BitRegistryView, k64BitRegistryView},
        {{false, true, true}, kNormalRegistryView, kNormalRegistryView},
    };
    for (const Case& c : cases) {
        helpers.SetPolicy(c.policy);
        helpers.SelectInstallRegistryView();
        EXPECT_EQ(helpers.View(), c.install);
        helpers.SelectStatementRegistryView();
        EXPECT_EQ(helpers.View(), c.statements);
        helpers.SelectNormalRegistryView();
        // Selecting the normal view resets whatever the policy chose.
        EXPECT_EQ(helpers.View(), kNormalRegistryView);
    }
    EXPECT_EQ(kNormalRegistryView, (RegistryView{0x20019, 0x3F}));
    // Both masks of the 64-bit view exceed those of the normal view by 0x100.
    EXPECT_EQ(k64BitRegistryView, (RegistryView{0x20119, 0x13F}));
}

TEST_F(RegistryHelpersTest, ReadsUseTheReadMaskAndWritesTheWriteMask) {
    registry.PutValue(kHklm, "Software\\T", "v", regtype::kSz, Bytes("x"));
    for (const RegistryViewPolicy& policy :
         {RegistryViewPolicy{}, RegistryViewPolicy{true, true, true}}) {
        helpers.SetPolicy(policy);
        helpers.SelectStatementRegistryView();
        const RegistryView view = helpers.View();
        // The fake's call log grows across both policies, so only the calls made after this index
        // belong to the current round.
        size_t first = registry.Calls().size();

        helpers.KeyExists(kHklm, "Software\\T");
        helpers.ReadValue(kHklm, "Software\\T", "v");
        helpers.ValueExists(kHklm, "Software\\T", "v");
        EXPECT_EQ(helpers.CreateKey(kHklm, "Software\\T\\Sub"), 0);
        EXPECT_EQ(helpers.WriteValue(kHklm, "Software\\T", "w", std::string("y"), 1).status, 0);
        EXPECT_EQ(helpers.DeleteValue(kHklm, "Software\\T", "w"), 0);
        EXPECT_EQ(helpers.DeleteKey(kHklm, "Software\\T", "Sub"), 0);

        std::vector<uint32_t> masks;
        for (size_t i = first; i < registry.Calls().size(); ++i)
            if (registry.Calls()[i].op == "OpenKey" || registry.Calls()[i].op == "CreateKey")
                masks.push_back(registry.Calls()[i].access);
        const uint32_t r = view.readAccessMask, w = view.writeAccessMask;
        // The three lookups (KeyExists, ReadValue, ValueExists) open with the read mask.
        // CreateKey, WriteValue, DeleteValue and DeleteKey each open once with the write mask,
        // seven opens in all.
        EXPECT_EQ(masks, (std::vector<uint32_t>{r, r, r, w, w, w, w}));
    }
}

TEST_F(RegistryHelpersTest, ReadValueByType) {
    const std::string key = "Software\\Read";
    registry.PutValue(kHkcu, key, "sz", regtype::kSz, Bytes("hello"));
    registry.PutValue(kHkcu, key, "empty", regtype::kSz, {});
    registry.PutValue(kHkcu, key, "noNul", regtype::kSz, Bytes("abc", false));
    registry.PutValue(kHkcu, key, "expand", regtype::kExpandSz, Bytes("%SystemRoot%\\x"));
    // DWORD data is little-endian: bytes 78 56 34 12 read back as 0x12345678.
    registry.PutValue(kHkcu, key, "dword", regtype::kDword, {0x78, 0x56, 0x34, 0x12});
    registry.PutValue(kHkcu, key, "bin", regtype::kBinary, {1, 2, 3});
    registry.PutValue(kHkcu, key, "multi", regtype::kMultiSz, {'a', 0, 'b', 0, 0});

    struct Case {
        const char* name;
        WinError status;
        RegistryData value;
    } cases[] = {
        {"sz", 0, std::string("hello")},
        {"SZ", 0, std::string("hello")},
        {"empty", 0, std::string()},
        {"noNul", 0, std::string("abc")},
        {"expand", 0, std::string("%SystemRoot%\\x")}, // never expanded
        {"dword", 0, uint32_t(0x12345678)},
        {"bin", kUnsupportedValueType, std::monostate()},
        {"multi", kUnsupportedValueType, std::monostate()},
        {"missing", winerr::kFileNotFound, std::monostate()},
    };
    for (const Case& c : cases) {
        helpers.ReadValue(kHkcu, key, c.name);
        EXPECT_EQ(helpers.LastRead().status, c.status) << c.name;
        EXPECT_EQ(helpers.LastRead().value, c.value) << c.name;
        // ValueExists is true exactly when a read succeeds, so binary and multi-string values
        // count as absent.
        EXPECT_EQ(helpers.ValueExists(kHkcu, key, c.name), c.status == 0) << c.name;
    }

    // A failed read leaves no value of an earlier read behind.
    helpers.ReadValue(kHkcu, key, "sz");
    // The key itself is missing here, which also reports kFileNotFound and clears the previous
    // "hello".
    helpers.ReadValue(kHkcu, "Software\\Absent", "sz");
    EXPECT_EQ(helpers.LastRead().status, winerr::kFileNotFound);
    EXPECT_EQ(helpers.LastRead().value, RegistryData());
}

TEST_F(RegistryHelpersTest, WriteValueTypesAndTheExpandRule) {
    const std::string key = "Software\\Write";
    registry.AddKey(kHkcu, key);
    // `type` is the type asked for, `written` the type actually stored and returned, and `bytes`
    // the exact stored data.
    struct Case {
        RegistryData data;
        uint32_t type;
        uint32_t written;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {std::string("%SystemRoot%\\x"), 1, 2, Bytes("%SystemRoot%\\x")},
        {std::string("a%b%"), 1, 2, Bytes("a%b%")},
        {std::string("100%"), 1, 1, Bytes("100%")},
        {std::string("plain"), 1, 1, Bytes("plain")},
        {std::string(""), 1, 1, Bytes("")},
        {std::string("no vars"), 2, 2, Bytes("no vars")},
        {uint32_t(7), 1, 1, Bytes("7")},
        {uint32_t(0x01020304), 4, 4, {4, 3, 2, 1}},
        {std::string("-1"), 4, 4, {0xFF, 0xFF, 0xFF, 0xFF}},
        {std::string("4096"), 4, 4, {0x00, 0x10, 0, 0}},
    };
    // Each case gets its own value name, v0, v1 and so on, so no case reads back another's data.
    int n = 0;
    for (const Case& c : cases) {
        std::string name = "v" + std::to_string(n++);
        WriteValueResult result = helpers.WriteValue(kHkcu, key, name, c.data, c.type);
        EXPECT_EQ(result.status, 0) << name;
        EXPECT_EQ(result.type, c.written) << name;
        uint32_t storedType = 0;
        const auto* stored = registry.ValueBytes(kHkcu, key, name, &storedType);
        ASSERT_NE(stored, nullptr) << name;
        EXPECT_EQ(storedType, c.written) << name;
        EXPECT_EQ(*stored, c.bytes) << name;
    }
}

TEST_F(RegistryHelpersTest, WriteValueNeedsAnExistingKeyAndAKnownType) {
    WriteValueResult missing =
        helpers.WriteValue(kHkcu, "Software\\NoSuchKey", "v", std::string("x"), 1);
    EXPECT_EQ(missing.status, winerr::kFileNotFound);
    // WriteValue does not create a missing key.
    EXPECT_FALSE(registry.HasKey(kHkcu, "Software\\NoSuchKey"));

    registry.AddKey(kHkcu, "Software\\W");
    // Type 3 reports success yet stores nothing.
    EXPECT_EQ(helpers.WriteValue(kHkcu, "Software\\W", "bin", std::string("x"), 3).status, 0);
    EXPECT_EQ(registry.ValueBytes(kHkcu, "Software\\W", "bin", nullptr), nullptr);
    // Text that does not parse as a number fails as an invalid parameter, and nothing is stored.
    EXPECT_EQ(helpers.WriteValue(kHkcu, "Software\\W", "d", std::string("12ab"), 4).status,
              int32_t(winerr::kInvalidParameter));
    EXPECT_EQ(registry.ValueBytes(kHkcu, "Software\\W", "d", nullptr), nullptr);
}

TEST_F(RegistryHelpersTest, KeysAndValuesComeAndGo) {
    EXPECT_FALSE(helpers.KeyExists(kHkcu, "Software\\K\\L"));
    EXPECT_EQ(helpers.CreateKey(kHkcu, "Software\\K\\L"), 0);
    // Creating a key that already exists succeeds, since it is simply opened.
    EXPECT_EQ(helpers.CreateKey(kHkcu, "Software\\K\\L"), 0); // existing key: opened
    EXPECT_TRUE(helpers.KeyExists(kHkcu, "Software\\K\\L"));

    EXPECT_EQ(helpers.WriteValue(kHkcu, "Software\\K", "v", uint32_t(1), 4).status, 0);
    EXPECT_EQ(helpers.DeleteValue(kHkcu, "Software\\K", "v"), 0);
    // Deleting an already deleted value, or a value under a missing key, reports not found.
    EXPECT_EQ(helpers.DeleteValue(kHkcu, "Software\\K", "v"), winerr::kFileNotFound);
    EXPECT_EQ(helpers.DeleteValue(kHkcu, "Software\\None", "v"), winerr::kFileNotFound);

    // A key with subkeys is not walked.
    EXPECT_NE(helpers.DeleteKey(kHkcu, "Software", "K"), 0);
    // Children must be deleted first. DeleteKey takes the parent path and the subkey name
    // separately.
    EXPECT_EQ(helpers.DeleteKey(kHkcu, "Software\\K", "L"), 0);
    EXPECT_EQ(helpers.DeleteKey(kHkcu, "Software", "K"), 0);
    EXPECT_FALSE(helpers.KeyExists(kHkcu, "Software\\K"));
    EXPECT_EQ(helpers.DeleteKey(kHkcu, "Software\\None", "K"), winerr::kFileNotFound);
}

// The delete call names the 64-bit view only when all three policy flags hold. Otherwise the plain
// delete is used.
TEST_F(RegistryHelpersTest, DeleteKeyNamesThe64BitViewForThe64BitStatementsOnly) {
    struct Case {
        RegistryViewPolicy policy;
        const char* op;
    } cases[] = {
        // {INSTALLAS64BIT, PROCESSREGISTRYAS64BIT, 64-bit Windows}
        {{true, true, true}, "DeleteSubkeyInView"},
        {{true, false, true}, "DeleteSubkey"},
        {{true, true, false}, "DeleteSubkey"},
        {{false, true, true}, "DeleteSubkey"},
    };
    for (const Case& c : cases) {
        // Re-added each round because the previous round deleted it.
        registry.AddKey(kHklm, "Software\\P\\Q");
        helpers.SetPolicy(c.policy);
        helpers.SelectNormalRegistryView(); // the choice does not follow the selected view
        EXPECT_EQ(helpers.DeleteKey(kHklm, "Software\\P", "Q"), 0);
        // The delete is the last call the fake logged for this round.
        const MemoryRegistry::Call& call = registry.Calls().back();
        EXPECT_EQ(call.op, c.op);
        if (call.op == "DeleteSubkeyInView") {
            EXPECT_EQ(call.access, regaccess::kWow64_64Key);
        }
    }
}

} // namespace
} // namespace qvl
