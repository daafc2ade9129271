// The uninstaller that setup.exe carries, run for real: an installation laid
// out as setup would leave it, its QVLun.dat written by the installer's own
// writer, then removed with /AUTO /NS and with /QUIET. Files and registry must
// be as they were before, the replaced file restored byte for byte.

#include <gtest/gtest.h>

#include "driver/setup_driver.h"
#include "setup/platform/win32/win32_file_system.h"
#include "setup/steps/uninstall_file.h"
#include "test_tree.h"

#include <windows.h>

#include <commctrl.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace qvl::wintest {
namespace {

const std::string kTestKey = "Software\\QVLUninstallerTest";
const std::string kArpKey =
    "SOFTWARE\\MICROSOFT\\WINDOWS\\CURRENTVERSION\\UNINSTALL\\QVL Uninstaller Test 1.0";

// Path -> attributes and content of every file and folder below root.
using TreeSnapshot = std::map<std::string, std::string>;

std::string ReadAll(const std::string& path) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              0, nullptr);
    std::string content;
    if (file == INVALID_HANDLE_VALUE) return "<unreadable>";
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0)
        content.append(buffer, read);
    CloseHandle(file);
    return content;
}

// Size and FNV-1a hash: short enough to read in a failure message.
std::string Digest(const std::string& bytes) {
    uint64_t hash = 1469598103934665603ull;
    for (unsigned char c : bytes)
        hash = (hash ^ c) * 1099511628211ull;
    return std::to_string(bytes.size()) + " bytes, " + std::to_string(hash);
}

void Snapshot(const std::string& folder, const std::string& relative, TreeSnapshot& out) {
    WIN32_FIND_DATAA data{};
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &data);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        const std::string name = data.cFileName;
        if (name == "." || name == "..") continue;
        const std::string path = folder + "\\" + name;
        const std::string key = relative + "\\" + name;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            out[key] = "<folder>";
            Snapshot(path, key, out);
        } else {
            out[key] = std::to_string(data.dwFileAttributes & FILE_ATTRIBUTE_READONLY) + ":" +
                       Digest(ReadAll(path));
        }
    } while (FindNextFileA(search, &data));
    FindClose(search);
}

TreeSnapshot SnapshotTree(const std::string& root) {
    TreeSnapshot out;
    Snapshot(root, "", out);
    return out;
}

// Key path -> "name=type:data" lines of every key below kTestKey, and the entry.
using RegistrySnapshot = std::map<std::string, std::vector<std::string>>;

void SnapshotKey(HKEY root, const std::string& path, RegistrySnapshot& out) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return;
    std::vector<std::string>& values = out[path];
    for (DWORD i = 0;; ++i) {
        char name[256];
        DWORD nameLength = sizeof name, type = 0;
        BYTE data[1024];
        DWORD dataLength = sizeof data;
        if (RegEnumValueA(key, i, name, &nameLength, nullptr, &type, data, &dataLength) !=
            ERROR_SUCCESS) {
            break;
        }
        values.push_back(std::string(name, nameLength) + "=" + std::to_string(type) + ":" +
                         std::string(reinterpret_cast<char*>(data), dataLength));
    }
    std::vector<std::string> children;
    for (DWORD i = 0;; ++i) {
        char name[256];
        DWORD nameLength = sizeof name;
        if (RegEnumKeyExA(key, i, name, &nameLength, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS) {
            break;
        }
        children.emplace_back(name, nameLength);
    }
    RegCloseKey(key);
    for (const std::string& child : children)
        SnapshotKey(root, path + "\\" + child, out);
}

RegistrySnapshot SnapshotRegistry() {
    RegistrySnapshot out;
    SnapshotKey(HKEY_CURRENT_USER, kTestKey, out);
    SnapshotKey(HKEY_CURRENT_USER, kArpKey, out);
    return out;
}

void SetString(const std::string& subkey, const std::string& name, const std::string& value) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, subkey.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   DWORD(value.size() + 1));
    RegCloseKey(key);
}

std::string UninstallString() {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kArpKey.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return {};
    }
    char buffer[1024] = {};
    DWORD size = sizeof buffer - 1, type = 0;
    RegQueryValueExA(key, "UninstallString", nullptr, &type, reinterpret_cast<BYTE*>(buffer),
                     &size);
    RegCloseKey(key);
    return buffer;
}

void DeleteTestKeys() {
    RegDeleteTreeA(HKEY_CURRENT_USER, kTestKey.c_str());
    RegDeleteTreeA(HKEY_CURRENT_USER, kArpKey.c_str());
}

// The uninstaller as setup.exe carries it.
bool ExtractUninstaller(const std::string& target) {
    const std::string setup = std::string(QVL_BIN_DIR) + "\\setup.exe";
    HMODULE module = LoadLibraryExA(setup.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!module) return false;
    bool written = false;
    if (HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(5), MAKEINTRESOURCEA(10))) {
        const DWORD size = SizeofResource(module, found);
        const void* bytes = LockResource(LoadResource(module, found));
        HANDLE file = CreateFileA(target.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        DWORD done = 0;
        written = bytes && file != INVALID_HANDLE_VALUE &&
                  WriteFile(file, bytes, size, &done, nullptr) && done == size && size > 0;
        if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    }
    FreeLibrary(module);
    return written;
}

// Starts the command; the process handle is the caller's to close.
HANDLE Start(const std::string& commandLine) {
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back('\0');
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        return nullptr;
    }
    CloseHandle(process.hThread);
    return process.hProcess;
}

// Waits as setup does: for the process, then for the uninstall mutex to be free.
DWORD WaitAsSetupDoes(HANDLE process) {
    if (!process) return 0xFFFFFFFF;
    WaitForSingleObject(process, 120000);
    DWORD code = 0xFFFFFFFF;
    GetExitCodeProcess(process, &code);
    CloseHandle(process);
    for (int i = 0; i < 240; ++i) {
        Sleep(500);
        HANDLE mutex = CreateMutexA(nullptr, TRUE, "QVLUNINSTALL");
        const bool existed = GetLastError() == ERROR_ALREADY_EXISTS;
        if (mutex) {
            if (!existed) ReleaseMutex(mutex);
            CloseHandle(mutex);
        }
        if (!existed) break;
    }
    return code;
}

DWORD RunAndWaitForMutex(const std::string& commandLine) {
    return WaitAsSetupDoes(Start(commandLine));
}

// The uninstaller's message box, found by its title, with its text.
HWND WaitForNotice(std::string* text) {
    for (int i = 0; i < 120; ++i) {
        // A message box is shown once its texts are set; until then it is not read.
        if (HWND box = FindWindowA("#32770", "Uninstall"); box && IsWindowVisible(box)) {
            char buffer[2048] = {};
            GetDlgItemTextA(box, 0xFFFF, buffer, sizeof buffer);
            *text = buffer;
            return box;
        }
        Sleep(250);
    }
    return nullptr;
}

void Answer(HWND box, int button) {
    PostMessageA(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
    for (int i = 0; i < 40 && IsWindow(box); ++i)
        Sleep(250);
}

// The private copies of the uninstaller in the temp folder, by name.
std::set<std::string> PrivateCopies() {
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    std::set<std::string> names;
    WIN32_FIND_DATAA data{};
    HANDLE search = FindFirstFileA((std::string(temp) + "QVLUninstall-*").c_str(), &data);
    if (search == INVALID_HANDLE_VALUE) return names;
    do
        names.insert(data.cFileName);
    while (FindNextFileA(search, &data));
    FindClose(search);
    return names;
}

// No private copy made since `before` stays in the temp folder. Copies an earlier
// test program left (its Wine session ended before their removal ran) do not count.
bool PrivateCopiesGone(const std::set<std::string>& before) {
    for (int i = 0; i < 60; ++i) {
        bool newOneLeft = false;
        for (const std::string& name : PrivateCopies())
            if (!before.count(name)) newOneLeft = true;
        if (!newOneLeft) return true;
        Sleep(500);
    }
    return false;
}

class UninstallerWin : public ::testing::Test {
  protected:
    UninstallerWin() : tree("uninstaller") {
        DeleteTestKeys();
        // Before the install: a shared file the product replaces, a folder for
        // its links, and values it changes and deletes.
        tree.Folder("Shared");
        tree.File("Shared\\common.txt", "the original bytes\r\n");
        tree.Folder("Links");
        SetString(kTestKey + "\\Shared", "Mode", "classic");
        SetString(kTestKey + "\\Shared", "Gone", "keep me");
    }
    ~UninstallerWin() override { DeleteTestKeys(); }

    // Leaves what setup would, and returns the uninstall file's path.
    std::string Install() {
        const std::string folder = tree / "Tool";
        tree.Folder("Tool");
        win32::Win32FileSystem files;
        const std::string uninstallFile = GetUninstallFilePath(files, folder);
        tree.Folder("Tool\\data");
        tree.File("Tool\\tool.exe", "program");
        tree.File("Tool\\data\\a.log", "a");
        tree.File("Tool\\data\\b.log", "b");
        tree.File("Tool\\data\\settings.ini", "read only");
        SetFileAttributesA((tree / "Tool\\data\\settings.ini").c_str(), FILE_ATTRIBUTE_READONLY);
        tree.Folder("Tool\\OverwriteFileBackups");
        tree.Folder("Tool\\OverwriteFileBackups\\1");
        CopyFileA((tree / "Shared\\common.txt").c_str(),
                  (tree / "Tool\\OverwriteFileBackups\\1\\common.txt").c_str(), FALSE);
        tree.File("Tool\\OverwriteFileBackups\\1\\ovindex.dat",
                  "common.txt<TO>" + (tree / "Shared\\common.txt") + "\r\n");
        SetFileAttributesA((tree / "Tool\\OverwriteFileBackups").c_str(), FILE_ATTRIBUTE_HIDDEN);
        tree.File("Shared\\common.txt", "the product's version");
        tree.File("Links\\Tool.lnk", "a link");
        EXPECT_TRUE(ExtractUninstaller(folder + "\\Uninstall-Tool.exe"));

        SetString(kTestKey + "\\Tool\\Settings", "Path", folder);
        SetString(kTestKey + "\\Shared", "Mode", "tool");
        HKEY shared = nullptr;
        RegOpenKeyExA(HKEY_CURRENT_USER, (kTestKey + "\\Shared").c_str(), 0, KEY_ALL_ACCESS,
                      &shared);
        RegDeleteValueA(shared, "Gone");
        RegCloseKey(shared);
        // The form the entry has always had: no quotes.
        SetString(kArpKey, "UninstallString", folder + "\\Uninstall-Tool.exe " + uninstallFile);

        UninstallFileInput input;
        input.name = "QVL Uninstaller Test";
        input.version = " 1.0";
        input.setupVersion = "1.0";
        input.installType = input.declaredType = "Application";
        input.uninstallerName = "Uninstall-Tool.exe";
        input.uninstallerPath = folder + "\\Uninstall-Tool.exe";
        input.programPathMade = true;
        input.overwriteFolderNumber = 1;
        input.languageBase = languageBase;
        input.installedFiles = {folder + "\\tool.exe", folder + "\\data\\settings.ini",
                                tree / "Shared\\common.txt"};
        input.uninstallFileList = {folder + "\\data\\*.log", tree / "Links\\Tool.lnk"};
        input.uninstallPrograms = programs;
        input.createdFolders = {folder, folder + "\\data"};
        const std::string hkcu = "HKEY_CURRENT_USER\\";
        input.uninstallRegistry = {
            "SETKEYVALUE:" + hkcu + kTestKey + "\\Shared<VALUE>Gone<TO>keep me",
            "DELETEKEY:" + hkcu + kTestKey + "\\Tool",
            "DELETEKEY:" + hkcu + kTestKey + "\\Tool\\Settings",
            "SETKEYVALUE:" + hkcu + kTestKey + "\\Shared<VALUE>Mode<TO>classic",
            "DELETEVALUE:" + hkcu + kTestKey + "\\Tool\\Settings<VALUE>Path",
            "DELETEKEY:" + hkcu + kArpKey};
        EXPECT_EQ(WriteUninstallFile(files, uninstallFile, input), winerr::kSuccess);
        return uninstallFile;
    }

    void RemoveAndCompare(const std::string& switches) {
        const TreeSnapshot filesBefore = SnapshotTree(tree.Root());
        const RegistrySnapshot registryBefore = SnapshotRegistry();
        const std::string uninstallFile = Install();
        ASSERT_NE(SnapshotTree(tree.Root()), filesBefore);
        const std::string command = UninstallString() + switches;
        EXPECT_EQ(RunAndWaitForMutex(command), 0u) << command;
        EXPECT_EQ(SnapshotTree(tree.Root()), filesBefore);
        EXPECT_EQ(ReadAll(tree / "Shared\\common.txt"), "the original bytes\r\n");
        EXPECT_EQ(SnapshotRegistry(), registryBefore);
        EXPECT_TRUE(PrivateCopiesGone(copiesBefore));
    }

    TestTree tree;
    int16_t languageBase = 100;
    std::vector<std::string> programs; // the uninstaller runs them first
    const std::set<std::string> copiesBefore = PrivateCopies();
};

TEST_F(UninstallerWin, AskedRemovalConfirmsThenReports) {
    const TreeSnapshot filesBefore = SnapshotTree(tree.Root());
    const RegistrySnapshot registryBefore = SnapshotRegistry();
    const std::string uninstallFile = Install();
    const std::string command =
        "\"" + (tree / "Tool\\Uninstall-Tool.exe") + "\" \"" + uninstallFile + "\"";

    // Declined: nothing changes.
    const TreeSnapshot installed = SnapshotTree(tree.Root());
    HANDLE process = Start(command);
    std::string text;
    HWND question = WaitForNotice(&text);
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(text, "Remove QVL Uninstaller Test 1.0 and all of its parts?");
    Answer(question, IDNO);
    WaitAsSetupDoes(process);
    EXPECT_TRUE(PrivateCopiesGone(copiesBefore));
    EXPECT_EQ(SnapshotTree(tree.Root()), installed);

    // Accepted: removed, then the result notice.
    process = Start(command);
    question = WaitForNotice(&text);
    ASSERT_NE(question, nullptr);
    Answer(question, IDYES);
    HWND result = WaitForNotice(&text);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(text, "QVL Uninstaller Test 1.0 was removed from your computer.");
    Answer(result, IDOK);
    EXPECT_EQ(WaitAsSetupDoes(process), 0u);
    EXPECT_EQ(SnapshotTree(tree.Root()), filesBefore);
    EXPECT_EQ(SnapshotRegistry(), registryBefore);
}

// Played by this test program, started by the uninstaller as a program of the product:
// holds the removal until the test lets it go.
constexpr char kHoldEvent[] = "QVLUninstallerTestHold";

TEST(UninstallerWinHelper, DISABLED_HoldsTheRemoval) {
    HANDLE hold = OpenEventA(SYNCHRONIZE, FALSE, kHoldEvent);
    ASSERT_NE(hold, nullptr);
    WaitForSingleObject(hold, 120000);
    CloseHandle(hold);
}

// The test's end of the hold. Whatever the test's end, a program still held goes, and a
// program started after it finds no hold to wait for.
class Hold {
  public:
    Hold() : event_(CreateEventA(nullptr, FALSE, FALSE, kHoldEvent)) {}
    ~Hold() {
        LetOneGo();
        CloseHandle(event_);
    }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
    bool Made() const { return event_ != nullptr; }
    void LetOneGo() const { SetEvent(event_); }

  private:
    HANDLE event_;
};

// The uninstaller's progress window and its bar; null until they are shown.
HWND ProgressBarWindow() {
    HWND progress = FindWindowA("QVLUninstallProgress", nullptr);
    return progress ? FindWindowExA(progress, nullptr, "QVLProgressBar", nullptr) : nullptr;
}

// The bar's position, read as any progress bar's is; -1 when it does not answer.
int BarPosition(HWND bar) {
    DWORD_PTR position = 0;
    if (!SendMessageTimeoutA(bar, PBM_GETPOS, 0, 0, SMTO_ABORTIFHUNG, 5000, &position)) return -1;
    return int(position);
}

// Waits for the bar to leave a position; the position it then has.
int BarPositionAfter(HWND bar, int before) {
    int now = before;
    for (int i = 0; i < 240 && now == before; ++i) {
        Sleep(250);
        now = BarPosition(bar);
    }
    return now;
}

TEST_F(UninstallerWin, TheProgressBarFollowsTheRemovalToItsEnd) {
    // Two programs of the product run first; each holds the removal until it is let go.
    const Hold hold;
    ASSERT_TRUE(hold.Made());
    const std::string helper = "\"" + test::OwnProgram() +
                               "\" --gtest_also_run_disabled_tests "
                               "--gtest_filter=UninstallerWinHelper.DISABLED_HoldsTheRemoval";
    programs = {helper, helper};
    const TreeSnapshot filesBefore = SnapshotTree(tree.Root());
    Install();
    HANDLE process = Start(UninstallString());

    std::string text;
    HWND question = WaitForNotice(&text);
    ASSERT_NE(question, nullptr);
    test::PauseForScreenshot();
    Answer(question, IDYES);

    HWND bar = nullptr;
    for (int i = 0; i < 120 && !bar; ++i, Sleep(250))
        bar = ProgressBarWindow();
    ASSERT_NE(bar, nullptr);
    // Held by the first program: nothing done yet.
    EXPECT_EQ(BarPosition(bar), 0);
    hold.LetOneGo();
    // Held by the second: one step done, the bar on its way.
    const int onTheWay = BarPositionAfter(bar, 0);
    EXPECT_GT(onTheWay, 0);
    EXPECT_LT(onTheWay, 100);
    test::PauseForScreenshot();
    hold.LetOneGo();

    // The result notice shows over the full bar.
    HWND result = WaitForNotice(&text);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(text, "QVL Uninstaller Test 1.0 was removed from your computer.");
    EXPECT_EQ(BarPosition(bar), 100);
    test::PauseForScreenshot();
    Answer(result, IDOK);
    EXPECT_EQ(WaitAsSetupDoes(process), 0u);
    EXPECT_FALSE(IsWindow(bar));
    EXPECT_EQ(SnapshotTree(tree.Root()), filesBefore);
}

TEST_F(UninstallerWin, AsksInTheLanguageOfTheInstall) {
    languageBase = 400; // German
    const std::string uninstallFile = Install();
    const TreeSnapshot installed = SnapshotTree(tree.Root());
    HANDLE process = Start(UninstallString());
    std::string text;
    HWND question = nullptr;
    for (int i = 0; i < 120 && !question; ++i) {
        question = FindWindowA("#32770", "Deinstallation");
        if (question && !IsWindowVisible(question)) question = nullptr; // texts not set yet
        if (!question) Sleep(250);
    }
    ASSERT_NE(question, nullptr);
    char buffer[512] = {};
    GetDlgItemTextA(question, 0xFFFF, buffer, sizeof buffer);
    EXPECT_EQ(std::string(buffer),
              "QVL Uninstaller Test 1.0 und alle zugeh\xF6rigen Teile entfernen?");
    Answer(question, IDNO);
    WaitAsSetupDoes(process);
    EXPECT_EQ(SnapshotTree(tree.Root()), installed);
}

TEST_F(UninstallerWin, RegistersAfterTheRestartOnceAndForgetsTheList) {
    const std::string uninstaller = tree / "Uninstall-Tool.exe";
    ASSERT_TRUE(ExtractUninstaller(uninstaller));
    // A component that cannot be registered: the run says so with code 2.
    tree.File("QVLregisf.dat",
              (tree / "missing.dll") + "\r\n" + (tree / "missing64.dll") + "<64BIT>\r\n");
    EXPECT_EQ(RunAndWaitForMutex("\"" + uninstaller + "\" /PROCREG:" + tree.Root()), 2u);
    EXPECT_EQ(GetFileAttributesA((tree / "QVLregisf.dat").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(RunAndWaitForMutex("\"" + uninstaller + "\" /PROCREG:" + tree.Root()), 2u);
}

TEST_F(UninstallerWin, ASecondInstallIntoTheFolderIsRemovedOnItsOwn) {
    const TreeSnapshot filesBefore = SnapshotTree(tree.Root());
    const RegistrySnapshot registryBefore = SnapshotRegistry();
    const std::string first = Install();
    const TreeSnapshot firstInstalled = SnapshotTree(tree.Root());

    // The second product shares the folder, so it did not make it.
    tree.File("Tool\\extra.dat", "second product");
    win32::Win32FileSystem files;
    const std::string second = GetUninstallFilePath(files, tree / "Tool");
    EXPECT_EQ(second, tree / "Tool\\QVLun1.dat");
    UninstallFileInput input;
    input.name = "QVL Uninstaller Test Extra";
    input.installType = input.declaredType = "Application";
    input.installedFiles = {tree / "Tool\\extra.dat"};
    ASSERT_EQ(WriteUninstallFile(files, second, input), winerr::kSuccess);

    EXPECT_EQ(
        RunAndWaitForMutex("\"" + (tree / "Tool\\Uninstall-Tool.exe") + "\" " + second + " /QUIET"),
        0u);
    EXPECT_EQ(SnapshotTree(tree.Root()), firstInstalled);
    EXPECT_EQ(
        RunAndWaitForMutex("\"" + (tree / "Tool\\Uninstall-Tool.exe") + "\" " + first + " /QUIET"),
        0u);
    EXPECT_EQ(SnapshotTree(tree.Root()), filesBefore);
    EXPECT_EQ(SnapshotRegistry(), registryBefore);
}

TEST_F(UninstallerWin, AutomaticRemovalPutsEverythingBack) {
    RemoveAndCompare(" /AUTO /NS");
}

TEST_F(UninstallerWin, QuietRemovalPutsEverythingBack) {
    RemoveAndCompare(" /QUIET");
}

TEST_F(UninstallerWin, AMissingUninstallFileFailsWithCodeTwo) {
    const std::string uninstaller = tree / "Uninstall-Tool.exe";
    ASSERT_TRUE(ExtractUninstaller(uninstaller));
    EXPECT_EQ(
        RunAndWaitForMutex("\"" + uninstaller + "\" \"" + (tree / "none\\QVLun.dat") + "\" /QUIET"),
        2u);
}

} // namespace
} // namespace qvl::wintest
