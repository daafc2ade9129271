/*
 * Tests RegistryHelpers against the real Win32 registry under a key in HKEY_CURRENT_USER, once
 * with each registry view, chosen by the bool parameter. SetUp removes any leftover test keys,
 * applies the view policy, selects the statement view and checks it. Each test writes and reads
 * through the helpers and then checks the result with direct Win32 calls. A separate test writes
 * in HKEY_LOCAL_MACHINE to see which WOW64 view each policy reaches. TearDown removes the keys
 * again.
 */
#include "setup/base/registry_helpers.h"
#include "setup/platform/win32/win32_registry.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace qvl {
namespace {

const std::string kTestKey = "Software\\QVL Setup Tests\\Helpers";

// Removes the test key and whatever is under it, in the view given.
void RemoveTestKeys(uint32_t view) {
    // RegDeleteKeyEx removes only a key without subkeys, so the deepest level goes first and ""
    // removes kTestKey itself last.
    for (const char* sub : {"\\Deep\\Er", "\\Deep", ""}) {
        std::string key = kTestKey + sub;
        // The path splits at its last backslash: "…\\Helpers\\Deep\\Er" gives the parent
        // "…\\Helpers\\Deep" and the name "Er".
        size_t slash = key.rfind('\\');
        HKEY parent = nullptr;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, key.substr(0, slash).c_str(), 0, KEY_ALL_ACCESS | view,
                          &parent) == ERROR_SUCCESS) {
            RegDeleteKeyExA(parent, key.substr(slash + 1).c_str(), view, 0);
            RegCloseKey(parent);
        }
    }
    HKEY software = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software", 0, KEY_ALL_ACCESS | view, &software) ==
        ERROR_SUCCESS) {
        // The shared parent key is removed last, after its child has gone.
        RegDeleteKeyExA(software, "QVL Setup Tests", view, 0);
        RegCloseKey(software);
    }
}

class RegistryHelpersWin : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        // The cleanup always runs in the 64-bit view, whichever view the test uses.
        RemoveTestKeys(KEY_WOW64_64KEY);
        // Both view fields follow the parameter, and the assert below checks that the selected
        // view matches it.
        helpers.SetPolicy(RegistryViewPolicy{GetParam(), GetParam(), true});
        helpers.SelectStatementRegistryView();
        ASSERT_EQ(helpers.View(), GetParam() ? k64BitRegistryView : kNormalRegistryView);
    }
    void TearDown() override { RemoveTestKeys(KEY_WOW64_64KEY); }

    // Reads a value straight from Windows, to check what the helpers wrote.
    static std::pair<DWORD, std::string> RawValue(const std::string& name) {
        HKEY key = nullptr;
        // A missing key or value gives marker text, so a failed comparison shows which one was
        // missing.
        if (RegOpenKeyExA(HKEY_CURRENT_USER, kTestKey.c_str(), 0, KEY_READ, &key) != 0)
            return {REG_NONE, "<no key>"};
        // For REG_SZ the size returned includes the ending NUL, so the raw string keeps it, as the
        // 6-byte expectation for "h\xE9llo" shows.
        char data[256] = {};
        DWORD type = REG_NONE, size = sizeof data;
        LONG status = RegQueryValueExA(key, name.c_str(), nullptr, &type,
                                       reinterpret_cast<BYTE*>(data), &size);
        RegCloseKey(key);
        if (status != 0) return {REG_NONE, "<no value>"};
        return {type, std::string(data, size)};
    }

    win32::Win32Registry registry;
    RegistryHelpers helpers{registry};
};

TEST_P(RegistryHelpersWin, ValuesWrittenAreReadBack) {
    const uint32_t hkcu = regroot::kCurrentUser;
    EXPECT_FALSE(helpers.KeyExists(hkcu, kTestKey));
    EXPECT_EQ(helpers.WriteValue(hkcu, kTestKey, "s", std::string("x"), 1).status,
              ERROR_FILE_NOT_FOUND); // the key is not made by a write
    ASSERT_EQ(helpers.CreateKey(hkcu, kTestKey), 0);
    // Creating a key that already exists still succeeds.
    EXPECT_EQ(helpers.CreateKey(hkcu, kTestKey), 0);
    EXPECT_TRUE(helpers.KeyExists(hkcu, kTestKey));

    // The non-ASCII byte is stored as REG_SZ and read back unchanged.
    WriteValueResult text = helpers.WriteValue(hkcu, kTestKey, "Text", std::string("h\xE9llo"), 1);
    EXPECT_EQ(text.status, 0);
    EXPECT_EQ(text.type, uint32_t(REG_SZ));
    EXPECT_EQ(RawValue("Text"),
              (std::pair<DWORD, std::string>{REG_SZ, std::string("h\xE9llo\0", 6)}));
    helpers.ReadValue(hkcu, kTestKey, "Text");
    EXPECT_EQ(helpers.LastRead().status, 0);
    EXPECT_EQ(helpers.LastRead().value, RegistryData(std::string("h\xE9llo")));

    // A string with a %…% pair is written as REG_EXPAND_SZ, and reading it back gives it
    // unexpanded.
    WriteValueResult expand =
        helpers.WriteValue(hkcu, kTestKey, "Path", std::string("%SystemRoot%\\x"), 1);
    EXPECT_EQ(expand.type, uint32_t(REG_EXPAND_SZ));
    EXPECT_EQ(RawValue("Path").first, DWORD(REG_EXPAND_SZ));
    helpers.ReadValue(hkcu, kTestKey, "Path");
    EXPECT_EQ(helpers.LastRead().value, RegistryData(std::string("%SystemRoot%\\x")));

    // A lone % does not make the value expandable, so it stays REG_SZ.
    EXPECT_EQ(helpers.WriteValue(hkcu, kTestKey, "Pct", std::string("100%"), 1).type,
              uint32_t(REG_SZ));
    EXPECT_EQ(RawValue("Pct").first, DWORD(REG_SZ));

    // The DWORD is stored little-endian: 0xCAFE becomes the bytes FE CA 00 00.
    EXPECT_EQ(helpers.WriteValue(hkcu, kTestKey, "Num", uint32_t(0xCAFE), 4).status, 0);
    EXPECT_EQ(RawValue("Num"),
              (std::pair<DWORD, std::string>{REG_DWORD, std::string("\xFE\xCA\0\0", 4)}));
    helpers.ReadValue(hkcu, kTestKey, "Num");
    EXPECT_EQ(helpers.LastRead().value, RegistryData(uint32_t(0xCAFE)));

    EXPECT_TRUE(helpers.ValueExists(hkcu, kTestKey, "Num"));
    EXPECT_EQ(helpers.DeleteValue(hkcu, kTestKey, "Num"), 0);
    EXPECT_FALSE(helpers.ValueExists(hkcu, kTestKey, "Num"));
    // ValueExists leaves its read in LastRead, so the status shows the value was not found.
    EXPECT_EQ(helpers.LastRead().status, ERROR_FILE_NOT_FOUND);
}

TEST_P(RegistryHelpersWin, ABinaryValueReadsAsStatusMinusOne) {
    const uint32_t hkcu = regroot::kCurrentUser;
    ASSERT_EQ(helpers.CreateKey(hkcu, kTestKey), 0);
    HKEY key = nullptr;
    // The binary value is written past the helpers, since they are tested only on reading it.
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kTestKey.c_str(), 0, KEY_SET_VALUE, &key), 0);
    const BYTE bytes[] = {1, 2, 3};
    RegSetValueExA(key, "Bin", 0, REG_BINARY, bytes, sizeof bytes);
    RegCloseKey(key);

    helpers.ReadValue(hkcu, kTestKey, "Bin");
    // A type the helpers do not handle reads as kUnsupportedValueType with an empty value, and
    // ValueExists reports it as absent.
    EXPECT_EQ(helpers.LastRead().status, kUnsupportedValueType);
    EXPECT_EQ(helpers.LastRead().value, RegistryData());
    EXPECT_FALSE(helpers.ValueExists(hkcu, kTestKey, "Bin"));
}

TEST_P(RegistryHelpersWin, DeleteKeyRemovesOneLevel) {
    const uint32_t hkcu = regroot::kCurrentUser;
    ASSERT_EQ(helpers.CreateKey(hkcu, kTestKey + "\\Deep\\Er"), 0);
    // DeleteKey takes a parent and the name of one child and removes only that child; deleting it
    // a second time gives ERROR_FILE_NOT_FOUND.
    EXPECT_EQ(helpers.DeleteKey(hkcu, kTestKey + "\\Deep", "Er"), 0);
    EXPECT_FALSE(helpers.KeyExists(hkcu, kTestKey + "\\Deep\\Er"));
    EXPECT_TRUE(helpers.KeyExists(hkcu, kTestKey + "\\Deep"));
    EXPECT_EQ(helpers.DeleteKey(hkcu, kTestKey, "Deep"), 0);
    EXPECT_FALSE(helpers.KeyExists(hkcu, kTestKey + "\\Deep"));
    EXPECT_EQ(helpers.DeleteKey(hkcu, kTestKey, "Deep"), ERROR_FILE_NOT_FOUND);
}

// The 64-bit view must reach the native registry even where the 32-bit view is a separate
// one (HKLM\\Software); the normal view of the 64-bit build is the 32-bit one, as for the
// shipped 32-bit program, so what it writes lies under WOW6432Node. Each delete finds its key.
TEST(RegistryViewsWin, EachViewWritesWhereAProgramOfItsWidthWould) {
    for (bool wide : {true, false}) {
        SCOPED_TRACE(wide ? "64-bit view" : "normal view");
        win32::Win32Registry registry;
        RegistryHelpers helpers(registry);
        helpers.SetPolicy(RegistryViewPolicy{wide, wide, true});
        helpers.SelectStatementRegistryView();
        const std::string name = "QVL Setup View Test";
        const std::string key = "Software\\" + name;
        // HKEY_LOCAL_MACHINE needs write rights; without them the whole test is skipped, the
        // remaining view included.
        if (helpers.CreateKey(regroot::kLocalMachine, key) != 0)
            GTEST_SKIP() << "HKEY_LOCAL_MACHINE is not writable here";

        auto visibleIn = [&](REGSAM view) {
            HKEY opened = nullptr;
            LONG status =
                RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ | view, &opened);
            if (status == ERROR_SUCCESS) RegCloseKey(opened);
            return status == ERROR_SUCCESS;
        };
        // The key must appear in the view of the matching width and not in the other one.
        const REGSAM written = wide ? KEY_WOW64_64KEY : KEY_WOW64_32KEY;
        EXPECT_TRUE(visibleIn(written));
        EXPECT_FALSE(visibleIn(wide ? KEY_WOW64_32KEY : KEY_WOW64_64KEY));
        EXPECT_TRUE(helpers.KeyExists(regroot::kLocalMachine, key));
        // The delete goes through the same view, so it finds the key just written and removes it.
        EXPECT_EQ(helpers.DeleteKey(regroot::kLocalMachine, "Software", name), 0);
        EXPECT_FALSE(visibleIn(written));
    }
}

// The parameter names the instances, giving test names that end in Normal or View64.
INSTANTIATE_TEST_SUITE_P(BothViews, RegistryHelpersWin, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "View64" : "Normal"; });

} // namespace
} // namespace qvl
