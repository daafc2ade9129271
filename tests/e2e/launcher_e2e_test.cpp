// The one program a publisher ships: the launcher with the example package appended. It
// installs through the wizard and unattended, setup runs as started by a launcher (no warning
// in its log), the product's program is opened by the launcher itself, and a damaged file is
// refused before anything changes.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "driver/keyboard_input.h"
#include "driver/machine_state.h"
#include "driver/setup_driver.h"
#include "packed_program.h"
#include "setup/base/report.h"

namespace qvl::test {
namespace {

constexpr const char* kProduct = "Hello Tool";
constexpr const char* kDisplayName = "Hello Tool 1.0";
constexpr const char* kLogName = "Install Log-HelloTool.txt";
constexpr const char* kNoLauncherWarning = "Not using the main setup bootstrapper!";
constexpr DWORD kNotInstalled = 1603;

// The product's program: notes how it was started and by which process.
TEST(LauncherHelper, DISABLED_NotesItsStart) {
    const std::string own = OwnProgram();
    const std::string mark = own.substr(0, own.rfind('\\')) + "\\opened.txt";
    WriteTextFileWhole(mark, std::to_string(ParentProcessOf(GetCurrentProcessId())) + "\r\n" +
                                 GetCommandLineA());
}

struct Opened {
    DWORD parent = 0;
    std::string commandLine;
};

std::optional<Opened> WaitForOpened(const std::string& folder) {
    for (int i = 0; i < 300 && !FileExists(folder + "\\opened.txt"); ++i)
        Sleep(100);
    const std::optional<std::string> text = ReadTextFile(folder + "\\opened.txt");
    if (!text) return std::nullopt;
    const std::size_t end = text->find("\r\n");
    return Opened{static_cast<DWORD>(std::stoul(text->substr(0, end))), text->substr(end + 2)};
}

std::vector<char> Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, const std::vector<char>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The example package with a program to open at the end (the test program, which notes its
// start) in place of its README, packed into "<name>.exe" in a download folder of its own.
struct PackedExample {
    std::string downloads;
    std::string program;
    std::string target;

    explicit PackedExample(const std::string& name) {
        const std::string package = CopyOfExamplePackage(name);
        CopyFileA(OwnProgram().c_str(), (package + "\\hello-helper.exe").c_str(), FALSE);
        std::string definition = ReadTextFile(package + "\\QVLset.dat").value_or("");
        Replace(definition, "OPENREADME:<PROGRAMFOLDER>\\README.txt",
                "OPENPROGRAM:<PROGRAMFOLDER>\\hello-helper.exe --gtest_also_run_disabled_tests "
                "--gtest_filter=LauncherHelper.DISABLED_NotesItsStart");
        Replace(definition, "README.txt<TO><PROGRAMFOLDER>",
                "README.txt<TO><PROGRAMFOLDER>\r\nhello-helper.exe<TO><PROGRAMFOLDER>");
        WriteTextFile(package + "\\QVLset.dat", definition);
        downloads = MakePackage(name + "-downloads", std::nullopt);
        program = downloads + "\\Hello Tool Setup.exe";
        const std::string said = Pack(package, program);
        EXPECT_EQ(said, "");
        RemoveTree(package);
        target = WorkFolder() + "\\" + name + "-installed-" + std::to_string(GetTickCount64());
        ForgetArpEntry(kDisplayName);
        RemoveFile(TempFolder() + "\\" + kLogName);
    }
    ~PackedExample() {
        RunQuietUninstall(kDisplayName);
        ForgetArpEntry(kDisplayName);
        RemoveTree(target);
        RemoveTree(downloads);
    }

    static void Replace(std::string& text, const std::string& from, const std::string& to) {
        const std::size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    }
};

// What every install through the launcher leaves: the product, its entry, a log without the
// warning of a setup started alone, and no return file.
void ExpectInstalledThroughTheLauncher(const PackedExample& example) {
    EXPECT_EQ(ReadTextFile(example.target + "\\hello.ini"),
              ReadTextFile(std::string(QVL_SOURCE_DIR) + "\\examples\\hello-tool\\hello.ini"));
    EXPECT_TRUE(FileExists(example.target + "\\hello.cmd"));
    EXPECT_TRUE(ArpEntryExists(kDisplayName));
    const std::string log =
        ReadTextFile(TempFolder() + "\\" + kLogName)
            .value_or(ReadTextFile(example.target + "\\" + kLogName).value_or(""));
    EXPECT_NE(log, "") << "no installation log";
    EXPECT_EQ(log.find(kNoLauncherWarning), std::string::npos) << log;
    EXPECT_FALSE(FileExists(TempFolder() + "\\QVLBSreturn.dat"));
}

// The folder of the program that shows the window.
std::string ProgramFolderOf(HWND window) {
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    if (!process) return {};
    char path[MAX_PATH] = {};
    DWORD size = MAX_PATH;
    const bool named = QueryFullProcessImageNameA(process, 0, path, &size);
    CloseHandle(process);
    if (!named) return {};
    const std::string program(path, size);
    return program.substr(0, program.rfind('\\'));
}

// The folders in the temporary folder that hold a setup program written out by a launcher.
std::vector<std::string> FoldersHoldingSetup() {
    std::vector<std::string> holding;
    for (const std::string& folder : TempFoldersStartingWith("qvl-"))
        if (FileExists(TempFolder() + "\\" + folder + "\\setup.exe")) holding.push_back(folder);
    return holding;
}

void ExpectRemoved(const PackedExample& example) {
    EXPECT_EQ(RunQuietUninstall(kDisplayName), 0u);
    EXPECT_FALSE(FileExists(example.target + "\\hello.ini"));
    EXPECT_FALSE(ArpEntryExists(kDisplayName));
}

TEST(Launcher, InstallsThePackedExampleUnattendedAndHandsBackSetupsExitCode) {
    PackedExample example("launcher-quiet");
    const std::vector<std::string> holdingBefore = FoldersHoldingSetup();
    const std::vector<std::string> foldersBefore = TempFoldersStartingWith("qvl-");
    SetupRun run(example.downloads, "/QUIET \"/DIR=" + example.target + "\"", example.program);
    ASSERT_TRUE(run.Started());
    EXPECT_EQ(run.WaitForExit(180s), 0u) << ReadTextFile(ReturnErrorFile()).value_or("");
    ExpectInstalledThroughTheLauncher(example);
    EXPECT_EQ(FoldersHoldingSetup(), holdingBefore) << "the private folder was left";
    // Not even empty: the shell notification's helper, still running under Wine, must not
    // hold the launcher's folder as its current one. Earlier tests' folders may go meanwhile.
    for (const std::string& folder : TempFoldersStartingWith("qvl-"))
        EXPECT_NE(std::find(foldersBefore.begin(), foldersBefore.end(), folder),
                  foldersBefore.end())
            << folder << " was left in the temporary folder";
    ExpectRemoved(example);
}

TEST(Launcher, InstallsThePackedExampleThroughTheWizard) {
    PackedExample example("launcher-wizard");
    SetupRun run(example.downloads, "\"/DIR=" + example.target + "\"", example.program);
    ASSERT_TRUE(run.Started());
    HWND wizard = WaitForAnyWindow("frmWizard1", "", 60000);
    ASSERT_NE(wizard, nullptr) << "no wizard; the launcher ended with "
                               << run.WaitForExit(1s).value_or(0xFFFFFFFF);
    // Setup runs from the launcher's private folder in the user's temporary folder.
    const std::string setupFolder = ProgramFolderOf(wizard);
    EXPECT_EQ(setupFolder.rfind(TempFolder() + "\\qvl-", 0), 0u) << setupFolder;
    // The welcome splash comes first; the folder page follows it.
    ASSERT_TRUE(ClickWhenShown(wizard, "Next", 60s)) << VisibleWindowsText();
    HWND question = WaitForAnyWindow("", "Create Folder?", 20000);
    ASSERT_NE(question, nullptr) << "no Create Folder question";
    ASSERT_TRUE(ClickWhenShown(question, "Yes", 20s));
    EXPECT_TRUE(ClickWhenShown(wizard, "OK", 120s))
        << "no finish page; on the screen: " << VisibleWindowsText();
    EXPECT_EQ(run.WaitForExit(60s), 0u);
    ExpectInstalledThroughTheLauncher(example);
    // The program the finish page opens is handed back and started by the launcher itself.
    const std::optional<Opened> opened = WaitForOpened(example.target);
    ASSERT_TRUE(opened) << "the product's program was not opened";
    EXPECT_EQ(opened->parent, run.ProcessId()) << "opened by another process than the launcher";
    EXPECT_NE(opened->commandLine.find("--gtest_filter=LauncherHelper"), std::string::npos)
        << opened->commandLine;
    EXPECT_FALSE(FileExists(setupFolder)) << "the private folder was left";
    ExpectRemoved(example);
}

TEST(Launcher, RefusesADamagedFileBeforeAnyChange) {
    PackedExample example("launcher-damaged");
    const std::vector<char> good = Bytes(example.program);
    const std::size_t launcherSize = Bytes(BinFile("launcher.exe")).size();
    ASSERT_GT(good.size(), launcherSize + 200);
    const std::vector<std::string> foldersBefore = TempFoldersStartingWith("qvl-");
    const struct {
        const char* what;
        std::function<void(std::vector<char>&)> damage;
    } cases[] = {
        {"cut inside the stored files", [&](auto& b) { b.resize(launcherSize + 100); }},
        {"cut by one byte", [](auto& b) { b.pop_back(); }},
        {"cut inside the index", [](auto& b) { b.resize(b.size() - 100); }},
        {"a stored byte altered", [&](auto& b) { b[launcherSize + 50] ^= 0x20; }},
        {"a byte in the middle altered",
         [&](auto& b) { b[(launcherSize + b.size()) / 2] ^= 0x20; }},
        {"the index altered", [](auto& b) { b[b.size() - 90] ^= 0x20; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<char> bytes = good;
        c.damage(bytes);
        WriteBytes(example.program, bytes);
        RemoveFile(ReturnErrorFile());
        SetupRun run(example.downloads, "/QUIET \"/DIR=" + example.target + "\"", example.program);
        ASSERT_TRUE(run.Started());
        EXPECT_EQ(run.WaitForExit(60s), kNotInstalled);
        EXPECT_EQ(ReadTextFile(ReturnErrorFile()),
                  std::string(kFilesNotAccessibleReturnText) + "\r\n");
        EXPECT_EQ(TempFoldersStartingWith("qvl-"), foldersBefore);
        EXPECT_FALSE(FileExists(example.target));
        EXPECT_FALSE(ArpEntryExists(kDisplayName));
    }

    // With a window: the notice in the user's language, and still nothing changed.
    SetupRun run(example.downloads, "\"/DIR=" + example.target + "\"", example.program);
    ASSERT_TRUE(run.Started());
    HWND notice = run.WaitForWindow({"", "Notice"}, 30s);
    ASSERT_NE(notice, nullptr) << "no notice for a damaged file";
    // The notice's text, once the window has it, and its button, once it is there.
    EXPECT_TRUE(WaitUntil(
        [&] { return ChildWithText(notice, kFilesNotAccessibleReturnText) != nullptr; }, 20s));
    EXPECT_TRUE(ClickWhenShown(notice, "OK", 20s));
    EXPECT_EQ(run.WaitForExit(30s), kNotInstalled);
    EXPECT_FALSE(FileExists(example.target));
    EXPECT_EQ(TempFoldersStartingWith("qvl-"), foldersBefore);
}

// Run by signed_package_test.sh, which names a packed example signed after packing.
TEST(SignedPackage, DISABLED_InstallsAndIsRemoved) {
    char signedProgram[MAX_PATH] = {};
    ASSERT_NE(GetEnvironmentVariableA("QVL_SIGNED_PROGRAM", signedProgram, MAX_PATH), 0u)
        << "run by tests/e2e/signed_package_test.sh";
    const std::string downloads = MakePackage("signed-downloads", std::nullopt);
    const std::string program = downloads + "\\Hello Tool Setup.exe";
    ASSERT_TRUE(CopyFileA(signedProgram, program.c_str(), FALSE));
    const std::string target = downloads + "\\installed";
    ForgetArpEntry(kDisplayName);
    SetupRun run(downloads, "/QUIET \"/DIR=" + target + "\"", program);
    ASSERT_TRUE(run.Started());
    EXPECT_EQ(run.WaitForExit(180s), 0u) << ReadTextFile(ReturnErrorFile()).value_or("");
    EXPECT_EQ(ReadTextFile(target + "\\hello.ini"),
              ReadTextFile(std::string(QVL_SOURCE_DIR) + "\\examples\\hello-tool\\hello.ini"));
    EXPECT_EQ(RunQuietUninstall(kDisplayName), 0u);
    EXPECT_FALSE(FileExists(target + "\\hello.ini"));
    RemoveTree(downloads);
}

} // namespace
} // namespace qvl::test
