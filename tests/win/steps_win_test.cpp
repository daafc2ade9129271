// The install steps against Wine's real shell, files and registry: links written and read back
// through the shell's link object, internet shortcuts, registry statements in both views and
// the Add/Remove Programs entry.

#include "setup/platform/win32/win32_file_reader.h"
#include "setup/platform/win32/win32_file_system.h"
#include "setup/platform/win32/win32_registry.h"
#include "setup/platform/win32/win32_shell_folders.h"
#include "setup/platform/win32/win32_shell_links.h"
#include "setup/steps/arp_entry.h"
#include "setup/steps/links.h"
#include "setup/steps/registry_statements.h"
#include "test_tree.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>

namespace qvl {
namespace {

// Keeps every step and log line in order, so a test can read back what a step wrote.
class RecordingLog : public StepLog {
  public:
    void LogStep(std::string_view text) override { lines.emplace_back(text); }
    void WriteLogLine(std::string_view text) override { lines.emplace_back(text); }
    std::vector<std::string> lines;
};

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Binary mode returns the bytes unchanged, keeping CRLF endings and the link file's header as
    // stored.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class LinksWin : public ::testing::Test {
  protected:
    LinksWin() {
        tree.Folder("App");
        // A small file stands in as the link target, so the shell has a real file to point at.
        tree.File("App\\tool.exe", "MZ");
        settings.name = "Tool";
        settings.version = " 2.1";
        run.windowsFolder = shell.GetWindowsFolderPath();
    }

    wintest::TestTree tree{"links"};
    win32::Win32FileSystem files;
    win32::Win32ShellFolders shell;
    win32::Win32ShellLinks links;
    CreatedFolderList created;
    FolderMaker folders{files, created};
    RecordingLog log;
    SetupSettings settings;
    RunState run;
    UninstallFileList uninstallFiles;
    // The arguments are given in order; each {} and "" leaves that field empty.
    LinkStepContext context{files, shell, links, folders, log, settings,       run,
                            {},    "",    "",    "",      "",  uninstallFiles, {}};
};

TEST_F(LinksWin, ShellLinkReadsBackThroughTheShell) {
    LinkList list;
    LinkItem item;
    item.target = tree / "App\\tool.exe";
    // The location ends with a backslash and neither level exists yet; the link lands at
    // Menu\Sub\My Tool.lnk.
    item.location = tree / "Menu\\Sub\\";
    item.name = "My Tool";
    item.arguments = "/open \"a b.txt\"";
    item.iconFile = tree / "App\\tool.exe";
    item.iconIndex = "2";
    item.showCommand = "3";
    ASSERT_TRUE(list.Append(item));
    ASSERT_EQ(CreateLinks(context, list).noticeMessage, 0);

    const std::string linkPath = tree / "Menu\\Sub\\My Tool.lnk";
    EXPECT_EQ(uninstallFiles.All(), std::vector<std::string>{linkPath});
    // Both missing levels are made and recorded, the parent before the child.
    EXPECT_EQ(created.Entries(), (std::vector<std::string>{tree / "Menu", tree / "Menu\\Sub"}));
    const LoadedShellLink loaded = links.LoadShellLink(linkPath);
    ASSERT_EQ(loaded.error, 0u);
    // The target is compared ignoring case, since the shell may give the path back in another
    // case.
    EXPECT_EQ(CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, loaded.fields.target.c_str(), -1,
                             item.target.c_str(), -1),
              CSTR_EQUAL)
        << loaded.fields.target;
    EXPECT_EQ(loaded.fields.arguments, item.arguments);
    // The working folder comes from the target's own folder, and the description from the link's
    // name.
    EXPECT_EQ(loaded.fields.workingFolder, tree / "App");
    EXPECT_EQ(loaded.fields.description, "My Tool");
    EXPECT_EQ(loaded.fields.iconIndex, 2);
    // Wine's link object reads every show command back as normal; the file holds the one set
    // (the header's show command field, at offset 60).
    const std::string bytes = ReadAll(linkPath);
    // The file must be longer than 64 bytes before the byte at offset 60 can be read.
    ASSERT_GT(bytes.size(), 64u);
    EXPECT_EQ(uint8_t(bytes[60]), 3) << "show command as saved";

    // Run again: the link is there now, so it is left alone and not listed a second time.
    uninstallFiles.Clear();
    // On the second run the existing link gives kMessageLinkErrors and adds nothing to the
    // uninstall list.
    EXPECT_EQ(CreateLinks(context, list).noticeMessage, kMessageLinkErrors);
    EXPECT_TRUE(uninstallFiles.Empty());
}

TEST_F(LinksWin, InternetShortcutFile) {
    LinkList list;
    LinkItem item;
    item.target = "http://example.com/help";
    item.location = tree.Root();
    item.name = "Help";
    item.iconFile = tree / "App\\tool.exe";
    item.iconIndex = "1";
    ASSERT_TRUE(list.Append(item));
    // The flag is cleared first, so the check below proves the internet shortcut set it.
    settings.forceShellUpdate = false;
    ASSERT_EQ(CreateLinks(context, list).noticeMessage, 0);
    // The file is INI-style text with CRLF endings, and IconIndex comes before IconFile.
    EXPECT_EQ(ReadAll(tree / "Help.url"), "[InternetShortcut]\r\nURL=http://example.com/help\r\n"
                                          "IconIndex=1\r\nIconFile=" +
                                              item.iconFile + "\r\n");
    EXPECT_TRUE(settings.forceShellUpdate);
}

TEST_F(LinksWin, KeywordLocationIsTheShellsFolder) {
    const std::string desktop = shell.GetSpecialFolderPath(csidl::kDesktop, 0);
    ASSERT_FALSE(desktop.empty());
    const std::string folder = desktop + "\\QVL Steps Test";
    // Leftovers from an earlier run are removed, so the step has to make the folder and record it.
    wintest::RemoveTree(folder);
    LinkList list;
    LinkItem item;
    item.target = tree / "App\\tool.exe";
    // "DesktopUser" resolves to the desktop folder the shell reports, so the link lands under it.
    item.location = "DesktopUser\\QVL Steps Test";
    item.name = "Tool";
    ASSERT_TRUE(list.Append(item));
    EXPECT_EQ(CreateLinks(context, list).noticeMessage, 0);
    const LoadedShellLink loaded = links.LoadShellLink(folder + "\\Tool.lnk");
    EXPECT_EQ(loaded.error, 0u);
    EXPECT_EQ(uninstallFiles.All(), std::vector<std::string>{folder + "\\Tool.lnk"});
    // Only the new folder is recorded, not the desktop it sits in.
    EXPECT_EQ(created.Entries(), std::vector<std::string>{folder});
    wintest::RemoveTree(folder);
}

const char* const kStepsKey = "Software\\QVL Setup Tests\\Steps";

// Both views are cleaned: the child key goes before its parent, because RegDeleteKeyEx removes
// only a key with no subkeys.
void RemoveStepsKeys() {
    for (REGSAM view : {REGSAM(KEY_WOW64_64KEY), REGSAM(KEY_WOW64_32KEY)}) {
        RegDeleteTreeA(HKEY_CURRENT_USER, kStepsKey);
        HKEY tests = nullptr;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software", 0, KEY_ALL_ACCESS | view, &tests) == 0) {
            RegDeleteKeyExA(tests, "QVL Setup Tests\\Steps", view, 0);
            RegDeleteKeyExA(tests, "QVL Setup Tests", view, 0);
            RegCloseKey(tests);
        }
    }
}

class RegistryStatementsWin : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        RemoveStepsKeys();
        helpers.SetPolicy(RegistryViewPolicy{GetParam(), GetParam(), true});
        helpers.SelectStatementRegistryView();
    }
    void TearDown() override { RemoveStepsKeys(); }

    static std::string Raw(const std::string& name, DWORD* type) {
        char data[256] = {};
        DWORD size = sizeof data;
        // RRF_NOEXPAND returns REG_EXPAND_SZ data unexpanded; a DWORD comes back as decimal text,
        // so 0x10 reads as "16".
        if (RegGetValueA(HKEY_CURRENT_USER, kStepsKey, name.c_str(), RRF_RT_ANY | RRF_NOEXPAND,
                         type, data, &size) != 0)
            return "<none>";
        return *type == REG_DWORD ? std::to_string(*reinterpret_cast<DWORD*>(data)) : data;
    }

    wintest::TestTree tree{"registry"};
    win32::Win32Registry registry;
    win32::Win32FileReader reader;
    RegistryHelpers helpers{registry};
    RecordingLog log;
    UninstallRegistryList recorded;
    bool refresh = false;
    RegistryStatementContext context{helpers, reader, log, recorded, refresh, {}};
};

TEST_P(RegistryStatementsWin, EveryKindAndItsUndo) {
    // The value "Line" reads its data from the second line, " two ", and the check below expects
    // the trimmed "two" instead of its own data "own".
    tree.File("data.txt", "one\r\n two \r\nthree");
    const std::string key = std::string("HKEY_CURRENT_USER\\") + kStepsKey;
    ItemLists items;
    ASSERT_TRUE(items.createKeys.Append(key + "\\Sub"));
    ASSERT_TRUE(items.deleteKeys.Append(key + "\\Old"));
    ASSERT_TRUE(items.deleteValues.Append({key, "Gone"}));
    auto set = [&](const char* name, const char* data, const char* type) {
        SetKeyValueItem item;
        item.key = key;
        item.valueName = name;
        item.data = data;
        item.type = type;
        // The statement text has the form key<VALUE>name<TO>data, and the undo records below use
        // the same form.
        item.statement = key + "<VALUE>" + name + "<TO>" + data;
        return item;
    };
    ASSERT_TRUE(items.setKeyValues.Append(set("Text", "%SystemRoot%\\x", "STRING")));
    // "&H10" is hexadecimal and is stored as DWORD 16.
    ASSERT_TRUE(items.setKeyValues.Append(set("Count", "&H10", "DWORD")));
    SetKeyValueItem fromFile = set("Line", "own", "STRING");
    fromFile.usingFile = tree / "data.txt";
    fromFile.lineNumber = 2;
    ASSERT_TRUE(items.setKeyValues.Append(fromFile));

    // Before: an old subkey and a value to delete.
    HKEY made = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, (std::string(kStepsKey) + "\\Old").c_str(), 0,
                              nullptr, 0, KEY_ALL_ACCESS, nullptr, &made, nullptr),
              0);
    RegCloseKey(made);
    // Size 4 includes the NUL that ends "was".
    ASSERT_EQ(RegSetKeyValueA(HKEY_CURRENT_USER, kStepsKey, "Gone", REG_SZ, "was", 4), 0);

    // Each statement kind runs in the order of the table, with every kind given the whole item
    // list.
    for (const RegistryStatementKind& step : kRegistryStatementKinds)
        step.run(context, items);

    DWORD type = 0;
    EXPECT_EQ(Raw("Gone", &type), "<none>");
    EXPECT_EQ(Raw("Text", &type), "%SystemRoot%\\x");
    EXPECT_EQ(type, DWORD(REG_EXPAND_SZ));
    EXPECT_EQ(Raw("Count", &type), "16");
    EXPECT_EQ(type, DWORD(REG_DWORD));
    EXPECT_EQ(Raw("Line", &type), "two");
    HKEY sub = nullptr;
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, (std::string(kStepsKey) + "\\Sub").c_str(), 0,
                            KEY_READ, &sub),
              0);
    if (sub) RegCloseKey(sub);
    EXPECT_NE(RegOpenKeyExA(HKEY_CURRENT_USER, (std::string(kStepsKey) + "\\Old").c_str(), 0,
                            KEY_READ, &sub),
              0);
    // Each change is recorded with its undo: a deleted value becomes a set back to its old data, a
    // deleted key becomes a create, a created key becomes a delete and a set value becomes a
    // delete.
    EXPECT_EQ(recorded.All(),
              (std::vector<std::string>{
                  "SETKEYVALUE:" + key + "<VALUE>Gone<TO>was",
                  "CREATEKEY:" + key + "\\Old",
                  "DELETEKEY:HKEY_CURRENT_USER\\" + std::string(kStepsKey) + "\\Sub",
                  "DELETEVALUE:" + key + "<VALUE>Text",
                  "DELETEVALUE:" + key + "<VALUE>Count",
                  "DELETEVALUE:" + key + "<VALUE>Line",
              }));
    // None of these statements asks for a refresh.
    EXPECT_FALSE(refresh);
}

INSTANTIATE_TEST_SUITE_P(Views, RegistryStatementsWin, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "View64" : "Normal"; });

TEST(ArpEntryWin, EntryUnderTheCurrentUser) {
    // Registry key names ignore case, so the upper-case path still finds the entry written.
    const std::string key =
        "SOFTWARE\\MICROSOFT\\WINDOWS\\CURRENTVERSION\\UNINSTALL\\QVL Steps 1.0";
    win32::Win32Registry registry;
    RegistryHelpers helpers(registry);
    helpers.SelectInstallRegistryView();
    SetupSettings settings;
    settings.name = "QVL Steps";
    settings.version = " 1.0";
    RunState run;
    // With installScope 2 the entry is written under HKEY_CURRENT_USER, where the reads below
    // look.
    run.installScope = 2;
    RecordingLog log;
    UninstallRegistryList recorded;
    WriteArpEntry(helpers,
                  {settings,
                   run,
                   "Uninstall-QVLSteps.exe",
                   "C:\\My App\\Uninstall-QVLSteps.exe",
                   "C:\\My App\\QVLun.dat",
                   "",
                   "",
                   "C:\\My App",
                   2048,
                   {2026, 12, 13}},
                  recorded, log);
    char data[256] = {};
    DWORD size = sizeof data;
    ASSERT_EQ(RegGetValueA(HKEY_CURRENT_USER, key.c_str(), "UninstallString", RRF_RT_REG_SZ,
                           nullptr, data, &size),
              0);
    // The program and its data file are quoted separately, because both paths hold a space.
    EXPECT_STREQ(data, "\"C:\\My App\\Uninstall-QVLSteps.exe\" \"C:\\My App\\QVLun.dat\"");
    DWORD number = 0;
    size = sizeof number;
    ASSERT_EQ(RegGetValueA(HKEY_CURRENT_USER, key.c_str(), "EstimatedSize", RRF_RT_REG_DWORD,
                           nullptr, &number, &size),
              0);
    EXPECT_EQ(number, 2u);
    // The only undo recorded is removing the whole entry key.
    EXPECT_EQ(recorded.All(), std::vector<std::string>{"DELETEKEY:HKEY_CURRENT_USER\\" + key});
    // Cleanup removes the entry's contents and then the key itself.
    RegDeleteTreeA(HKEY_CURRENT_USER, key.c_str());
    RegDeleteKeyA(HKEY_CURRENT_USER, key.c_str());
}

} // namespace
} // namespace qvl
