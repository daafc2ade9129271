// setup.exe as the shipped 32-bit program behaves on 64-bit Windows, which the 64-bit build
// under test stands in for: product entries in the registry's 32-bit view unless the product
// is 64-bit, both views searched for an installed version, and files for the 32-bit system
// folder in it (GetSystemWow64Directory), registered by that folder's regsvr32 and put back
// there by the uninstaller.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "driver/machine_state.h"
#include "driver/setup_driver.h"
#include "product_versions.h"

namespace qvl::test {
namespace {

constexpr DWORD kInstalled = 0;
constexpr DWORD kNotInstalled = 1603;
constexpr const char* kComponent = "qvlwowtest.dll";

std::string OwnProgram() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    return path;
}

std::string FolderFrom(UINT(WINAPI* ask)(LPSTR, UINT)) {
    char buffer[MAX_PATH] = {};
    const UINT length = ask(buffer, MAX_PATH);
    return std::string(buffer, length < MAX_PATH ? length : 0);
}

std::string NativeSystemFolder() {
    return FolderFrom(&GetSystemDirectoryA);
}
std::string Wow64SystemFolder() {
    return FolderFrom(&GetSystemWow64DirectoryA);
}

// A registration program that stands for the real one: a copy of this test program that adds
// its own path and its arguments to the mark file named in its environment.
TEST(RegistrationProgramHelper, DISABLED_NotesItsCommandLine) {
    char mark[MAX_PATH] = {};
    if (GetEnvironmentVariableA("QVL_REGSVR32_MARK", mark, MAX_PATH) == 0) return;
    std::string arguments = GetCommandLineA();
    const size_t programEnd =
        arguments.starts_with('"') ? arguments.find('"', 1) + 1 : arguments.find(' ');
    arguments = programEnd < arguments.size() ? arguments.substr(programEnd) : "";
    arguments.erase(0, arguments.find_first_not_of(' '));
    const std::string before = ReadTextFile(mark).value_or("");
    WriteTextFileWhole(mark, before + OwnProgram() + " " + arguments + "\r\n");
}

// While it lives, the 32-bit system folder's regsvr32.exe is the helper above, and every
// start of it is noted in the mark file; the program that was there comes back afterwards.
class RecordedWow64Registration {
  public:
    explicit RecordedWow64Registration(const std::string& mark)
        : program_(Wow64SystemFolder() + "\\regsvr32.exe"), saved_(program_ + ".qvlsaved") {
        RemoveFile(mark);
        hadProgram_ = MoveFileExA(program_.c_str(), saved_.c_str(), MOVEFILE_REPLACE_EXISTING);
        copied_ = CopyFileA(OwnProgram().c_str(), program_.c_str(), FALSE) != FALSE;
        SetEnvironmentVariableA("QVL_REGSVR32_MARK", mark.c_str());
        SetEnvironmentVariableA("GTEST_FILTER", "RegistrationProgramHelper.*");
        SetEnvironmentVariableA("GTEST_ALSO_RUN_DISABLED_TESTS", "1");
        // The helper is the only test the copies run: no shard of it may be left out.
        for (const char* name : {"GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX"}) {
            char value[32] = {};
            if (GetEnvironmentVariableA(name, value, sizeof value) > 0) sharding_[name] = value;
            SetEnvironmentVariableA(name, nullptr);
        }
    }
    ~RecordedWow64Registration() {
        for (const char* name :
             {"QVL_REGSVR32_MARK", "GTEST_FILTER", "GTEST_ALSO_RUN_DISABLED_TESTS"})
            SetEnvironmentVariableA(name, nullptr);
        for (const auto& [name, value] : sharding_)
            SetEnvironmentVariableA(name.c_str(), value.c_str());
        DeleteFileA(program_.c_str());
        if (hadProgram_) MoveFileExA(saved_.c_str(), program_.c_str(), MOVEFILE_REPLACE_EXISTING);
    }
    RecordedWow64Registration(const RecordedWow64Registration&) = delete;
    RecordedWow64Registration& operator=(const RecordedWow64Registration&) = delete;

    bool Ready() const { return copied_; }
    const std::string& Program() const { return program_; }

  private:
    std::string program_, saved_;
    bool hadProgram_ = false, copied_ = false;
    std::map<std::string, std::string> sharding_;
};

// The component in neither system folder, before and after a test.
void RemoveComponent() {
    for (const std::string& folder : {NativeSystemFolder(), Wow64SystemFolder()}) {
        const std::string path = folder + "\\" + kComponent;
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(path.c_str());
    }
}

// Both files exist and hold the same bytes (compared without printing them).
bool SameBytes(const std::string& a, const std::string& b) {
    const std::optional<std::string> first = ReadTextFile(a);
    return first && first == ReadTextFile(b);
}

bool LogHas(const std::string& log, const std::string& line) {
    return log.find(line) != std::string::npos;
}

TEST(Wow64View, AnEntryInEitherRegistryViewIsAnInstalledVersion) {
    for (REGSAM view : {KEY_WOW64_32KEY, KEY_WOW64_64KEY}) {
        const std::string product =
            std::string("Installed In View ") + (view == KEY_WOW64_32KEY ? "32" : "64");
        SCOPED_TRACE(product);
        const std::string target = FreshTarget(product);
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, ArpKey(product + " 1.0").c_str(), 0, nullptr,
                                  0, KEY_ALL_ACCESS | view, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        RegCloseKey(key);

        ProductVersion v1(product, "1.0", "APPLICATION", "", "");
        RemoveFile(ReturnErrorFile());
        EXPECT_EQ(v1.InstallInto(target), kNotInstalled);
        EXPECT_EQ(ReadTextFile(ReturnErrorFile()),
                  "This appears to already have been installed on your computer.\r\n");
        EXPECT_FALSE(FileExists(target + "\\tool.txt"));
        ForgetEarlierRuns(product);
    }
}

// A 32-bit product's entry goes where the 32-bit program's normal view puts it, a 64-bit
// product's into the native view; each proposes the Program Files folder of its width, and
// its uninstaller finds and removes the entry again.
TEST(Wow64View, TheProductsEntryAndFolderFollowItsWidth) {
    for (bool wide : {false, true}) {
        const std::string product = std::string("Width ") + (wide ? "64" : "32") + " Entry";
        SCOPED_TRACE(product);
        ForgetEarlierRuns(product);
        ProductVersion v1(product, "1.0", "APPLICATION", "", "");
        if (wide) v1.AddStatements("PROGRAMINFO", "INSTALLAS64BIT:1\r\n");
        ASSERT_EQ(v1.Run("/QUIET"), kInstalled) << ReadTextFile(ReturnErrorFile()).value_or("");

        const std::string arp = ArpKey(product + " 1.0");
        EXPECT_EQ(KeyExists(HKEY_LOCAL_MACHINE, arp), !wide);
        EXPECT_EQ(NativeKeyExists(HKEY_LOCAL_MACHINE, arp), wide);
        if (!wide) {
            const std::optional<std::string> location =
                ValueText(HKEY_LOCAL_MACHINE, arp, "InstallLocation");
            ASSERT_TRUE(location);
            EXPECT_NE(location->find(" (x86)\\"), std::string::npos) << *location;
            EXPECT_TRUE(FileExists(*location + "\\tool.txt")) << *location;
        }

        // The uninstaller takes the same view as the setup that wrote the entry.
        const std::string quiet = ArpValue(product + " 1.0", "QuietUninstallString").value_or("");
        ASSERT_FALSE(quiet.empty());
        if (wide) {
            EXPECT_EQ(quiet.find(" (x86)\\"), std::string::npos) << quiet;
        }
        EXPECT_EQ(RunAndWait(quiet), std::optional<DWORD>(0));
        EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, arp));
        EXPECT_FALSE(NativeKeyExists(HKEY_LOCAL_MACHINE, arp));
    }
}

// A new component for the 32-bit system folder, for a 32-bit and for a 64-bit product: it
// lands in the 32-bit system folder and that folder's regsvr32 registers it. A plain system
// file after it finds the redirection of the product's width again.
TEST(Wow64View, AComponentFor32BitProgramsLandsInTheirSystemFolder) {
    for (bool wide : {false, true}) {
        const std::string product = std::string("Wow Component ") + (wide ? "64" : "32");
        SCOPED_TRACE(product);
        const std::string target = FreshTarget(product);
        RemoveComponent();
        const std::string plain = std::string("qvlplain") + (wide ? "64" : "32") + ".txt";
        for (const std::string& folder : {NativeSystemFolder(), Wow64SystemFolder()})
            DeleteFileA((folder + "\\" + plain).c_str());
        const std::string mark = WorkFolder() + "\\regsvr32-" + product + ".txt";
        RecordedWow64Registration registration(mark);
        ASSERT_TRUE(registration.Ready());

        ProductVersion v1(product, "1.0", "APPLICATION",
                          std::string("product\\") + kComponent +
                              "<TO><SYSTEMFOLDER32BIT>\r\nproduct\\" + plain +
                              "<TO><SYSTEMFOLDER>\\" + plain + "\r\n",
                          "");
        WriteTextFile(v1.folder + "\\product\\" + kComponent, "component bytes\r\n");
        WriteTextFile(v1.folder + "\\product\\" + plain, "plain bytes\r\n");
        if (wide) v1.AddStatements("PROGRAMINFO", "INSTALLAS64BIT:1\r\n");
        ASSERT_EQ(v1.InstallInto(target), kInstalled)
            << ReadTextFile(ReturnErrorFile()).value_or("");

        const std::string placed = Wow64SystemFolder() + "\\" + kComponent;
        EXPECT_EQ(ReadTextFile(placed), "component bytes\r\n");
        EXPECT_FALSE(FileExists(NativeSystemFolder() + "\\" + kComponent));
        const std::string plainFolder = wide ? NativeSystemFolder() : Wow64SystemFolder();
        EXPECT_TRUE(FileExists(plainFolder + "\\" + plain)) << plainFolder;
        // Each file is named by the system folder's own path, as the 32-bit program names it.
        // The plain file of the 64-bit product is a 64-bit one, registered in the program.
        std::string registered =
            registration.Program() + " /s \"" + NativeSystemFolder() + "\\" + kComponent + "\"\r\n";
        if (!wide)
            registered +=
                registration.Program() + " /s \"" + NativeSystemFolder() + "\\" + plain + "\"\r\n";
        EXPECT_EQ(Upper(ReadTextFile(mark).value_or("")), Upper(registered));

        const std::string log = ReadTextFile(v1.log).value_or("");
        EXPECT_TRUE(LogHas(log, " - This system file needs to go in 32-bit system folder\r\n"));
        EXPECT_TRUE(LogHas(log, " - File does not already exist in system folder\r\n"));
        EXPECT_TRUE(LogHas(log, " - Register the file (32-bit)\r\n"));
        EXPECT_TRUE(LogHas(log, " - File registration succeeded\r\n"));
        EXPECT_EQ(LogHas(log, " - Turning on 64-bit file system redirection\r\n"), wide);
        EXPECT_EQ(LogHas(log, " - Previously a system file turned on 64-bit file system "
                              "redirection so it must be turned back off\r\n"),
                  wide);
        EXPECT_EQ(LogHas(log, " - Register the file (64-bit)\r\n"), wide);

        EXPECT_EQ(RunQuietUninstall(product + " 1.0"), 0u);
        // A system file that was new stays: other programs may use it now.
        EXPECT_TRUE(FileExists(placed));
        RemoveComponent();
        for (const std::string& folder : {NativeSystemFolder(), Wow64SystemFolder()})
            DeleteFileA((folder + "\\" + plain).c_str());
    }
}

// An older component in the 32-bit system folder is replaced and backed up as a 32-bit file;
// the uninstaller puts it back into the 32-bit system folder and registers it with that
// folder's regsvr32.
TEST(Wow64View, AReplacedComponentComesBackToThe32BitSystemFolder) {
    const std::string product = "Wow Replaced Component";
    const std::string target = FreshTarget(product);
    RemoveComponent();
    const std::string placed = Wow64SystemFolder() + "\\" + kComponent;
    // Versions 5.1 (present) and 7.0 (the package's) of two files the prefix has anyway.
    const std::string older = NativeSystemFolder() + "\\version.dll";
    const std::string newer = NativeSystemFolder() + "\\msvcrt.dll";
    ASSERT_TRUE(CopyFileA(older.c_str(), placed.c_str(), FALSE));
    const std::string mark = WorkFolder() + "\\regsvr32-replaced.txt";
    RecordedWow64Registration registration(mark);
    ASSERT_TRUE(registration.Ready());

    ProductVersion v1(product, "1.0", "APPLICATION",
                      std::string("product\\") + kComponent + "<TO><SYSTEMFOLDER32BIT>\r\n", "");
    ASSERT_TRUE(CopyFileA(newer.c_str(), (v1.folder + "\\product\\" + kComponent).c_str(), FALSE));
    ASSERT_EQ(v1.InstallInto(target), kInstalled) << ReadTextFile(ReturnErrorFile()).value_or("");

    EXPECT_TRUE(SameBytes(placed, newer));
    EXPECT_FALSE(FileExists(NativeSystemFolder() + "\\" + kComponent));
    EXPECT_TRUE(SameBytes(target + "\\SystemFileBackups\\1\\" + kComponent, older));
    const std::string log = ReadTextFile(v1.log).value_or("");
    EXPECT_TRUE(LogHas(log, " - The system file already exists\r\n"));
    EXPECT_TRUE(LogHas(log, " - The source version is greater than the one already existing\r\n"));
    EXPECT_TRUE(LogHas(log, " - Unregister existing file (32-bit)\r\n"));
    EXPECT_FALSE(LogHas(log, " - Add 64-bit flag so uninstaller knows it's a 64-bit file\r\n"));
    const std::string named = NativeSystemFolder() + "\\" + kComponent;
    const std::string installed = registration.Program() + " /u /s \"" + named + "\"\r\n" +
                                  registration.Program() + " /s \"" + named + "\"\r\n";
    EXPECT_EQ(Upper(ReadTextFile(mark).value_or("")), Upper(installed));

    EXPECT_EQ(RunQuietUninstall(product + " 1.0"), 0u);
    EXPECT_TRUE(SameBytes(placed, older));
    EXPECT_FALSE(FileExists(NativeSystemFolder() + "\\" + kComponent));
    EXPECT_EQ(Upper(ReadTextFile(mark).value_or("")),
              Upper(installed + registration.Program() + " /s \"" + placed + "\"\r\n"));
    RemoveComponent();
}

} // namespace
} // namespace qvl::test
