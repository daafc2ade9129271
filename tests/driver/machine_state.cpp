/*
 * Records and compares machine state for install tests. SnapshotRegistry and AddTree walk registry
 * keys and folders into maps keyed by upper-cased paths: registry values are kept as type plus raw
 * data, and files as a read-only flag plus a digest. The two Changes overloads turn a before and
 * after pair into sorted +, - and ~ lines. Single-value readers open keys through ViewedKey, in
 * the 32-bit view unless told otherwise, while the Set writers always write under
 * HKEY_CURRENT_USER. Process helpers start programs and wait for them, and RunUninstaller answers
 * the uninstaller's boxes until it exits and the QVLUNINSTALL mutex is gone.
 */
#include "driver/machine_state.h"

#include <shlobj.h>
#include <shobjidl.h>

#include <algorithm>
#include <sstream>

#include "driver/setup_driver.h"

namespace qvl::test {
namespace {

// Size and FNV-1a hash: short enough to read in a failure message.
std::string Digest(const std::string& bytes) {
    uint64_t hash = 1469598103934665603ull;
    // Every byte of the string goes into the hash, including embedded nulls.
    for (unsigned char c : bytes)
        hash = (hash ^ c) * 1099511628211ull;
    return std::to_string(bytes.size()) + " bytes, " + std::to_string(hash);
}

// Keys that Wine's own processes change while the tests run.
bool Volatile(const std::string& upperPath) {
    // Paths arrive upper-cased, so the suffixes are upper case too. AddKey does not descend into a
    // skipped key, so its whole subtree is left out. The root path itself is never tested.
    for (const char* skipped :
         {"\\CLASSES", "\\WINE", "\\MICROSOFT\\WINDOWS\\CURRENTVERSION\\EXPLORER"})
        if (upperPath.ends_with(skipped)) return true;
    return false;
}

// Recursive walk. It records every value of the key under its upper-cased full name, then does the
// same for each subkey that Volatile lets through. A key that does not open adds nothing.
void AddKey(HKEY root, const std::string& rootName, const std::string& path, Registry& out) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return;
    const std::string upper = Upper(rootName + "\\" + path);
    // The entry is created even for a key without values, so an empty new key still shows up as
    // "+key" in Changes.
    auto& values = out[upper];
    DWORD subkeys = 0, maxSubkey = 0, count = 0, maxName = 0, maxData = 0;
    RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, &subkeys, &maxSubkey, nullptr, &count,
                     &maxName, &maxData, nullptr, nullptr);
    // RegQueryInfoKeyA gives the longest name and data lengths without a terminating null, so the
    // buffers get room beyond them.
    std::vector<char> name(maxName + 2);
    std::vector<BYTE> data(maxData + 2);
    for (DWORD i = 0; i < count; ++i) {
        DWORD nameLength = static_cast<DWORD>(name.size()), type = 0;
        DWORD dataLength = static_cast<DWORD>(data.size());
        if (RegEnumValueA(key, i, name.data(), &nameLength, nullptr, &type, data.data(),
                          &dataLength) != ERROR_SUCCESS)
            continue;
        // Stored as the numeric type, a colon and the raw data. A REG_DWORD value becomes "4:"
        // followed by its four bytes.
        values[std::string(name.data(), nameLength)] =
            std::to_string(type) + ":" +
            std::string(reinterpret_cast<const char*>(data.data()), dataLength);
    }
    // Subkey names are gathered before the key is closed, and the recursion runs only after the
    // close, so open handles do not pile up with depth.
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
        // Starting from an empty path, the child's name stands alone instead of getting a leading
        // backslash.
        const std::string childPath = path.empty() ? c : path + "\\" + c;
        if (!Volatile(Upper(rootName + "\\" + childPath))) AddKey(root, rootName, childPath, out);
    }
}

// Takes the command line by value because CreateProcessA needs a writable buffer. The thread
// handle is closed at once. The caller owns the returned process handle, and gets nullptr when the
// start fails.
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
    // Last error is cleared first, so only this call's ERROR_ALREADY_EXISTS counts as held.
    SetLastError(0);
    HANDLE mutex = CreateMutexA(nullptr, FALSE, "QVLUNINSTALL");
    const bool held = GetLastError() == ERROR_ALREADY_EXISTS;
    // The probe's own handle is closed at once, so the probe does not keep the mutex alive for the
    // next check.
    if (mutex) CloseHandle(mutex);
    return held;
}

} // namespace

std::string Upper(std::string text) {
    // Each char goes through unsigned char because toupper is only defined for values
    // representable as unsigned char and EOF.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(toupper(c)); });
    return text;
}

std::string ShellFolder(int csidl) {
    char path[MAX_PATH] = {};
    // CSIDL_FLAG_CREATE makes the folder if it is missing. If the call fails, path stays zeroed
    // and an empty string comes back.
    SHGetFolderPathA(nullptr, csidl | CSIDL_FLAG_CREATE, nullptr, 0, path);
    return path;
}

void AddTree(const std::string& folder, Tree& out) {
    WIN32_FIND_DATAA found{};
    HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return;
    do {
        const std::string name = found.cFileName;
        // continue in a do-while still runs the FindNextFileA condition, so skipped entries do not
        // stall the walk.
        if (name == "." || name == "..") continue;
        const std::string path = folder + "\\" + name;
        // Wine's menu builder mirrors each desktop link as a .desktop file of its own.
        if (Upper(name).ends_with(".DESKTOP")) continue;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            out[Upper(path)] = "<folder>";
            AddTree(path, out);
        } else {
            // FILE_ATTRIBUTE_READONLY is a single bit, so the prefix is "0" or "1"; a read-only
            // file gives "1:" followed by its size and hash. A file that cannot be read is
            // digested as the text "<unreadable>".
            out[Upper(path)] = std::to_string(found.dwFileAttributes & FILE_ATTRIBUTE_READONLY) +
                               ":" + Digest(ReadTextFile(path).value_or("<unreadable>"));
        }
    } while (FindNextFileA(find, &found));
    FindClose(find);
}

// The registry an install may change: the software keys of the machine and the
// user (Wine's own churn left out) and the file type keys of the test.
Registry SnapshotRegistry(const std::vector<std::string>& classesKeys) {
    Registry out;
    // Root names prefix each key, as in "HKLM\SOFTWARE\...". These names are what ArpSnapshotKey
    // and the Changes lines use.
    AddKey(HKEY_LOCAL_MACHINE, "HKLM", "SOFTWARE", out);
    AddKey(HKEY_CURRENT_USER, "HKCU", "Software", out);
    for (const std::string& key : classesKeys)
        AddKey(HKEY_CLASSES_ROOT, "HKCR", key, out);
    return out;
}

// "+key", "-key", "+key|value", "-key|value", "~key|value": what after has
// that before had not, or had otherwise.
std::vector<std::string> Changes(const Registry& before, const Registry& after) {
    std::vector<std::string> changes;
    for (const auto& [key, values] : after) {
        const auto old = before.find(key);
        // A new key gives "+key" and also a "+key|name" line for each of its values. Sorting then
        // groups lines by sign: a before of {K:{a:1}} and an after of {K:{a:2,b:3},L:{}} give
        // "+K|b", "+L", "~K|a".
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

// Unlike the registry overload, there is no final sort: additions and changes come in the order of
// the after map, and removals follow.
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

namespace {

// A key opened in one view of 64-bit Windows; unless told otherwise the 32-bit view, as the
// shipped 32-bit setup opens it. The file types of HKEY_CLASSES_ROOT are one set for both.
class ViewedKey {
  public:
    ViewedKey(HKEY root, const std::string& key, REGSAM view = KEY_WOW64_32KEY) {
        // The view flag is dropped for HKEY_CLASSES_ROOT. A failed open leaves key_ null, which
        // Get() reports to callers as "not there".
        if (root == HKEY_CLASSES_ROOT) view = 0;
        if (RegOpenKeyExA(root, key.c_str(), 0, KEY_READ | view, &key_) != ERROR_SUCCESS)
            key_ = nullptr;
    }
    ~ViewedKey() {
        if (key_) RegCloseKey(key_);
    }
    ViewedKey(const ViewedKey&) = delete;
    ViewedKey& operator=(const ViewedKey&) = delete;
    HKEY Get() const { return key_; }

  private:
    HKEY key_ = nullptr;
};

std::optional<std::string> TextIn(REGSAM view, HKEY root, const std::string& key,
                                  const std::string& name) {
    ViewedKey opened(root, key, view);
    // RRF_NOEXPAND keeps REG_EXPAND_SZ text unexpanded. A value that does not fit the 2048-byte
    // buffer makes RegGetValueA fail, and the result is nullopt, the same as a missing key or
    // value.
    char data[2048] = {};
    DWORD size = sizeof data;
    if (!opened.Get() || RegGetValueA(opened.Get(), nullptr, name.c_str(),
                                      RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND, nullptr,
                                      data, &size) != ERROR_SUCCESS)
        return std::nullopt;
    return std::string(data);
}

} // namespace

std::optional<std::string> ValueText(HKEY root, const std::string& key, const std::string& name) {
    // Always reads in the 32-bit view; ArpValue calls TextIn directly when it needs the native
    // view.
    return TextIn(KEY_WOW64_32KEY, root, key, name);
}

std::optional<DWORD> ValueNumber(HKEY root, const std::string& key, const std::string& name) {
    // Uses the default 32-bit view and accepts only REG_DWORD. Any other type gives nullopt.
    ViewedKey opened(root, key);
    DWORD data = 0, size = sizeof data;
    if (!opened.Get() || RegGetValueA(opened.Get(), nullptr, name.c_str(), RRF_RT_REG_DWORD,
                                      nullptr, &data, &size) != ERROR_SUCCESS)
        return std::nullopt;
    return data;
}

DWORD ValueType(HKEY root, const std::string& key, const std::string& name) {
    ViewedKey opened(root, key);
    // type stays 0, the value of REG_NONE, when the key does not open.
    DWORD type = 0;
    if (opened.Get())
        RegGetValueA(opened.Get(), nullptr, name.c_str(), RRF_RT_ANY | RRF_NOEXPAND, &type, nullptr,
                     nullptr);
    return type;
}

void SetText(const std::string& key, const std::string& name, const std::string& value) {
    // The byte count includes the terminating null: "native,builtin" is 14 characters and is
    // written as 15 bytes.
    RegSetKeyValueA(HKEY_CURRENT_USER, key.c_str(), name.c_str(), REG_SZ, value.c_str(),
                    static_cast<DWORD>(value.size() + 1));
}

void SetNumber(const std::string& key, const std::string& name, DWORD value) {
    RegSetKeyValueA(HKEY_CURRENT_USER, key.c_str(), name.c_str(), REG_DWORD, &value, sizeof value);
}

void SetBytes(const std::string& key, const std::string& name, DWORD type,
              const std::string& bytes) {
    // Writes exactly the bytes given with the caller's type, with no terminator added.
    RegSetKeyValueA(HKEY_CURRENT_USER, key.c_str(), name.c_str(), type, bytes.data(),
                    static_cast<DWORD>(bytes.size()));
}

std::optional<ShellLinkParts> ReadShellLink(const std::string& path) {
    // COM is started and stopped within each call. The result is nullopt unless creating the link
    // object, getting IPersistFile and loading the file all succeed.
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
                // SLGP_RAWPATH returns the target as stored, with environment variables left
                // unexpanded.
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
        // Strips a CR so that CRLF files match the tag lines. The opening tag sets inside only
        // after the push check, and the closing tag breaks before it, so neither tag is returned.
        // For example, "<Files>\r\nA\r\nB\r\n</Files>" gives {"A","B"}. A missing section gives an
        // empty list.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line == "</" + section + ">") break;
        if (inside) lines.push_back(line);
        if (line == "<" + section + ">") inside = true;
    }
    return lines;
}

// Upper-casing and sorting make two lists compare equal whatever their order and letter case.
std::vector<std::string> UpperSorted(std::vector<std::string> lines) {
    for (auto& line : lines)
        line = Upper(line);
    std::sort(lines.begin(), lines.end());
    return lines;
}

// The uninstaller run from the install folder hands over to a private copy and
// ends early: its work is over when the mutex is gone. Its notices are read and
// answered on the way.
Removal RunUninstaller(const std::string& commandLine) {
    Removal removal;
    HANDLE process = Start(commandLine);
    if (!process) return removal;
    // Up to 150 passes, each sleeping 200 ms when not done, so about 30 s plus any time spent
    // waiting on boxes.
    for (int i = 0; i < 150 && !removal.ended; ++i) {
        // A message box is shown once its texts are set; until then it is not read.
        if (HWND box = FindWindowA("#32770", "Uninstall"); box && IsWindowVisible(box)) {
            char text[2048] = {};
            GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
            removal.notices.push_back(text);
            // Presses OK by posting a click command, then waits up to 4 s, polling every 100 ms,
            // for the box to close so it is not read twice.
            PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            for (int wait = 0; wait < 40 && IsWindow(box); ++wait)
                Sleep(100);
        }
        DWORD exit = STILL_ACTIVE;
        // The exit code is taken only after the started process has ended. Ended requires both
        // that and the mutex being gone, since the private copy keeps working after the started
        // one exits.
        if (!removal.exitCode && WaitForSingleObject(process, 0) == WAIT_OBJECT_0 &&
            GetExitCodeProcess(process, &exit))
            removal.exitCode = exit;
        removal.ended = removal.exitCode && !MutexHeld();
        if (!removal.ended) Sleep(200);
    }
    CloseHandle(process);
    return removal;
}

bool GoneWithin(const std::string& path, DWORD milliseconds) {
    // Polls every 200 ms. For 1000 ms it checks at 0, 200, 400, 600 and 800 ms, then once more
    // after the loop.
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

std::string ReturnErrorFile() {
    return TempFolder() + "\\qvlreturnerror.dat";
}

bool KeyExists(HKEY root, const std::string& key) {
    // Opens in the 32-bit view; NativeKeyExists below uses the 64-bit view.
    return ViewedKey(root, key).Get() != nullptr;
}

bool NativeKeyExists(HKEY root, const std::string& key) {
    return ViewedKey(root, key, KEY_WOW64_64KEY).Get() != nullptr;
}

std::string ArpKey(const std::string& displayName) {
    return "SOFTWARE\\MICROSOFT\\WINDOWS\\CURRENTVERSION\\UNINSTALL\\" + displayName;
}

std::optional<DWORD> RunAndWait(std::string commandLine) {
    HANDLE process = Start(std::move(commandLine));
    if (!process) return std::nullopt;
    std::optional<DWORD> code;
    // nullopt when the process cannot start or has not ended within 60 s. In the second case the
    // process is left running.
    if (WaitForSingleObject(process, 60000) == WAIT_OBJECT_0) {
        DWORD exit = 0;
        GetExitCodeProcess(process, &exit);
        code = exit;
    }
    CloseHandle(process);
    return code;
}

std::string ArpSnapshotKey(const std::string& displayName) {
    // sizeof "SOFTWARE" is 9 (eight letters plus the null), so substr drops "SOFTWARE" and its
    // backslash. ArpKey("X") becomes
    // "HKLM\SOFTWARE\WOW6432Node\MICROSOFT\WINDOWS\CURRENTVERSION\UNINSTALL\X".
    return "HKLM\\SOFTWARE\\WOW6432Node\\" + ArpKey(displayName).substr(sizeof "SOFTWARE");
}

void ForgetArpEntry(const std::string& displayName) {
    // ArpKey("") yields the Uninstall parent key. The entry is deleted under it in both views of
    // both roots, and a parent that does not open is skipped.
    const std::string parent = ArpKey("");
    for (REGSAM view : {KEY_WOW64_32KEY, KEY_WOW64_64KEY}) {
        for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
            HKEY opened = nullptr;
            if (RegOpenKeyExA(root, parent.c_str(), 0, KEY_ALL_ACCESS | view, &opened) !=
                ERROR_SUCCESS)
                continue;
            RegDeleteTreeA(opened, displayName.c_str());
            RegCloseKey(opened);
        }
    }
}

bool ArpEntryExists(const std::string& displayName) {
    return KeyExists(HKEY_LOCAL_MACHINE, ArpKey(displayName)) ||
           NativeKeyExists(HKEY_LOCAL_MACHINE, ArpKey(displayName)) ||
           KeyExists(HKEY_CURRENT_USER, ArpKey(displayName));
}

std::optional<std::string> ArpValue(const std::string& displayName, const std::string& name) {
    // Search order is the 32-bit view of HKLM, then of HKCU, then HKLM's native view.
    for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER})
        if (auto value = ValueText(root, ArpKey(displayName), name)) return value;
    // A 64-bit product's entry, in the native view.
    return TextIn(KEY_WOW64_64KEY, HKEY_LOCAL_MACHINE, ArpKey(displayName), name);
}

std::optional<DWORD> RunQuietUninstall(const std::string& displayName) {
    const std::optional<std::string> command = ArpValue(displayName, "QuietUninstallString");
    // nullopt covers both a missing QuietUninstallString and a run that fails to start or outlasts
    // RunAndWait's 60 s.
    if (!command) return std::nullopt;
    return RunAndWait(*command);
}

void RemoveTree(const std::string& folder) {
    WIN32_FIND_DATAA found{};
    HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            const std::string name = found.cFileName;
            if (name == "." || name == "..") continue;
            const std::string path = folder + "\\" + name;
            // Attributes are cleared first because read-only files are refused by DeleteFileA.
            // Children are removed depth-first, since RemoveDirectoryA removes only empty folders.
            // Failures are not reported.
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

} // namespace qvl::test
