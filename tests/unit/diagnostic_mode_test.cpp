// Diagnostic mode: what it measures about the machine, and the log it writes,
// keeps and opens in Notepad without installing anything.

#include <gtest/gtest.h>

#include "fakes/fake_lifecycle_services.h"
#include "fakes/fake_system_facts.h"
#include "fakes/fault_injecting_file_system.h"
#include "fakes/fixed_clock.h"
#include "fakes/memory_file_system.h"
#include "fakes/memory_output_files.h"
#include "fakes/memory_registry.h"
#include "setup/engine/diagnostic_log.h"
#include "setup/environment/diagnostic_report.h"

#include <string>
#include <vector>

namespace qvl {
namespace {

// File sizes as the in-memory file system holds them.
class MemoryFileSizes : public FileSizes {
  public:
    // Reports a file's size as the length of its content in memory; folders and missing paths have
    // no size.
    explicit MemoryFileSizes(fakes::MemoryFileSystem& files) : files_(files) {}
    std::optional<uint64_t> SizeOf(const std::string& path) override {
        if (!files_.IsFile(path)) return std::nullopt;
        return files_.ContentOf(path).size();
    }

  private:
    fakes::MemoryFileSystem& files_;
};

// String registry data as bytes with a terminating NUL: "8.0" becomes four bytes.
std::vector<uint8_t> Sz(const std::string& text) {
    std::vector<uint8_t> bytes(text.begin(), text.end());
    bytes.push_back(0);
    return bytes;
}

// Low byte first: 1500 (0x5DC) becomes {0xDC, 0x05, 0, 0}.
std::vector<uint8_t> Dword(uint32_t v) {
    return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
}

constexpr uint64_t kMiB = 1ull << 20;
constexpr const char* kSystem = "C:\\WINDOWS\\system32";
constexpr const char* kSource = "D:\\SETUP";

// A machine with drives C: and D:, where only the system and source folders exist. The inputs
// place the proposed folder on d: and pass "4.5" as the Windows Installer version.
struct MachineFixture : ::testing::Test {
    fakes::FakeSystemFacts facts;
    fakes::MemoryRegistry registry;
    fakes::MemoryFileSystem files{{"C:", "D:"}};
    MemoryFileSizes sizes{files};
    // Gives the report the fake facts, registry, files and sizes that each test sets up.
    DiagnosticServices services{facts, registry, files, sizes};
    PlatformInfo platform;
    DiagnosticInputs inputs{platform, false, 0, kSystem, kSource, "d:\\Apps\\Demo", "4.5"};

    MachineFixture() {
        files.AddFolder(kSystem);
        files.AddFolder(kSource);
    }
};

TEST_F(MachineFixture, MeasuresWhatTheChecksMeasureOnTheProposedFoldersDrive) {
    facts.screen = {1280, 1024};
    facts.colorBits = 16;
    facts.decimalSeparator = ',';
    facts.memory = {winerr::kSuccess, 1023 * kMiB, 300 * kMiB};
    facts.disks['D'] = {winerr::kSuccess, 80 * 1024 * kMiB, 12800 * kMiB};
    // C: gets tiny figures so that the expected disk values can only come from D:, the proposed
    // folder's drive.
    facts.disks['C'] = {winerr::kSuccess, 1, 1};
    const std::string cpu = "Hardware\\Description\\System\\CentralProcessor\\";
    registry.PutValue(regroot::kLocalMachine, cpu + "0", "~MHz", regtype::kDword, Dword(1500));
    registry.PutValue(regroot::kLocalMachine, cpu + "1", "~MHz", regtype::kDword, Dword(1500));
    registry.PutValue(regroot::kLocalMachine, "Software\\Microsoft\\Internet Explorer", "Version",
                      regtype::kSz, Sz("8.0.6001.18702"));
    registry.PutValue(regroot::kLocalMachine, "SOFTWARE\\Microsoft\\NET Framework Setup\\NDP\\v3.5",
                      "Install", regtype::kDword, Dword(1));
    registry.AddKey(regroot::kClassesRoot, "CLSID\\{D27CDB6E-AE6D-11cf-96B8-444553540000}");
    files.AddFile(std::string(kSystem) + "\\Gif89.dll", std::string(40960, 'g'));
    files.AddFile(std::string(kSource) + "\\psapi.dll", "abc");

    const DiagnosticReport report = MeasureDiagnosticReport(services, inputs);
    EXPECT_EQ(report.screenWidth, 1280);
    EXPECT_EQ(report.screenHeight, 1024);
    EXPECT_EQ(report.colorDepth, 16);
    // The two processors at 1500 each add up to 3000.
    EXPECT_EQ(report.cpuSpeed, "3000 Mhz");
    EXPECT_EQ(report.driveLetter, 'd');
    // 80 * 1024 MiB is exactly 80G. 12800 MiB is 12.5G, written with the ',' decimal separator
    // that the facts set.
    EXPECT_EQ(report.diskTotal, "80G");
    EXPECT_EQ(report.diskFree, "12,5G");
    EXPECT_EQ(report.memoryTotal, "1G"); // rounded to the size it was sold as
    EXPECT_EQ(report.memoryFree, "300M");
    EXPECT_EQ(report.dotNetVersion, "3.5");
    // Only the first two parts of "8.0.6001.18702" are kept.
    EXPECT_EQ(report.ieVersion, "8.0");
    EXPECT_EQ(report.flashVersion, "-1"); // registered, no file
    EXPECT_EQ(report.windowsInstallerVersion, "4.5");
    EXPECT_TRUE(report.gif89InSystem.exists);
    EXPECT_EQ(report.gif89InSystem.size, 40960u);
    EXPECT_FALSE(report.psapiInSystem.exists);
    // psapi.dll exists only in the source folder, so the system-folder entry has no size.
    EXPECT_EQ(report.psapiInSystem.size, 0u);
    EXPECT_TRUE(report.psapiInSource.exists);
    EXPECT_EQ(report.psapiInSource.size, 3u);
}

TEST_F(MachineFixture, WhatWindowsCannotTellStaysUnknown) {
    // A colour depth of 1 bit and a failed memory query must not turn into made-up figures.
    facts.colorBits = 1;
    facts.memory = {winerr::kAccessDenied, 0, 0};
    inputs.windowsInstallerVersion.clear();
    const DiagnosticReport report = MeasureDiagnosticReport(services, inputs);
    EXPECT_LE(report.colorDepth, 0);
    EXPECT_EQ(report.cpuSpeed, std::nullopt); // no processor speed in the registry
    // The facts hold no disk for D:, so both disk figures stay empty.
    EXPECT_EQ(report.diskTotal, "");          // no drive D:
    EXPECT_EQ(report.diskFree, "");
    EXPECT_EQ(report.memoryTotal, "");
    EXPECT_EQ(report.memoryFree, "");
    EXPECT_EQ(report.dotNetVersion, "");
    EXPECT_EQ(report.ieVersion, "");
    EXPECT_EQ(report.flashVersion, "");
    EXPECT_EQ(report.windowsInstallerVersion, "");
}

// The log goes into the source folder and is named after settings.name, "Demo".
constexpr const char* kLog = "D:\\SETUP\\Install Log-Demo.txt";
constexpr const char* kNotepad = "C:\\WINDOWS\\system32\\notepad.exe";

// Every file access goes through the fault-injecting layer over the memory file system, so a test
// can fail chosen calls and list all of them. The output files and the log are built on that layer
// too.
struct DiagnosticLogFixture : ::testing::Test {
    fakes::MemoryFileSystem memory{{"C:", "D:"}};
    fakes::FaultInjectingFileSystem files{memory};
    fakes::MemoryOutputFiles outputs{files};
    fakes::FixedClock clock;
    InstallLog log{files, outputs, clock};
    fakes::FakeProgramStarter starter;
    DiagnosticLogServices services{log, files, starter};
    SetupSettings settings;
    RunState run;
    InstallMembers install;
    MachineFacts machine;
    LogHeaderFacts facts{settings, run, install, machine, "", "", ""};
    DiagnosticReport report;

    DiagnosticLogFixture() {
        settings.name = "Demo";
        run.commandArgs = "/DIAG";
        run.sourceFolder = kSource;
        run.tempFolder = "C:\\TEMP";
        run.windowsFolder = "C:\\WINDOWS";
        run.systemFolder = kSystem;
        for (const char* folder : {kSource, "C:\\TEMP", kSystem})
            memory.AddFolder(folder);
        // Puts notepad.exe in the system folder, where the expected start call looks for it.
        memory.AddFile(kNotepad, "MZ");
    }
};

TEST_F(DiagnosticLogFixture, KeepsTheReportBesideThePackageAndOpensItInNotepad) {
    const Outcome outcome = WriteAndShowDiagnosticLog(services, facts, report);
    // Diagnostic mode always ends the program after showing the log, whether or not the log
    // opened.
    EXPECT_TRUE(outcome.EndsProgram());
    EXPECT_FALSE(outcome.fatal.has_value());
    // The log must be closed before Notepad is asked to open it.
    EXPECT_FALSE(log.IsOpen());
    const std::string text = memory.ContentOf(kLog);
    // rfind with position 0 only matches at the start, so this checks the header's first two
    // lines.
    EXPECT_EQ(text.rfind("INSTALLATION LOG FILE FOR Demo\r\n***DIAGNOSTIC MODE***\r\n", 0), 0u)
        << text;
    EXPECT_TRUE(text.ends_with("\r\nEND DIAGNOSTIC MODE LOG FILE\r\n")) << text;
    // The log's path in quotes: it always holds a blank.
    EXPECT_EQ(starter.calls,
              std::vector<std::string>{std::string("start:\"") + kNotepad + "\" \"" + kLog + "\""});
    // Nothing but the log was written, deleted or made.
    for (const auto& call : files.Calls()) {
        // Reads and lookups may touch any path; the check that follows is about writes, deletes
        // and new folders only.
        if (call.op == "GetAttributes" || call.op == "ReadText" || call.op == "FindFiles") continue;
        EXPECT_TRUE(call.path.ends_with("\\Install Log-Demo.txt")) << call.op << " " << call.path;
    }
}

TEST_F(DiagnosticLogFixture, WithoutNotepadOrAPlaceForTheLog) {
    struct Case {
        const char* name;
        bool notepadThere;
        bool logWritable;
    } cases[] = {
        {"no notepad.exe in the system folder", false, true},
        {"no place for the log", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture is shared by both cases, so the recorded calls, Notepad's presence and the
        // fault are set again for each one.
        starter.calls.clear();
        if (c.notepadThere)
            memory.AddFile(kNotepad, "MZ");
        else
            memory.Delete(kNotepad);
        files.SetFault(
            [&](const fakes::FaultInjectingFileSystem::Call& call) -> std::optional<WinError> {
                // Failing every WriteText keeps the log from being written, while all other calls
                // still reach memory.
                if (!c.logWritable && call.op == "WriteText") return winerr::kAccessDenied;
                return std::nullopt;
            });
        const Outcome outcome = WriteAndShowDiagnosticLog(services, facts, report);
        EXPECT_TRUE(outcome.EndsProgram());
        // Notepad is never started in either case: one has no Notepad, the other no log for it to
        // show.
        EXPECT_EQ(starter.calls, std::vector<std::string>{});
        if (c.logWritable) {
            EXPECT_FALSE(outcome.fatal.has_value());
            EXPECT_TRUE(memory.ContentOf(kLog).ends_with("END DIAGNOSTIC MODE LOG FILE\r\n"));
        } else {
            // A log that could not be written gives the log-not-created report as a fatal outcome,
            // and the program still ends.
            EXPECT_EQ(outcome.fatal, LogNotCreatedReport());
        }
    }
}

} // namespace
} // namespace qvl
