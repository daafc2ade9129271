// An install that uses every kind of item, checked item by item, then removed
// again through its Add/Remove Programs entry: the folders it can touch and the
// registry must be as they were before, the file it overwrote restored byte for
// byte. Also two products in one folder, and the items an install must refuse.

#include <gtest/gtest.h>

#include <shlobj.h>
#include <shobjidl.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "driver/setup_driver.h"

namespace qvl::test {
namespace {

constexpr DWORD kInstalled = 0;
const std::string kTestKey = "Software\\QVL RoundTrip";
const std::string kTestKeyText = "HKEY_CURRENT_USER\\" + kTestKey;
const std::string kUninstallKey = "SOFTWARE\\MICROSOFT\\WINDOWS\\CURRENTVERSION\\UNINSTALL\\";

std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(toupper(c)); });
    return text;
}

std::string ShellFolder(int csidl) {
    char path[MAX_PATH] = {};
    SHGetFolderPathA(nullptr, csidl | CSIDL_FLAG_CREATE, nullptr, 0, path);
    return path;
}

// Size and FNV-1a hash: short enough to read in a failure message.
std::string Digest(const std::string& bytes) {
    uint64_t hash = 1469598103934665603ull;
    for (unsigned char c : bytes)
        hash = (hash ^ c) * 1099511628211ull;
    return std::to_string(bytes.size()) + " bytes, " + std::to_string(hash);
}

// Path -> "<folder>" or the attributes, size and hash of the file.
using Tree = std::map<std::string, std::string>;

void AddTree(const std::string& folder, Tree& out) {
    WIN32_FIND_DATAA found{};
    HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return;
    do {
        const std::string name = found.cFileName;
        if (name == "." || name == "..") continue;
        const std::string path = folder + "\\" + name;
        // Wine's menu builder mirrors each desktop link as a .desktop file of its own.
        if (Upper(name).ends_with(".DESKTOP")) continue;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            out[Upper(path)] = "<folder>";
            AddTree(path, out);
        } else {
            out[Upper(path)] = std::to_string(found.dwFileAttributes & FILE_ATTRIBUTE_READONLY) +
                               ":" + Digest(ReadTextFile(path).value_or("<unreadable>"));
        }
    } while (FindNextFileA(find, &found));
    FindClose(find);
}

// Key path (upper case) -> value name -> type and data.
using Registry = std::map<std::string, std::map<std::string, std::string>>;

// Keys that Wine's own processes change while the tests run.
bool Volatile(const std::string& upperPath) {
    for (const char* skipped :
         {"\\CLASSES", "\\WINE", "\\MICROSOFT\\WINDOWS\\CURRENTVERSION\\EXPLORER"})
        if (upperPath.ends_with(skipped)) return true;
    return false;
}

void AddKey(HKEY root, const std::string& rootName, const std::string& path, Registry& out) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return;
    const std::string upper = Upper(rootName + "\\" + path);
    auto& values = out[upper];
    DWORD subkeys = 0, maxSubkey = 0, count = 0, maxName = 0, maxData = 0;
    RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, &subkeys, &maxSubkey, nullptr, &count,
                     &maxName, &maxData, nullptr, nullptr);
    std::vector<char> name(maxName + 2);
    std::vector<BYTE> data(maxData + 2);
    for (DWORD i = 0; i < count; ++i) {
        DWORD nameLength = static_cast<DWORD>(name.size()), type = 0;
        DWORD dataLength = static_cast<DWORD>(data.size());
        if (RegEnumValueA(key, i, name.data(), &nameLength, nullptr, &type, data.data(),
                          &dataLength) != ERROR_SUCCESS)
            continue;
        values[std::string(name.data(), nameLength)] =
            std::to_string(type) + ":" +
            std::string(reinterpret_cast<const char*>(data.data()), dataLength);
    }
    std::vector<std::string> children;
    std::vector<char> child(maxSubkey + 2);
    for (DWORD i = 0; i < subkeys; ++i) {
        DWORD length = static_cast<DWORD>(child.size());
        if (RegEnumKeyExA(key, i, child.data(), &length, nullptr, nullptr, nullptr, nullptr) ==
            ERROR_SUCCESS)
            children.emplace_back(child.data(), length);
    }
    RegCloseKey(key);
    for (const std::string& c : children) {
        const std::string childPath = path.empty() ? c : path + "\\" + c;
        if (!Volatile(Upper(rootName + "\\" + childPath))) AddKey(root, rootName, childPath, out);
    }
}

// The registry an install may change: the software keys of the machine and the
// user (Wine's own churn left out) and the file type keys of the test.
Registry SnapshotRegistry() {
    Registry out;
    AddKey(HKEY_LOCAL_MACHINE, "HKLM", "SOFTWARE", out);
    AddKey(HKEY_CURRENT_USER, "HKCU", "Software", out);
    AddKey(HKEY_CLASSES_ROOT, "HKCR", ".qvrt", out);
    AddKey(HKEY_CLASSES_ROOT, "HKCR", "qvrtfile", out);
    return out;
}

// "+key", "-key", "+key|value", "-key|value", "~key|value": what after has
// that before had not, or had otherwise.
std::vector<std::string> Changes(const Registry& before, const Registry& after) {
    std::vector<std::string> changes;
    for (const auto& [key, values] : after) {
        const auto old = before.find(key);
        if (old == before.end()) changes.push_back("+" + key);
        for (const auto& [name, data] : values) {
            if (old == before.end() || !old->second.contains(name))
                changes.push_back("+" + key + "|" + name);
            else if (old->second.at(name) != data)
                changes.push_back("~" + key + "|" + name);
        }
        if (old != before.end())
            for (const auto& [name, data] : old->second)
                if (!values.contains(name)) changes.push_back("-" + key + "|" + name);
    }
    for (const auto& [key, values] : before)
        if (!after.contains(key)) changes.push_back("-" + key);
    std::sort(changes.begin(), changes.end());
    return changes;
}

std::vector<std::string> Changes(const Tree& before, const Tree& after) {
    std::vector<std::string> changes;
    for (const auto& [path, digest] : after) {
        const auto old = before.find(path);
        if (old == before.end())
            changes.push_back("+" + path);
        else if (old->second != digest)
            changes.push_back("~" + path);
    }
    for (const auto& [path, digest] : before)
        if (!after.contains(path)) changes.push_back("-" + path);
    return changes;
}

std::optional<std::string> ValueText(HKEY root, const std::string& key, const std::string& name) {
    char data[2048] = {};
    DWORD size = sizeof data;
    if (RegGetValueA(root, key.c_str(), name.c_str(),
                     RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND, nullptr, data,
                     &size) != ERROR_SUCCESS)
        return std::nullopt;
    return std::string(data);
}

std::optional<DWORD> ValueNumber(HKEY root, const std::string& key, const std::string& name) {
    DWORD data = 0, size = sizeof data;
    if (RegGetValueA(root, key.c_str(), name.c_str(), RRF_RT_REG_DWORD, nullptr, &data, &size) !=
        ERROR_SUCCESS)
        return std::nullopt;
    return data;
}

DWORD ValueType(HKEY root, const std::string& key, const std::string& name) {
    DWORD type = 0;
    RegGetValueA(root, key.c_str(), name.c_str(), RRF_RT_ANY | RRF_NOEXPAND, &type, nullptr,
                 nullptr);
    return type;
}

void SetText(const std::string& key, const std::string& name, const std::string& value) {
    RegSetKeyValueA(HKEY_CURRENT_USER, key.c_str(), name.c_str(), REG_SZ, value.c_str(),
                    static_cast<DWORD>(value.size() + 1));
}

void SetNumber(const std::string& key, const std::string& name, DWORD value) {
    RegSetKeyValueA(HKEY_CURRENT_USER, key.c_str(), name.c_str(), REG_DWORD, &value, sizeof value);
}

// Target and arguments of a shell link, as the shell reads them.
struct ShellLinkParts {
    std::string target;
    std::string arguments;
};

std::optional<ShellLinkParts> ReadShellLink(const std::string& path) {
    CoInitialize(nullptr);
    std::optional<ShellLinkParts> parts;
    IShellLinkA* link = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                   reinterpret_cast<void**>(&link)))) {
        IPersistFile* file = nullptr;
        if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
            const std::wstring wide(path.begin(), path.end());
            if (SUCCEEDED(file->Load(wide.c_str(), STGM_READ))) {
                char target[MAX_PATH] = {}, arguments[1024] = {};
                link->GetPath(target, MAX_PATH, nullptr, SLGP_RAWPATH);
                link->GetArguments(arguments, sizeof arguments);
                parts = ShellLinkParts{target, arguments};
            }
            file->Release();
        }
        link->Release();
    }
    CoUninitialize();
    return parts;
}

// The lines of one section of QVLun.dat.
std::vector<std::string> SectionLines(const std::string& text, const std::string& section) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    bool inside = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line == "</" + section + ">") break;
        if (inside) lines.push_back(line);
        if (line == "<" + section + ">") inside = true;
    }
    return lines;
}

std::vector<std::string> UpperSorted(std::vector<std::string> lines) {
    for (auto& line : lines)
        line = Upper(line);
    std::sort(lines.begin(), lines.end());
    return lines;
}

HANDLE Start(std::string commandLine) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process))
        return nullptr;
    CloseHandle(process.hThread);
    return process.hProcess;
}

bool MutexHeld() {
    SetLastError(0);
    HANDLE mutex = CreateMutexA(nullptr, FALSE, "QVLUNINSTALL");
    const bool held = GetLastError() == ERROR_ALREADY_EXISTS;
    if (mutex) CloseHandle(mutex);
    return held;
}

struct Removal {
    std::optional<DWORD> exitCode;
    std::vector<std::string> notices; // the texts of the notices answered with OK
    bool ended = false;               // the uninstaller and its private copy are gone
};

// The uninstaller run from the install folder hands over to a private copy and
// ends early: its work is over when the mutex is gone. Its notices are read and
// answered on the way.
Removal RunUninstaller(const std::string& commandLine) {
    Removal removal;
    HANDLE process = Start(commandLine);
    if (!process) return removal;
    for (int i = 0; i < 150 && !removal.ended; ++i) {
        if (HWND box = FindWindowA("#32770", "Uninstall")) {
            char text[2048] = {};
            GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
            removal.notices.push_back(text);
            PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            for (int wait = 0; wait < 40 && IsWindow(box); ++wait)
                Sleep(100);
        }
        DWORD exit = STILL_ACTIVE;
        if (!removal.exitCode && WaitForSingleObject(process, 0) == WAIT_OBJECT_0 &&
            GetExitCodeProcess(process, &exit))
            removal.exitCode = exit;
        removal.ended = removal.exitCode && !MutexHeld();
        if (!removal.ended) Sleep(200);
    }
    CloseHandle(process);
    return removal;
}

// A removal without a window: it ended, with exit code 0.
void ExpectQuietRemoval(const std::string& commandLine) {
    const Removal removal = RunUninstaller(commandLine);
    EXPECT_TRUE(removal.ended) << commandLine;
    EXPECT_EQ(removal.exitCode, 0u) << commandLine;
    EXPECT_EQ(removal.notices, std::vector<std::string>{}) << commandLine;
}

bool GoneWithin(const std::string& path, DWORD milliseconds) {
    for (DWORD waited = 0; waited < milliseconds; waited += 200) {
        if (!FileExists(path)) return true;
        Sleep(200);
    }
    return !FileExists(path);
}

std::string StripBlanks(std::string name) {
    std::erase(name, ' ');
    return name;
}

// A package of one product: the product files lie in its "product" folder,
// the definition is given whole below the PROGRAMINFO section.
struct Product {
    std::string name;
    std::string folder;
    std::string target;

    Product(const std::string& productName, const std::string& installFolder,
            const std::string& sections)
        : name(productName), folder(MakePackage("roundtrip", std::nullopt)), target(installFolder) {
        CreateDirectoryA((folder + "\\product").c_str(), nullptr);
        WriteTextFile(folder + "\\QVLset.dat", "<PROGRAMINFO>\r\nNAME:" + name +
                                                   "\r\nVERSION:1.0\r\nTYPE:APPLICATION\r\n"
                                                   "</PROGRAMINFO>\r\n" +
                                                   sections);
    }
    void File(const std::string& relative, const std::string& bytes) const {
        WriteTextFile(folder + "\\product\\" + relative, bytes);
    }
    void Folder(const std::string& relative) const {
        CreateDirectoryA((folder + "\\product\\" + relative).c_str(), nullptr);
    }
    std::optional<DWORD> Install() const {
        SetupRun run(folder, "\"" + folder + "\\QVLset.dat\" /QUIET \"/DIR=" + target + "\"");
        if (!run.Started()) return std::nullopt;
        return run.WaitForExit(60s);
    }
    std::string DisplayName() const { return name + " 1.0"; }
    std::string ArpKey() const { return kUninstallKey + DisplayName(); }
    std::string Uninstaller() const { return target + "\\Uninstall-" + StripBlanks(name) + ".exe"; }
    std::string Log() const {
        return ReadTextFile(folder + "\\Install Log-" + StripBlanks(name) + ".txt").value_or("");
    }
};

void RemoveTree(const std::string& folder) {
    WIN32_FIND_DATAA found{};
    HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            const std::string name = found.cFileName;
            if (name == "." || name == "..") continue;
            const std::string path = folder + "\\" + name;
            SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(path);
            else
                DeleteFileA(path.c_str());
        } while (FindNextFileA(find, &found));
        FindClose(find);
    }
    RemoveDirectoryA(folder.c_str());
}

// What a run that stopped half-way left: the test's files, links and entries ("RT " names).
void RemoveLeftovers(const std::string& root, const std::vector<std::string>& linkFolders) {
    RemoveTree(root);
    for (const std::string& folder : linkFolders) {
        WIN32_FIND_DATAA found{};
        HANDLE find = FindFirstFileA((folder + "\\RT *").c_str(), &found);
        if (find == INVALID_HANDLE_VALUE) continue;
        do {
            const std::string path = folder + "\\" + found.cFileName;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(path);
            else
                DeleteFileA(path.c_str());
        } while (FindNextFileA(find, &found));
        FindClose(find);
    }
    for (const char* product : {"RT Full 1.0", "RT First 1.0", "RT Second 1.0", "RT Bad 1.0",
                                "RT Kept 1.0", "RT Note 1.0"})
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, (kUninstallKey + product).c_str());
    RegDeleteTreeA(HKEY_CLASSES_ROOT, ".qvrt");
    RegDeleteTreeA(HKEY_CLASSES_ROOT, "qvrtfile");
}

// The folders an install can touch: where the test installs, the shortcut
// folders of the user and of all users, and the folder of the shared file.
struct Places {
    std::string root = WorkFolder() + "\\roundtrip-" + std::to_string(GetCurrentProcessId());
    std::string installParent = root + "\\Installed Here";
    std::string shared = root + "\\Shared";
    std::string desktop = ShellFolder(CSIDL_DESKTOPDIRECTORY);
    std::string commonDesktop = ShellFolder(CSIDL_COMMON_DESKTOPDIRECTORY);
    std::string startMenu = ShellFolder(CSIDL_STARTMENU);
    std::string commonStartMenu = ShellFolder(CSIDL_COMMON_STARTMENU);
    std::string programs = ShellFolder(CSIDL_PROGRAMS);
    std::string commonPrograms = ShellFolder(CSIDL_COMMON_PROGRAMS);

    Places() {
        RemoveLeftovers(root, {desktop, commonDesktop, startMenu, programs, commonPrograms});
        CreateDirectoryA(root.c_str(), nullptr);
        CreateDirectoryA(installParent.c_str(), nullptr);
        CreateDirectoryA(shared.c_str(), nullptr);
    }
    Tree Snapshot() const {
        Tree out;
        for (const std::string* folder :
             {&installParent, &shared, &desktop, &commonDesktop, &startMenu, &commonStartMenu})
            AddTree(*folder, out);
        return out;
    }
};

class RoundTrip : public ::testing::Test {
  protected:
    void SetUp() override {
        RegDeleteTreeA(HKEY_CURRENT_USER, kTestKey.c_str());
        // What the install finds: values it overwrites, a value and a key it deletes.
        SetText(kTestKey + "\\Existing", "Keep", "old");
        SetNumber(kTestKey + "\\Existing", "Count", 12);
        SetText(kTestKey + "\\Existing", "Gone", "value to delete");
        HKEY doomed = nullptr;
        RegCreateKeyExA(HKEY_CURRENT_USER, (kTestKey + "\\Doomed").c_str(), 0, nullptr, 0,
                        KEY_ALL_ACCESS, nullptr, &doomed, nullptr);
        RegCloseKey(doomed);
        // Read-only, as shared files often are: the restored file must be read-only again.
        WriteTextFile(places.shared + "\\shared.txt", "the machine's own shared file\r\n");
        SetFileAttributesA((places.shared + "\\shared.txt").c_str(), FILE_ATTRIBUTE_READONLY);
    }
    void TearDown() override {
        RegDeleteTreeA(HKEY_CURRENT_USER, kTestKey.c_str());
        RemoveTree(places.root);
    }

    Places places;
};

// A product that uses every kind of item.
Product FullProduct(const Places& places) {
    const std::string key = kTestKeyText;
    Product p("RT Full", places.installParent + "\\RT Full",
              "<PUBLISHERINFO>\r\nPUBLISHER:QVL Tests\r\nPUBLISHERURL:http://example.com/"
              "publisher\r\nSUPPORTURL:http://example.com/support\r\n</PUBLISHERINFO>\r\n"
              "<MISCELLANEOUS>\r\nKEEPLOGFILE:1\r\nARPICON:<PROGRAMFOLDER>\\tool.txt\r\n"
              "FILETYPEASSOCIATE:qvrt<WITH><PROGRAMFOLDER>\\tool.txt\r\n</MISCELLANEOUS>\r\n"
              "<INSTALL>\r\n"
              "product\\tool.txt<TO><PROGRAMFOLDER>\r\n"
              "product\\tree\\*.*<RECURSIVE><TO><PROGRAMFOLDER>\\tree\r\n"
              "OVERWRITE:1\r\n"
              "product\\shared.txt<TO>" +
                  places.shared +
                  "\\shared.txt\r\n"
                  "</INSTALL>\r\n"
                  "<LINKS>\r\n"
                  "<PROGRAMFOLDER>\\tool.txt<LOCATION>DESKTOPUSER<NAME>RT Tool<ARGUMENTS>/open "
                  "now\r\n"
                  "<PROGRAMFOLDER>\\tool.txt<LOCATION>PROGRAMSUSER<NAME>RT Start\r\n"
                  "<PROGRAMFOLDER>\\tree\\sub\\a.txt<LOCATION>PROGRAMSALL\\RT Group\\Docs<NAME>RT "
                  "Doc\r\n"
                  "http://example.com/qvl<LOCATION>STARTMENUUSER<NAME>RT Web\r\n"
                  "</LINKS>\r\n"
                  "<REGISTRY>\r\n"
                  "SETKEYVALUE:" +
                  key + "\\New<VALUE>Folder<TO><PROGRAMFOLDER>\r\nSETKEYVALUE:" + key +
                  "\\New<VALUE>Number<TO>42<TYPE>DWORD\r\nSETKEYVALUE:" + key +
                  "\\Existing<VALUE>Keep<TO>new<IF>old\r\nSETKEYVALUE:" + key +
                  "\\Existing<VALUE>Count<TO>7<TYPE>DWORD<IF>2\r\nSETKEYVALUE:" + key +
                  "\\Existing<VALUE>Absent<TO>never<IF><EXIST>\r\nSETKEYVALUE:" + key +
                  "\\Existing<VALUE>Expand<TO>%SystemRoot%\\x\r\nCREATEKEY:" + key +
                  "\\New\\Deep\r\nDELETEVALUE:" + key +
                  "\\Existing<VALUE>Gone\r\nDELETEKEY:" + key + "\\Doomed\r\n</REGISTRY>\r\n");
    p.File("tool.txt", "tool\r\n");
    p.File("shared.txt", "the product's shared file\r\n");
    p.Folder("tree");
    p.Folder("tree\\sub");
    p.Folder("tree\\sub\\deeper");
    std::string bytes;
    for (int i = 0; i < 70000; ++i)
        bytes += static_cast<char>((i * 7919) % 256);
    p.File("tree\\data.bin", bytes);
    p.File("tree\\sub\\a.txt", "a");
    p.File("tree\\sub\\deeper\\b.txt", "b");
    return p;
}

void CheckInstalled(const Product& p, const Places& places, const Registry& registryBefore) {
    const std::string t = p.target;
    // The files, the tree in its folders, the overwritten file replaced.
    for (const char* name :
         {"\\tool.txt", "\\tree\\data.bin", "\\tree\\sub\\a.txt", "\\tree\\sub\\deeper\\b.txt"})
        EXPECT_EQ(ReadTextFile(t + name), ReadTextFile(p.folder + "\\product" + name)) << name;
    EXPECT_EQ(ReadTextFile(places.shared + "\\shared.txt"), "the product's shared file\r\n");

    // The links resolve to their targets.
    const std::string programsFolder = places.programs + "\\" + p.DisplayName();
    const std::string docsFolder = places.commonPrograms + "\\RT Group\\Docs";
    struct Link {
        std::string path, target, arguments;
    } links[] = {{places.desktop + "\\RT Tool.lnk", t + "\\tool.txt", "/open now"},
                 {programsFolder + "\\RT Start.lnk", t + "\\tool.txt", ""},
                 {docsFolder + "\\RT Doc.lnk", t + "\\tree\\sub\\a.txt", ""}};
    for (const Link& link : links) {
        const auto parts = ReadShellLink(link.path);
        ASSERT_TRUE(parts) << link.path;
        EXPECT_EQ(Upper(parts->target), Upper(link.target)) << link.path;
        EXPECT_EQ(parts->arguments, link.arguments) << link.path;
    }
    const std::string webLink = places.startMenu + "\\RT Web.url";
    EXPECT_EQ(ReadTextFile(webLink), "[InternetShortcut]\r\nURL=http://example.com/qvl\r\n");

    // The registry holds exactly what the statements, the association and the entry made.
    const std::string k = Upper("HKCU\\" + kTestKey);
    const std::string arp = Upper("HKLM\\" + p.ArpKey());
    std::vector<std::string> expected = {
        "+" + k + "\\NEW",
        "+" + k + "\\NEW|Folder",
        "+" + k + "\\NEW|Number",
        "+" + k + "\\NEW\\DEEP",
        "~" + k + "\\EXISTING|Keep",
        "~" + k + "\\EXISTING|Count",
        "+" + k + "\\EXISTING|Expand",
        "-" + k + "\\EXISTING|Gone",
        "-" + k + "\\DOOMED",
        "+HKCR\\.QVRT",
        "+HKCR\\.QVRT|",
        "+HKCR\\QVRTFILE",
        "+HKCR\\QVRTFILE\\SHELL",
        "+HKCR\\QVRTFILE\\SHELL\\OPEN",
        "+HKCR\\QVRTFILE\\SHELL\\OPEN\\COMMAND",
        "+HKCR\\QVRTFILE\\SHELL\\OPEN\\COMMAND|",
        "+HKCR\\QVRTFILE\\DEFAULTICON",
        "+HKCR\\QVRTFILE\\DEFAULTICON|",
        "+" + arp,
    };
    for (const char* name :
         {"DisplayName", "UninstallString", "DisplayIcon", "Publisher", "URLInfoAbout", "HelpLink",
          "NoModify", "NoRepair", "DisplayVersion", "InstallLocation", "EstimatedSize",
          "InstallDate", "QuietUninstallString"})
        expected.push_back("+" + arp + "|" + name);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Changes(registryBefore, SnapshotRegistry()), expected);

    const HKEY cu = HKEY_CURRENT_USER;
    EXPECT_EQ(ValueText(cu, kTestKey + "\\New", "Folder"), t);
    EXPECT_EQ(ValueNumber(cu, kTestKey + "\\New", "Number"), 42u);
    EXPECT_EQ(ValueText(cu, kTestKey + "\\Existing", "Keep"), "new");
    EXPECT_EQ(ValueNumber(cu, kTestKey + "\\Existing", "Count"), 7u);
    EXPECT_EQ(ValueText(cu, kTestKey + "\\Existing", "Expand"), "%SystemRoot%\\x");
    EXPECT_EQ(ValueType(cu, kTestKey + "\\Existing", "Expand"), DWORD(REG_EXPAND_SZ));
    EXPECT_EQ(ValueText(HKEY_CLASSES_ROOT, ".qvrt", ""), "qvrtfile");
    EXPECT_EQ(ValueText(HKEY_CLASSES_ROOT, "qvrtfile\\shell\\open\\command", ""),
              t + "\\tool.txt %1");
    EXPECT_EQ(ValueText(HKEY_CLASSES_ROOT, "qvrtfile\\DefaultIcon", ""), t + "\\tool.txt");

    // The Add/Remove Programs entry.
    const HKEY lm = HKEY_LOCAL_MACHINE;
    const std::string uninstall = "\"" + p.Uninstaller() + "\" \"" + t + "\\QVLun.dat\"";
    EXPECT_EQ(ValueText(lm, p.ArpKey(), "DisplayName"), p.DisplayName());
    EXPECT_EQ(ValueText(lm, p.ArpKey(), "UninstallString"), uninstall);
    EXPECT_EQ(ValueText(lm, p.ArpKey(), "QuietUninstallString"), uninstall + " /QUIET");
    EXPECT_EQ(ValueText(lm, p.ArpKey(), "DisplayIcon"), t + "\\tool.txt");
    EXPECT_EQ(ValueText(lm, p.ArpKey(), "Publisher"), "QVL Tests");
    EXPECT_EQ(ValueText(lm, p.ArpKey(), "URLInfoAbout"), "http://example.com/publisher");
    EXPECT_EQ(ValueText(lm, p.ArpKey(), "HelpLink"), "http://example.com/support");
    EXPECT_EQ(ValueNumber(lm, p.ArpKey(), "NoModify"), 1u);
    EXPECT_EQ(ValueNumber(lm, p.ArpKey(), "NoRepair"), 1u);
    EXPECT_EQ(ValueText(lm, p.ArpKey(), "DisplayVersion"), "1.0");
    EXPECT_EQ(ValueText(lm, p.ArpKey(), "InstallLocation"), t);
    // 70000 + 6 + 1 + 1 bytes and the uninstaller: more than 68 KiB.
    EXPECT_GT(ValueNumber(lm, p.ArpKey(), "EstimatedSize").value_or(0), 68u);
    SYSTEMTIME now{};
    GetLocalTime(&now);
    char today[16];
    snprintf(today, sizeof today, "%04u%02u%02u", now.wYear, now.wMonth, now.wDay);
    EXPECT_EQ(ValueText(lm, p.ArpKey(), "InstallDate"), today);

    // QVLun.dat lists every file, link and folder and the inverse of every change.
    const std::string uninstallFile = ReadTextFile(t + "\\QVLun.dat").value_or("");
    std::vector<std::string> files = {
        t + "\\tool.txt",
        t + "\\tree\\data.bin",
        t + "\\tree\\sub\\a.txt",
        t + "\\tree\\sub\\deeper\\b.txt",
        places.shared + "\\shared.txt",
        p.Uninstaller(),
        places.desktop + "\\RT Tool.lnk",
        programsFolder + "\\RT Start.lnk",
        docsFolder + "\\RT Doc.lnk",
        webLink,
        t + "\\qvlexec.dat", // the test's setup.exe is large enough to be kept as a copy
        t + "\\tree",
        t + "\\tree\\sub",
        t + "\\tree\\sub\\deeper",
        programsFolder,
        places.commonPrograms + "\\RT Group",
        docsFolder,
    };
    EXPECT_EQ(UpperSorted(SectionLines(uninstallFile, "UNINSTALLFILES")), UpperSorted(files))
        << uninstallFile;
    const std::string key = kTestKeyText;
    const std::vector<std::string> statements = {
        "SETKEYVALUE:" + key + "\\Existing<VALUE>Gone<TO>value to delete",
        "CREATEKEY:" + key + "\\Doomed",
        "DELETEKEY:" + key + "\\New",
        "DELETEKEY:" + key + "\\New\\Deep",
        "DELETEKEY:HKEY_CLASSES_ROOT\\.qvrt",
        "DELETEKEY:HKEY_CLASSES_ROOT\\qvrtfile",
        "DELETEKEY:HKEY_CLASSES_ROOT\\qvrtfile\\shell",
        "DELETEKEY:HKEY_CLASSES_ROOT\\qvrtfile\\shell\\open",
        "DELETEKEY:HKEY_CLASSES_ROOT\\qvrtfile\\shell\\open\\command",
        "DELETEKEY:HKEY_CLASSES_ROOT\\qvrtfile\\DefaultIcon",
        "DELETEVALUE:" + key + "\\New<VALUE>Folder",
        "DELETEVALUE:" + key + "\\New<VALUE>Number",
        "SETKEYVALUE:" + key + "\\Existing<VALUE>Keep<TO>old",
        "SETKEYVALUE:" + key + "\\Existing<VALUE>Count<TO>12<TYPE>DWORD",
        "DELETEVALUE:" + key + "\\Existing<VALUE>Expand",
        "DELETEVALUE:HKEY_CLASSES_ROOT\\.qvrt<VALUE>",
        "DELETEVALUE:HKEY_CLASSES_ROOT\\qvrtfile\\shell\\open\\command<VALUE>",
        "DELETEVALUE:HKEY_CLASSES_ROOT\\qvrtfile\\DefaultIcon<VALUE>",
        "DELETEKEY:HKEY_LOCAL_MACHINE\\" + p.ArpKey(),
    };
    EXPECT_EQ(SectionLines(uninstallFile, "REGISTRY"), statements);
    EXPECT_NE(uninstallFile.find("REMPROGFOLDER:1\r\n"), std::string::npos);
}

struct RemovalCase {
    const char* name;
    const char* entryValue;
    const char* appended;
    std::vector<std::string> notices;
};

class RoundTripRemoval : public RoundTrip, public ::testing::WithParamInterface<RemovalCase> {};

TEST_P(RoundTripRemoval, InstallsEveryKindOfItemAndTheEntryRemovesAllOfIt) {
    const Product p = FullProduct(places);
    const Tree filesBefore = places.Snapshot();
    const Registry registryBefore = SnapshotRegistry();
    const std::string sharedBefore = *ReadTextFile(places.shared + "\\shared.txt");

    RemoveFile(TempFolder() + "\\qvlreturnerror.dat");
    ASSERT_EQ(p.Install(), kInstalled)
        << ReadTextFile(TempFolder() + "\\qvlreturnerror.dat").value_or("") << p.Log();
    CheckInstalled(p, places, registryBefore);

    const auto command = ValueText(HKEY_LOCAL_MACHINE, p.ArpKey(), GetParam().entryValue);
    ASSERT_TRUE(command);
    const Removal removal = RunUninstaller(*command + GetParam().appended);
    EXPECT_TRUE(removal.ended);
    EXPECT_EQ(removal.exitCode, 0u);
    EXPECT_EQ(removal.notices, GetParam().notices);
    EXPECT_TRUE(GoneWithin(p.target, 20000));
    EXPECT_EQ(Changes(filesBefore, places.Snapshot()), std::vector<std::string>{});
    EXPECT_EQ(ReadTextFile(places.shared + "\\shared.txt"), sharedBefore);
    EXPECT_EQ(Changes(registryBefore, SnapshotRegistry()), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(RoundTrip, RoundTripRemoval,
                         ::testing::Values(
                             // No question, only the result.
                             RemovalCase{"UninstallStringAuto",
                                         "UninstallString",
                                         " /AUTO",
                                         {"RT Full 1.0 was removed from your computer."}},
                             RemovalCase{"QuietUninstallString", "QuietUninstallString", "", {}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A small product of its own files, a link and a value.
Product SmallProduct(const Places& places, const std::string& name, const std::string& file) {
    Product p(name, places.installParent + "\\Shared Folder",
              "<INSTALL>\r\nproduct\\" + file +
                  "<TO><PROGRAMFOLDER>\r\n</INSTALL>\r\n"
                  "<LINKS>\r\n<PROGRAMFOLDER>\\" +
                  file + "<LOCATION>DESKTOPUSER<NAME>" + name +
                  "\r\n</LINKS>\r\n<REGISTRY>\r\nSETKEYVALUE:" + kTestKeyText +
                  "\\Existing<VALUE>" + name + "<TO>" + file + "\r\n</REGISTRY>\r\n");
    p.File(file, name + "\r\n");
    return p;
}

TEST_F(RoundTrip, SecondProductInTheSameFolderIsRemovedOnItsOwn) {
    const Tree filesBefore = places.Snapshot();
    const Registry registryBefore = SnapshotRegistry();
    const Product first = SmallProduct(places, "RT First", "first.txt");
    const Product second = SmallProduct(places, "RT Second", "second.txt");
    ASSERT_EQ(first.Install(), kInstalled) << first.Log();
    const Tree filesFirst = places.Snapshot();
    const Registry registryFirst = SnapshotRegistry();

    ASSERT_EQ(second.Install(), kInstalled) << second.Log();
    EXPECT_TRUE(FileExists(second.target + "\\QVLun1.dat"));
    const auto secondQuiet = ValueText(HKEY_LOCAL_MACHINE, second.ArpKey(), "QuietUninstallString");
    ASSERT_TRUE(secondQuiet);
    EXPECT_NE(secondQuiet->find("QVLun1.dat"), std::string::npos) << *secondQuiet;
    ExpectQuietRemoval(*secondQuiet);
    EXPECT_TRUE(GoneWithin(second.Uninstaller(), 20000));
    EXPECT_EQ(Changes(filesFirst, places.Snapshot()), std::vector<std::string>{});
    EXPECT_EQ(Changes(registryFirst, SnapshotRegistry()), std::vector<std::string>{});

    const auto firstQuiet = ValueText(HKEY_LOCAL_MACHINE, first.ArpKey(), "QuietUninstallString");
    ASSERT_TRUE(firstQuiet);
    ExpectQuietRemoval(*firstQuiet);
    EXPECT_TRUE(GoneWithin(first.target, 20000));
    EXPECT_EQ(Changes(filesBefore, places.Snapshot()), std::vector<std::string>{});
    EXPECT_EQ(Changes(registryBefore, SnapshotRegistry()), std::vector<std::string>{});
}

TEST_F(RoundTrip, FirstProductRemovedFirstLeavesTheSecondWhole) {
    const Tree filesBefore = places.Snapshot();
    const Registry registryBefore = SnapshotRegistry();
    const Product first = SmallProduct(places, "RT First", "first.txt");
    const Product second = SmallProduct(places, "RT Second", "second.txt");
    ASSERT_EQ(first.Install(), kInstalled) << first.Log();
    ASSERT_EQ(second.Install(), kInstalled) << second.Log();
    const Tree filesBoth = places.Snapshot();
    const Registry registryBoth = SnapshotRegistry();

    // The first product made the folder; its removal takes only its own parts.
    const auto firstQuiet = ValueText(HKEY_LOCAL_MACHINE, first.ArpKey(), "QuietUninstallString");
    ASSERT_TRUE(firstQuiet);
    ExpectQuietRemoval(*firstQuiet);
    EXPECT_TRUE(GoneWithin(first.Uninstaller(), 20000));
    const std::string t = Upper(first.target);
    const std::vector<std::string> firstParts = {
        "-" + Upper(places.desktop) + "\\RT FIRST.LNK", "-" + t + "\\FIRST.TXT",
        "-" + t + "\\QVLEXEC.DAT", "-" + t + "\\QVLUN.DAT", "-" + t + "\\UNINSTALL-RTFIRST.EXE"};
    EXPECT_EQ(Changes(filesBoth, places.Snapshot()), firstParts);
    for (const std::string& change : Changes(registryBoth, SnapshotRegistry()))
        EXPECT_NE(Upper(change).find("RT FIRST"), std::string::npos) << change;

    const auto secondQuiet = ValueText(HKEY_LOCAL_MACHINE, second.ArpKey(), "QuietUninstallString");
    ASSERT_TRUE(secondQuiet);
    ExpectQuietRemoval(*secondQuiet);
    EXPECT_TRUE(GoneWithin(second.Uninstaller(), 20000));
    // The second product did not make the folder, so it leaves it, empty.
    EXPECT_EQ(Changes(filesBefore, places.Snapshot()), std::vector<std::string>{"+" + t});
    EXPECT_EQ(Changes(registryBefore, SnapshotRegistry()), std::vector<std::string>{});
}

TEST_F(RoundTrip, BadItemsAreLoggedAndTheUsersOwnLinkSurvives) {
    // The user's own shortcut, with the name one of the product's links would take.
    const std::string ownLink = places.desktop + "\\RT Mine.lnk";
    WriteTextFile(ownLink, "the user's own shortcut");
    Product p("RT Bad", places.installParent + "\\RT Bad",
              "<MISCELLANEOUS>\r\nKEEPLOGFILE:1\r\n</MISCELLANEOUS>\r\n"
              "<INSTALL>\r\nproduct\\tool.txt<TO><PROGRAMFOLDER>\r\n</INSTALL>\r\n"
              "<LINKS>\r\n"
              "<PROGRAMFOLDER>\\missing.exe<LOCATION>DESKTOPUSER<NAME>RT Missing\r\n"
              "<PROGRAMFOLDER>\\tool.txt<LOCATION>DESKTOPUSER<NAME>RT Mine\r\n"
              "</LINKS>\r\n<REGISTRY>\r\n"
              "CREATEKEY:HKEY_BOGUS\\" +
                  kTestKey +
                  "\\Bogus\r\n"
                  "SETKEYVALUE:HKCU\\" +
                  kTestKey + "<VALUE>Short<TO>x\r\n</REGISTRY>\r\n");
    p.File("tool.txt", "tool\r\n");
    const Tree filesBefore = places.Snapshot();
    const Registry registryBefore = SnapshotRegistry();

    ASSERT_EQ(p.Install(), kInstalled) << p.Log();
    const std::string log = p.Log();
    EXPECT_NE(log.find(" - ERROR: Link path is not valid - link not created"), std::string::npos)
        << log;
    EXPECT_NE(log.find(" - Link cannot be created because a link with the same name already "
                       "exists"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find(" - Failed/unknown root key or malformed key path"), std::string::npos)
        << log;
    EXPECT_FALSE(FileExists(places.desktop + "\\RT Missing.lnk"));
    EXPECT_EQ(ReadTextFile(ownLink), "the user's own shortcut");
    // Only the entry is new: no statement went to a key under a root it does not know.
    const std::string arp = Upper("HKLM\\" + p.ArpKey());
    for (const std::string& change : Changes(registryBefore, SnapshotRegistry()))
        EXPECT_EQ(change.substr(0, arp.size() + 1), "+" + arp) << change;

    const std::string uninstallFile = ReadTextFile(p.target + "\\QVLun.dat").value_or("");
    EXPECT_EQ(Upper(uninstallFile).find("RT MINE.LNK"), std::string::npos) << uninstallFile;
    EXPECT_EQ(Upper(uninstallFile).find("RT MISSING.LNK"), std::string::npos) << uninstallFile;

    const auto quiet = ValueText(HKEY_LOCAL_MACHINE, p.ArpKey(), "QuietUninstallString");
    ASSERT_TRUE(quiet);
    ExpectQuietRemoval(*quiet);
    EXPECT_TRUE(GoneWithin(p.target, 20000));
    EXPECT_EQ(ReadTextFile(ownLink), "the user's own shortcut");
    EXPECT_EQ(Changes(filesBefore, places.Snapshot()), std::vector<std::string>{});
    EXPECT_EQ(Changes(registryBefore, SnapshotRegistry()), std::vector<std::string>{});
    RemoveFile(ownLink);
}

// The restore statement of an overwritten value goes into QVLun.dat as one line: a line
// break in the old data must not give the uninstaller a statement of its own to carry out.
TEST_F(RoundTrip, AValueWithALineBreakAddsNoStatementForTheUninstaller) {
    SetText(kTestKey + "\\Existing", "Note",
            "first line\r\nDELETEKEY:" + kTestKeyText + "\\Doomed");
    Product p("RT Note", places.installParent + "\\RT Note",
              "<INSTALL>\r\nproduct\\tool.txt<TO><PROGRAMFOLDER>\r\n</INSTALL>\r\n"
              "<REGISTRY>\r\nSETKEYVALUE:" +
                  kTestKeyText + "\\Existing<VALUE>Note<TO>the product's note\r\n</REGISTRY>\r\n");
    p.File("tool.txt", "tool\r\n");
    const Registry registryBefore = SnapshotRegistry();
    ASSERT_EQ(p.Install(), kInstalled) << p.Log();
    EXPECT_EQ(ValueText(HKEY_CURRENT_USER, kTestKey + "\\Existing", "Note"), "the product's note");

    const auto quiet = ValueText(HKEY_LOCAL_MACHINE, p.ArpKey(), "QuietUninstallString");
    ASSERT_TRUE(quiet);
    ExpectQuietRemoval(*quiet);
    EXPECT_TRUE(GoneWithin(p.target, 20000));
    // The first line comes back; the key named in the second is not touched.
    EXPECT_EQ(ValueText(HKEY_CURRENT_USER, kTestKey + "\\Existing", "Note"), "first line");
    EXPECT_EQ(Changes(registryBefore, SnapshotRegistry()),
              std::vector<std::string>{"~" + Upper("HKCU\\" + kTestKey) + "\\EXISTING|Note"});
}

TEST_F(RoundTrip, FilesTheUserAddedToTheFolderStay) {
    const Product p = SmallProduct(places, "RT Kept", "kept.txt");
    const Tree filesBefore = places.Snapshot();
    ASSERT_EQ(p.Install(), kInstalled) << p.Log();
    WriteTextFile(p.target + "\\notes.txt", "the user's notes");
    CreateDirectoryA((p.target + "\\saved").c_str(), nullptr);
    WriteTextFile(p.target + "\\saved\\game.sav", "the user's game");

    const auto quiet = ValueText(HKEY_LOCAL_MACHINE, p.ArpKey(), "QuietUninstallString");
    ASSERT_TRUE(quiet);
    ExpectQuietRemoval(*quiet);
    EXPECT_TRUE(GoneWithin(p.Uninstaller(), 20000));
    const std::string t = Upper(p.target);
    const std::vector<std::string> left = {"+" + t, "+" + t + "\\NOTES.TXT", "+" + t + "\\SAVED",
                                           "+" + t + "\\SAVED\\GAME.SAV"};
    EXPECT_EQ(Changes(filesBefore, places.Snapshot()), left);
    EXPECT_EQ(ReadTextFile(p.target + "\\saved\\game.sav"), "the user's game");
}

} // namespace
} // namespace qvl::test
