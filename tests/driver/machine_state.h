#pragma once
// What an install leaves on the machine, seen from outside: snapshots of
// folders and of the registry and their differences, registry values, shell
// links as the shell reads them, the sections of QVLun.dat, and runs of the
// uninstaller with its hand-over to a private copy.

#include <windows.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace qvl::test {

std::string Upper(std::string text);
// A shell folder by its CSIDL number, made when missing.
std::string ShellFolder(int csidl);

// Path (upper case) -> "<folder>" or the read-only mark, size and hash of the file.
using Tree = std::map<std::string, std::string>;
void AddTree(const std::string& folder, Tree& out);

// Key path (upper case, "HKLM\...", "HKCU\...", "HKCR\...") -> value name -> type and data.
using Registry = std::map<std::string, std::map<std::string, std::string>>;
// The software keys of the machine and of the user, without the class keys and
// the keys Wine changes on its own, and the given keys of HKEY_CLASSES_ROOT.
Registry SnapshotRegistry(const std::vector<std::string>& classesKeys);

// "+key", "-key", "+key|value", "-key|value", "~key|value" (sorted): what
// after has that before had not, or had otherwise.
std::vector<std::string> Changes(const Registry& before, const Registry& after);
// "+path", "-path", "~path".
std::vector<std::string> Changes(const Tree& before, const Tree& after);

// Keys are read in the 32-bit view of 64-bit Windows, where the shipped 32-bit setup (and the
// 64-bit build standing in for it) writes unless a definition asks for the native view.
std::optional<std::string> ValueText(HKEY root, const std::string& key, const std::string& name);
std::optional<DWORD> ValueNumber(HKEY root, const std::string& key, const std::string& name);
DWORD ValueType(HKEY root, const std::string& key, const std::string& name);
// Values under HKEY_CURRENT_USER, made with their key.
void SetText(const std::string& key, const std::string& name, const std::string& value);
void SetNumber(const std::string& key, const std::string& name, DWORD value);
void SetBytes(const std::string& key, const std::string& name, DWORD type,
              const std::string& bytes);

struct ShellLinkParts {
    std::string target;
    std::string arguments;
};
// Target and arguments of a .lnk file, as the shell reads them.
std::optional<ShellLinkParts> ReadShellLink(const std::string& path);

// The lines of one section of a QVLun.dat text, without the section tags.
std::vector<std::string> SectionLines(const std::string& text, const std::string& section);
std::vector<std::string> UpperSorted(std::vector<std::string> lines);

struct Removal {
    std::optional<DWORD> exitCode;
    std::vector<std::string> notices; // the texts of the notices answered with OK
    bool ended = false;               // the uninstaller and its private copy are gone
};
// Runs an uninstall command and waits until the uninstaller and the private
// copy it hands over to are done; its notices are read and answered with OK.
Removal RunUninstaller(const std::string& commandLine);

bool GoneWithin(const std::string& path, DWORD milliseconds);
// How long an uninstaller's own file and folder may take to go after it has ended: its helper
// retries for a minute, a second apart (a loaded machine starts programs slowly).
constexpr DWORD kUninstallerGoneLimitMs = 60000;
// %TEMP%\qvlreturnerror.dat, where silent runs leave their messages.
std::string ReturnErrorFile();
bool KeyExists(HKEY root, const std::string& key);
// In the native (64-bit) view.
bool NativeKeyExists(HKEY root, const std::string& key);
// A product's Add/Remove Programs key below HKLM or HKCU.
std::string ArpKey(const std::string& displayName);
// The key of a 32-bit product's entry as a registry snapshot names it: below WOW6432Node.
std::string ArpSnapshotKey(const std::string& displayName);
// Deletes the entry wherever a setup may have written it: HKLM or HKCU, either view.
void ForgetArpEntry(const std::string& displayName);
// The entry exists under HKLM (either view) or HKCU.
bool ArpEntryExists(const std::string& displayName);
// A value of the entry, from HKLM, else HKCU, else HKLM's native view.
std::optional<std::string> ArpValue(const std::string& displayName, const std::string& name);
// Starts a command line and waits up to a minute; its exit code, or none.
std::optional<DWORD> RunAndWait(std::string commandLine);
// Removes a product with its entry's QuietUninstallString; the uninstaller's exit
// code, or none when there is no such entry or it did not end.
std::optional<DWORD> RunQuietUninstall(const std::string& displayName);
std::string StripBlanks(std::string name);
void RemoveTree(const std::string& folder);

} // namespace qvl::test
