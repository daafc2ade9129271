// The copy engine's Win32 services against Wine's real files and registry:
// version resources, pending moves at restart and self-registration.

#include <gtest/gtest.h>

#include "setup/engine/versions.h"
#include "setup/platform/win32/win32_component_host.h"
#include "setup/platform/win32/win32_file_version.h"
#include "setup/platform/win32/win32_restart_replacement.h"
#include "test_tree.h"

#include <windows.h>

#include <string>
#include <vector>

namespace qvl::win32 {
namespace {

// Both paths are joined to QVL_BIN_DIR with a backslash. The first test reads setup.exe's version
// resource. The component host test loads Pellox.dll and expects ERROR_PROC_NOT_FOUND for
// DllRegisterServer.
const std::string kSetupExe = std::string(QVL_BIN_DIR) + "\\setup.exe";
const std::string kPelloxDll = std::string(QVL_BIN_DIR) + "\\Pellox.dll";

TEST(Win32FileVersionReader, ReadsTheFixedFileVersionOfARealProgram) {
    Win32FileVersionReader reader;
    cVersion version(reader);
    version.SetFileName(kSetupExe);
    ASSERT_TRUE(version.VersionInfoSuccess());
    EXPECT_EQ(version.VersionText(), "1.0.0.0");

    wintest::TestTree tree("file-version");
    tree.File("plain.txt", "no resources here");
    version.SetFileName(tree / "plain.txt");
    EXPECT_FALSE(version.VersionInfoSuccess());
    EXPECT_EQ(version.VersionText(), "0.0.0.0");
    // This asks the reader directly, without cVersion, to show that a missing file gives a nonzero
    // error code and not just a failed flag.
    EXPECT_NE(reader.ReadFileVersion(tree / "missing.dll").error, 0u);
}

// The registry key under HKEY_LOCAL_MACHINE, and its REG_MULTI_SZ value that lists file moves to
// carry out at the next start.
constexpr const char* kSessionManager = "SYSTEM\\CurrentControlSet\\Control\\Session Manager";
constexpr const char* kPendingMoves = "PendingFileRenameOperations";

// The system's list of pending moves, as REG_MULTI_SZ strings.
std::vector<std::string> PendingMoves() {
    // An empty vector comes back when the key cannot be opened or the value is absent. Otherwise
    // the value is read twice: once for its size, then for its data.
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSessionManager, 0, KEY_QUERY_VALUE, &key) !=
        ERROR_SUCCESS)
        return {};
    DWORD size = 0;
    std::vector<std::string> strings;
    if (RegQueryValueExA(key, kPendingMoves, nullptr, nullptr, nullptr, &size) == ERROR_SUCCESS) {
        // The two extra zero bytes end the buffer with a double null even if the stored data lacks
        // its own terminators. This keeps both the loop and each std::string construction inside
        // the buffer.
        std::vector<char> data(size + 2, '\0');
        RegQueryValueExA(key, kPendingMoves, nullptr, nullptr, reinterpret_cast<BYTE*>(data.data()),
                         &size);
        // The walk stops at the reported size or at the first empty string. For data "a\0b\0\0"
        // with size 5, it reads "a" (at becomes 2), then "b" (at becomes 4), then stops on the
        // null at 4.
        for (size_t at = 0; at < size && data[at] != '\0';) {
            std::string text(data.data() + at);
            strings.push_back(text);
            at += text.size() + 1;
        }
    }
    RegCloseKey(key);
    return strings;
}

// Puts the pending-move list back as it was, so the prefix's next start
// moves nothing a test asked for.
class PendingMovesRestorer {
  public:
    // The raw bytes are snapshotted at construction and written back by the destructor. The
    // restorer must therefore be built before the test adds a move.
    PendingMovesRestorer() : saved_(Raw()) {}
    ~PendingMovesRestorer() {
        HKEY key = nullptr;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSessionManager, 0, KEY_SET_VALUE, &key) !=
            ERROR_SUCCESS)
            return;
        // Nothing saved means the value was absent or unreadable, so the value is deleted.
        // Otherwise the exact bytes, terminators included, are written back.
        if (saved_.empty()) {
            RegDeleteValueA(key, kPendingMoves);
        } else {
            RegSetValueExA(key, kPendingMoves, 0, REG_MULTI_SZ,
                           reinterpret_cast<const BYTE*>(saved_.data()),
                           static_cast<DWORD>(saved_.size()));
        }
        RegCloseKey(key);
    }

  private:
    // RRF_RT_REG_MULTI_SZ makes the read fail for any other value type. The resize trims the
    // string to the size actually returned.
    static std::string Raw() {
        DWORD size = 0;
        if (RegGetValueA(HKEY_LOCAL_MACHINE, kSessionManager, kPendingMoves, RRF_RT_REG_MULTI_SZ,
                         nullptr, nullptr, &size) != ERROR_SUCCESS)
            return {};
        std::string data(size, '\0');
        RegGetValueA(HKEY_LOCAL_MACHINE, kSessionManager, kPendingMoves, RRF_RT_REG_MULTI_SZ,
                     nullptr, data.data(), &size);
        data.resize(size);
        return data;
    }
    std::string saved_;
};

// Both strings are uppercased before the search, because the recorded paths need not keep the case
// the test used. The unsigned char cast keeps bytes above 127 valid for toupper.
bool ContainsIgnoringCase(const std::string& text, const std::string& part) {
    std::string a = text, b = part;
    for (char& c : a)
        c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    for (char& c : b)
        c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    return a.find(b) != std::string::npos;
}

TEST(Win32RestartReplacement, RecordsTheMoveInThePendingRenameList) {
    wintest::TestTree tree("restart-move");
    tree.File("parked.dat", "new");
    tree.File("target.dll", "old");
    Win32RestartReplacement restart;
    PendingMovesRestorer restorer;

    std::string shortParked = restart.ShortPathName(tree / "parked.dat");
    ASSERT_FALSE(shortParked.empty());
    // A path that does not exist has no short name, so an empty string comes back.
    EXPECT_EQ(restart.ShortPathName(tree / "missing.dat"), "");
    ASSERT_EQ(restart.MoveAtRestart(shortParked, restart.ShortPathName(tree / "target.dll")), 0u);

    std::vector<std::string> pending = PendingMoves();
    ASSERT_GE(pending.size(), 2u);
    bool found = false;
    // The list stores each move as a source followed by its target. Adjacent pairs are therefore
    // checked, and entries already in the list are tolerated.
    for (size_t i = 0; i + 1 < pending.size(); ++i)
        if (ContainsIgnoringCase(pending[i], "parked.dat") &&
            ContainsIgnoringCase(pending[i + 1], "target.dll"))
            found = true;
    EXPECT_TRUE(found);
    // Nothing moves before the restart.
    EXPECT_NE(GetFileAttributesA((tree / "parked.dat").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST(Win32ComponentHost, ReportsWhyAnEntryPointCouldNotRun) {
    Win32ComponentHost host;
    // The host must report the bitness of this build, which the pointer size shows.
    EXPECT_EQ(host.ProcessIs64Bit(), sizeof(void*) == 8);
    EXPECT_NE(host.CallEntryPoint("C:\\no\\such\\module.dll", "DllRegisterServer", 10000), 0u);
    EXPECT_EQ(host.CallEntryPoint(kPelloxDll, "DllRegisterServer", 10000),
              static_cast<WinError>(ERROR_PROC_NOT_FOUND));
}

TEST(Win32ComponentHost, RunsAProgramByFullPathAndWaits) {
    Win32ComponentHost host;
    char system[MAX_PATH] = {};
    GetSystemDirectoryA(system, MAX_PATH);
    // GetSystemDirectoryA supplies the full path, and "/c exit 0" makes cmd.exe finish with 0. A
    // program that does not exist must give a nonzero result.
    EXPECT_EQ(host.RunAndWait(std::string(system) + "\\cmd.exe", "/c exit 0"), 0u);
    EXPECT_NE(host.RunAndWait("C:\\no\\such\\program.exe", "/s"), 0u);
}

} // namespace
} // namespace qvl::win32
