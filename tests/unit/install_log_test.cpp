/*
 * Exercises InstallLog and the header writer over an in-memory file system wrapped by a fault
 * injector, in-memory output files that count writes and open files, and a fixed clock. LogFixture
 * gives each test four candidate folders (temp, source, program and Windows), and every test opens
 * a log before writing, flushing or closing it. The tests cover the file name, which folder
 * receives the log and which stale copies are removed, buffering and CRLF endings, read-only
 * protection on close, the critical error block, the OS version line, and the header lines chosen
 * from settings, run state and machine facts.
 */
#include <gtest/gtest.h>

#include "fakes/fault_injecting_file_system.h"
#include "fakes/fixed_clock.h"
#include "fakes/memory_file_system.h"
#include "fakes/memory_output_files.h"
#include "setup/engine/install_log.h"
#include "setup/engine/install_log_header.h"

#include <string>
#include <vector>

namespace qvl {
namespace {

// Every timed line starts with this clock text.
constexpr const char* kNow = "13.12.2026 10:15:00";
constexpr const char* kName = "Install Log-Demo.txt";

struct LogFixture : ::testing::Test {
    fakes::MemoryFileSystem memory;
    fakes::FaultInjectingFileSystem files{memory};
    fakes::MemoryOutputFiles outputs{files};
    fakes::FixedClock clock{kNow};
    InstallLog log{files, outputs, clock};
    // Fields in order: temp, source, program, Windows. Open tries source, then program, then temp,
    // then Windows.
    LogPlaces places{"C:\\TEMP", "D:\\SETUP", "C:\\Program Files\\Demo", "C:\\WINDOWS"};

    // memory is declared first, so it is built from this initializer before files and outputs wrap
    // it.
    LogFixture() : memory({"C:", "D:"}) {
        for (const auto& folder :
             {places.tempFolder, places.sourceFolder, places.programPath, places.windowsFolder})
            memory.AddFolder(folder);
    }
    // Lines stay buffered in the log until Flush, so the file is read only after flushing.
    std::string Written() {
        log.Flush();
        return memory.ContentOf(log.FilePath());
    }
};

// Letters and digits survive while blanks and punctuation are dropped, so "My App (Beta) 2.0"
// gives "MyAppBeta20".
TEST(LogFileName, DropsTheCharactersAFileNameCannotCarry) {
    EXPECT_EQ(LogFileNameFor("My App (Beta) 2.0"), "Install Log-MyAppBeta20.txt");
    EXPECT_EQ(LogFileNameFor("A<b>{c}[d]@`\"!#$%^&*;:,?/\\'+~e"), "Install Log-Abcde.txt");
}

// The source folder is tried first. When the source lies below the temp folder, matched regardless
// of case, the temp folder is used in its own spelling, C:\TEMP.
TEST_F(LogFixture, OpensBesideTheDefinitionOrInTheTempFolderOfAnUnpackedSetup) {
    ASSERT_TRUE(log.Open("Demo", places));
    EXPECT_EQ(log.FilePath(), "D:\\SETUP\\Install Log-Demo.txt");

    // Unpacked below the temp folder: the log goes to the temp folder even
    // though the source folder is writable.
    places.sourceFolder = "c:\\temp\\pkg1";
    memory.AddFolder(places.sourceFolder);
    InstallLog second{files, outputs, clock};
    ASSERT_TRUE(second.Open("Demo", places));
    EXPECT_EQ(second.FilePath(), "C:\\TEMP\\Install Log-Demo.txt");
}

TEST_F(LogFixture, TakesTheNextPlaceWhenOneCannotBeWritten) {
    struct Case {
        std::vector<std::string> unwritable;
        std::string expected; // empty: no place at all
    };
    // Each row blocks one more folder in the order they are tried. Once all four are blocked, Open
    // returns false and FilePath is empty.
    const std::vector<Case> cases = {
        {{"D:\\SETUP"}, "C:\\Program Files\\Demo\\Install Log-Demo.txt"},
        {{"D:\\SETUP", "C:\\Program Files\\Demo"}, "C:\\TEMP\\Install Log-Demo.txt"},
        {{"D:\\SETUP", "C:\\Program Files\\Demo", "C:\\TEMP"}, "C:\\WINDOWS\\Install Log-Demo.txt"},
        {{"D:\\SETUP", "C:\\Program Files\\Demo", "C:\\TEMP", "C:\\WINDOWS"}, ""},
    };
    for (const Case& c : cases) {
        // Only a WriteText of the log file in a blocked folder fails. The fault is replaced on
        // each round, so rows do not accumulate.
        files.SetFault(
            [&](const fakes::FaultInjectingFileSystem::Call& call) -> std::optional<WinError> {
                if (call.op != "WriteText") return std::nullopt;
                for (const auto& folder : c.unwritable)
                    if (call.path == folder + "\\" + kName) return winerr::kAccessDenied;
                return std::nullopt;
            });
        InstallLog attempt{files, outputs, clock};
        bool opened = attempt.Open("Demo", places);
        EXPECT_EQ(opened, !c.expected.empty()) << c.expected;
        EXPECT_EQ(attempt.FilePath(), c.expected);
    }
}

// Read-only stale logs in the temp and program folders are removed anyway, while the one in the
// Windows folder is kept. The copy in the chosen source folder is emptied.
TEST_F(LogFixture, RemovesStaleCopiesButLeavesAReadOnlyOneInTheWindowsFolder) {
    memory.AddFile("C:\\TEMP\\Install Log-Demo.txt", "old", fileattr::kReadOnly);
    memory.AddFile("C:\\Program Files\\Demo\\Install Log-Demo.txt", "old", fileattr::kReadOnly);
    memory.AddFile("C:\\WINDOWS\\Install Log-Demo.txt", "old", fileattr::kReadOnly);
    memory.AddFile("D:\\SETUP\\Install Log-Demo.txt", "old");
    ASSERT_TRUE(log.Open("Demo", places));
    EXPECT_FALSE(memory.IsFile("C:\\TEMP\\Install Log-Demo.txt"));
    EXPECT_FALSE(memory.IsFile("C:\\Program Files\\Demo\\Install Log-Demo.txt"));
    EXPECT_TRUE(memory.IsFile("C:\\WINDOWS\\Install Log-Demo.txt"));
    EXPECT_EQ(memory.ContentOf("D:\\SETUP\\Install Log-Demo.txt"), ""); // created anew
}

// LogStep prefixes the clock text and WriteLine writes the text as given. Each line ends with
// CRLF, so an empty line becomes a bare CRLF.
TEST_F(LogFixture, WritesTimedPlainAndEmptyLinesWithCrLf) {
    ASSERT_TRUE(log.Open("Demo", places));
    log.LogStep(" - BEGIN Copying Files");
    log.WriteLine("**PROGRAM INSTALLATION COMPLETE!**");
    log.WriteLine("");
    EXPECT_EQ(Written(),
              std::string(kNow) +
                  " - BEGIN Copying Files\r\n**PROGRAM INSTALLATION COMPLETE!**\r\n\r\n");
}

// Two hundred short steps cause zero writes until Flush writes them in one go. After that, about
// twice kBufferLimit in 1000-character lines forces writes without a Flush, and the file still
// holds every line in order.
TEST_F(LogFixture, BuffersLinesUntilFlushedOrTheBufferFills) {
    ASSERT_TRUE(log.Open("Demo", places));
    for (int i = 0; i < 200; ++i)
        log.LogStep(" - Copy file: a<TO>b");
    EXPECT_EQ(outputs.Writes(), 0);
    EXPECT_EQ(memory.ContentOf(log.FilePath()), "");
    log.Flush();
    EXPECT_EQ(outputs.Writes(), 1);

    std::string line(1000, 'x');
    for (size_t i = 0; i < 2 * InstallLog::kBufferLimit / line.size(); ++i)
        log.WriteLine(line);
    EXPECT_GE(outputs.Writes(), 2); // filled up, written without a Flush
    log.Flush();
    std::string expected;
    for (int i = 0; i < 200; ++i)
        expected += std::string(kNow) + " - Copy file: a<TO>b\r\n";
    for (size_t i = 0; i < 2 * InstallLog::kBufferLimit / line.size(); ++i)
        expected += line + "\r\n";
    EXPECT_EQ(memory.ContentOf(log.FilePath()), expected);
}

TEST_F(LogFixture, ClosingWritesTheRestAndProtectsALogInTheInstallationFolder) {
    // Blocking the source folder sends the log to the program folder, so Close can protect it
    // there.
    files.SetFault(
        [](const fakes::FaultInjectingFileSystem::Call& call) -> std::optional<WinError> {
            if (call.op == "WriteText" && call.path == "D:\\SETUP\\Install Log-Demo.txt")
                return winerr::kAccessDenied;
            return std::nullopt;
        });
    ASSERT_TRUE(log.Open("Demo", places));
    ASSERT_EQ(log.FilePath(), "C:\\Program Files\\Demo\\Install Log-Demo.txt");
    log.WriteLine("last line");
    // The installation path is given in capitals and still matches the log's folder. Close writes
    // the buffered line, releases the output file and sets the read-only bit.
    log.Close("C:\\PROGRAM FILES\\DEMO");
    EXPECT_FALSE(log.IsOpen());
    EXPECT_EQ(outputs.OpenFiles(), 0);
    EXPECT_EQ(memory.ContentOf(log.FilePath()), "last line\r\n");
    EXPECT_EQ(memory.GetAttributes(log.FilePath()).attributes & fileattr::kReadOnly,
              fileattr::kReadOnly);

    // Deleting clears the protection first.
    log.Delete();
    EXPECT_FALSE(memory.IsFile("C:\\Program Files\\Demo\\Install Log-Demo.txt"));
}

// A log left in the source folder keeps its read-only bit clear after Close.
TEST_F(LogFixture, ALogOutsideTheInstallationFolderStaysWritableWhenClosed) {
    ASSERT_TRUE(log.Open("Demo", places));
    log.Close(places.programPath);
    EXPECT_EQ(memory.GetAttributes(log.FilePath()).attributes & fileattr::kReadOnly, 0u);
}

TEST_F(LogFixture, CriticalErrorBlockEndsTheLogAndIsWrittenAtOnce) {
    ASSERT_TRUE(log.Open("Demo", places));
    // The description is trimmed of blanks, and the block reaches the file without a Flush.
    WriteCriticalError(log, 53, "  File not found  ");
    EXPECT_EQ(memory.ContentOf(log.FilePath()),
              "**CRITICAL ERROR ENCOUNTERED!**\r\nERROR NUMBER: 53\r\n"
              "ERROR DESCRIPTION: File not found\r\n\r\n**INSTALL FAILED!**\r\n");
}

TEST(OsVersionLine, FollowsTheServicePackRules) {
    struct Case {
        MachineFacts machine;
        std::string expected;
    };
    // Builds MachineFacts with only the fields the version line reads.
    auto os = [](uint32_t major, uint32_t minor, uint32_t build, std::string sp, uint32_t spMajor,
                 uint32_t spMinor) {
        MachineFacts m;
        m.osMajor = major, m.osMinor = minor, m.osBuild = build;
        m.servicePackText = std::move(sp);
        m.servicePackMajor = spMajor, m.servicePackMinor = spMinor;
        return m;
    };
    // Service pack text is trimmed, and the bracket shows SP plus the major number, adding .minor
    // only when it is non-zero. With no pack number, a non-empty text gets no bracket ("4.10.2222
    // A"), and an empty text gets "(RTM)" after two blanks.
    const std::vector<Case> cases = {
        {os(4, 10, 2222, " A", 0, 0), "OS Version: 4.10.2222 A"},
        {os(6, 0, 6000, "", 0, 0), "OS Version: 6.0.6000  (RTM)"},
        {os(5, 1, 2600, "Service Pack 2", 2, 0), "OS Version: 5.1.2600 Service Pack 2 (SP2)"},
        {os(5, 2, 3790, " Service Pack 1 ", 1, 5), "OS Version: 5.2.3790 Service Pack 1 (SP1.5)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OsVersionLine(c.machine), c.expected);
}

// Adds the objects the header reads. facts takes them by position, along with two empty texts and
// the uninstaller name. The constructor opens the log, so each test only writes the header.
struct HeaderFixture : LogFixture {
    SetupSettings settings;
    RunState run;
    InstallMembers install;
    MachineFacts machine;
    LogHeaderFacts facts{settings, run, install, machine, "", "", "Uninstall-Demo.exe"};

    HeaderFixture() {
        settings.name = "Demo";
        settings.version = " 2.0";
        settings.guiType = "WIZARD3";
        settings.wizardStyle5 = true;
        run.commandArgs = "/SILENT";
        run.silentLevel = SilentLevel::Silent;
        run.isAdmin = AdminRights::Absent;
        // The run type is patch but the declared type is with-upgrade; the header reports the
        // declared type as ApplicationWithUpgradeSupport.
        run.installType = kTypePatch;
        run.declaredType = kTypeWithUpgrade;
        run.sourceFolder = "D:\\SETUP";
        run.windowsFolder = "C:\\WINDOWS";
        run.systemFolder = "C:\\WINDOWS\\system32";
        run.programFilesFolder = "C:\\Program Files";
        install.programPath = "C:\\Program Files\\Demo";
        machine.osMajor = 5, machine.osMinor = 1, machine.osBuild = 2600;
        machine.servicePackText = "Service Pack 3";
        machine.servicePackMajor = 3;
        machine.is64BitWindows = true;
        machine.systemWow64Folder = "C:\\WINDOWS\\SysWOW64";
        machine.runtimeLibraryVersion = "6.0.9782";
        facts.foundProgramName = "Demo 1.0";
        facts.previousFolder = "C:\\Program Files\\Demo";
        EXPECT_TRUE(log.Open("Demo", places));
    }
};

// Appends CRLF after every line, the last one included, to match the log's layout.
std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines)
        text += line + "\r\n";
    return text;
}

// Full header for a silent, non-administrator, 64-bit run without /bs. wizardStyle5 turns WIZARD3
// into WIZARD5, both system folders are listed, and absent rights print False plus the non-admin
// line. The header ends with the timed BEGIN step and an empty line.
TEST_F(HeaderFixture, DescribesTheRunAndTheMachine) {
    WriteLogHeader(log, facts, nullptr);
    EXPECT_EQ(memory.ContentOf(log.FilePath()),
              Lines({
                  "INSTALLATION LOG FILE FOR Demo 2.0",
                  "",
                  std::string("Date and time log file started: ") + kNow,
                  "Run-time library version: 6.0.9782",
                  "",
                  "Not using the main setup bootstrapper!",
                  "WARNING: Not using the bootstrapper may cause incorrect or inconsistent "
                  "operation, particularly on Windows Vista!",
                  "",
                  "SILENT INSTALL!",
                  "",
                  "**PRELIMINARY INFO**",
                  "",
                  "Installation Type: ApplicationWithUpgradeSupport",
                  "Upgrade Version FOUND: Demo 1.0",
                  "Upgrade Version location: C:\\Program Files\\Demo",
                  "GUI Type: WIZARD5",
                  "Installation Source: D:\\SETUP",
                  "Installation Destination: C:\\Program Files\\Demo",
                  "",
                  "OS Version: 5.1.2600 Service Pack 3 (SP3)",
                  "NT-Based OS: YES",
                  "Admin account: False",
                  "THIS IS A NON-ADMIN INSTALL!",
                  "Running Under 64-Bit Windows: Yes",
                  "Requires Elevated Admin Priviledges on Vista: NO or N/A",
                  "Windows folder detected: C:\\WINDOWS",
                  "System folder detected (64-bit): C:\\WINDOWS\\system32",
                  "System folder detected (32-bit): C:\\WINDOWS\\SysWOW64",
                  "Program Files folder detected: C:\\Program Files",
                  "",
                  "Uninstall Support: ENABLED",
                  "",
                  "**PROGRAM INSTALLATION**",
                  "",
                  std::string(kNow) + " - BEGIN Program Installation",
                  "",
              }));
}

TEST_F(HeaderFixture, ConditionalLinesFollowTheirSwitchesAndSettings) {
    // /iu, /ps and /bs add the updater and patch-stub lines and remove the bootstrapper warning. A
    // run declared as a patch labels the found version "Patch". A runtime of "-1" prints Unknown,
    // and progpath stands in for the cleared Program Files folder. "all32bit" marks the install as
    // 64-bit only, no uninstaller name disables uninstall support, and a 32-bit machine lists a
    // single system folder.
    run.commandArgs = "/iu /ps /bs";
    run.silentLevel = SilentLevel::VerySilent;
    run.installType = kTypePatch;
    run.declaredType = kTypePatch;
    run.isAdmin = AdminRights::Present;
    run.programFilesFolder.clear();
    install.progpath = "E:\\Apps";
    settings.wizardStyle5 = false;
    settings.wizardLeftImage = "D:\\SETUP\\left.bmp";
    settings.wizardSmallImage = "D:\\SETUP\\small.bmp";
    settings.noInstall = "win95,all32bit";
    settings.requiresElevatedAdmin = true;
    machine.is64BitWindows = false;
    machine.runtimeLibraryVersion = "-1";
    facts.uninstallerName.clear();
    WriteLogHeader(log, facts, nullptr);
    std::string text = memory.ContentOf(log.FilePath());
    for (const char* line : {
             "Run-time library version: Unknown\r\n\r\n"
             "Started by the QVL Setup Internet Update Module\r\n"
             "Run via the patch setup stub\r\n\r\nVERY SILENT INSTALL!\r\n\r\n",
             "Installation Type: Patch\r\nPatch Version FOUND: Demo 1.0\r\n"
             "Patch Version location: C:\\Program Files\\Demo\r\nGUI Type: WIZARD3\r\n"
             "Wizard Left Image: D:\\SETUP\\left.bmp\r\n"
             "Wizard Small Image: D:\\SETUP\\small.bmp\r\n",
             "Admin account: True\r\nRunning Under 64-Bit Windows: No\r\n"
             "THIS IS A 64-BIT OS ONLY INSTALL!\r\n"
             "Requires Elevated Admin Priviledges on Vista: YES\r\n",
             "System folder detected: C:\\WINDOWS\\system32\r\n"
             "Program Files folder detected: E:\\Apps\r\n\r\nUninstall Support: DISABLED\r\n",
         })
        EXPECT_NE(text.find(line), std::string::npos) << line;
    EXPECT_EQ(text.find("bootstrapper!"), std::string::npos);

    // No previous version of an upgradeable package; no admin test; no Program Files.
    run.installType = kTypeApplication;
    run.declaredType = kTypeWithUpgrade;
    settings.bypassAdminCheck = true;
    install.progpath.clear();
    // Opened under another name, so its file is separate from the first log's.
    InstallLog second{files, outputs, clock};
    ASSERT_TRUE(second.Open("Other", places));
    WriteLogHeader(second, facts, nullptr);
    text = memory.ContentOf(second.FilePath());
    EXPECT_NE(text.find("Installation Type: ApplicationWithUpgradeSupport\r\n"
                        "NO VERSIONS FOUND FOR UPGRADING\r\n"),
              std::string::npos);
    EXPECT_NE(text.find("Admin account: Unknown\r\nRunning"), std::string::npos);
    EXPECT_NE(text.find("Program Files folder detected: None detected.\r\n"), std::string::npos);
}

TEST_F(HeaderFixture, NonNtSystemsHaveNoAdminAnswer) {
    // With platformId 1, the header prints NO for NT and N/A for the admin answer.
    machine.platformId = 1;
    machine.osMajor = 4, machine.osMinor = 10, machine.osBuild = 2222;
    machine.servicePackText = " A";
    machine.servicePackMajor = 0;
    machine.is64BitWindows = false;
    WriteLogHeader(log, facts, nullptr);
    EXPECT_NE(memory.ContentOf(log.FilePath())
                  .find("OS Version: 4.10.2222 A\r\nNT-Based OS: NO\r\nAdmin account: N/A\r\n"),
              std::string::npos);
}

// /DIAG in an interactive run marks the header as diagnostic, drops the bootstrapper lines and
// appends the report. A colour depth of 0 and an unset CPU speed print Unknown, and .NET "1.9"
// prints "2.0 beta 2". Each "-1" value prints its installed-but-unknown text, and every DLL line
// shows presence and size.
TEST_F(HeaderFixture, DiagnosticModeEndsWithTheReport) {
    run.commandArgs = "/DIAG";
    run.silentLevel = SilentLevel::Interactive;
    DiagnosticReport report;
    report.screenWidth = 1024, report.screenHeight = 768;
    report.colorDepth = 0;
    report.driveLetter = 'C';
    report.diskTotal = "40G", report.diskFree = "12G";
    report.memoryTotal = "512M", report.memoryFree = "200M";
    report.dotNetVersion = "1.9";
    report.flashVersion = "-1";
    report.windowsInstallerVersion = "-1";
    report.gif89InSystem = {true, 40960};
    report.psapiInSource = {false, 0};
    WriteLogHeader(log, facts, &report);
    std::string text = memory.ContentOf(log.FilePath());
    // rfind anchored at 0 checks that the text starts with the title and diagnostic lines.
    EXPECT_EQ(text.rfind("INSTALLATION LOG FILE FOR Demo 2.0\r\n***DIAGNOSTIC MODE***\r\n\r\n", 0),
              0u);
    EXPECT_EQ(text.find("bootstrapper"), std::string::npos);
    const std::string tail = Lines({
        "Uninstall Support: ENABLED",
        "",
        "Video resolution: 1024x768",
        "Video bit depth: Unknown",
        "CPU speed: Unknown",
        "Disk space total (C): 40G",
        "Disk space free (C): 12G",
        "Physical memory total: 512M",
        "Physical memory free: 200M",
        "",
        ".NET VERSION detected: 2.0 beta 2",
        "IE VERSION detected: Not installed",
        "FLASH VERSION detected: Unknown, but Plugin version is installed",
        "Windows Installer version detected: Unknown, but appears to be installed",
        "",
        "*DLL INFORMATION*",
        "GIF89.DLL in System Folder: True/40960",
        "psapi.dll in System Folder: False/0",
        "psapi.dll in Source Folder: False/0",
        "",
        "END DIAGNOSTIC MODE LOG FILE",
    });
    // Keeps substr from being called on a text shorter than the expected tail.
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
}

} // namespace
} // namespace qvl
