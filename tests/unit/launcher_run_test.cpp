// The launcher from start to end over an in-memory machine: a package checked before anything
// is written, setup written out and started, what it hands back opened, nothing left behind.

#include <gtest/gtest.h>

#include "fakes/fake_install_services.h"
#include "fakes/fake_lifecycle_services.h"
#include "fakes/memory_file_system.h"
#include "fakes/memory_output_files.h"
#include "launcher/launcher_run.h"
#include "packed/memory_byte_source.h"
#include "packed/packed_writer.h"

#include <functional>

namespace qvl::launcher {
namespace {

using Files = std::vector<std::pair<std::string, std::string>>;

// The launcher's own path contains spaces, so setup's arguments must carry the whole /PACKAGE=
// switch inside one pair of quotes.
constexpr const char* kOwnPath = "D:\\My Downloads\\Hello Tool.exe";
// A minimal definition with no PREREQUISITES section, so setup is expected to start elevated, as
// the first test checks.
constexpr const char* kDefinition =
    "<PROGRAMINFO>\r\nNAME:Hello\r\n</PROGRAMINFO>\r\n<INSTALL>\r\nhello.exe<TO><PROGRAMFOLDER>\r\n"
    "</INSTALL>\r\n";

// A setup program that compresses well and one byte pattern that does not.
std::string SetupBytes() {
    // Tens of kilobytes built from 17 repeating line variants. The first test compares the
    // extracted setup.exe with a fresh call, so this must give the same bytes every time.
    std::string bytes = "MZ setup";
    for (int i = 0; i < 5000; ++i)
        bytes += "setup code " + std::to_string(i % 17) + "\n";
    return bytes;
}

// Builds the whole self-extracting image in memory: filler standing for the launcher, then
// whatever the writer emits for each file and for Finish, appended through the sink. The writer is
// told the package starts at bytes.size(), that is offset 300. Failures use EXPECT rather than
// ASSERT, so a broken pack still returns its bytes and shows writer.Error().
std::vector<std::uint8_t> Pack(const Files& files) {
    // The damage test hard-codes this 300 as the launcher's size, so the two must change together.
    std::vector<std::uint8_t> bytes(300, 0x90); // the launcher program itself
    packed::PackedWriter writer(bytes.size(), [&](const std::uint8_t* data, std::size_t size) {
        bytes.insert(bytes.end(), data, data + size);
        return true;
    });
    for (const auto& [path, content] : files) {
        const packed::MemoryByteSource source(std::vector<std::uint8_t>(content.begin(), content.end()));
        EXPECT_TRUE(writer.AddFile({path, fileattr::kArchive, 0}, source)) << writer.Error();
    }
    // Finish writes the trailer after the stored data. The damage cases that cut from the end land
    // inside it.
    EXPECT_TRUE(writer.Finish()) << writer.Error();
    return bytes;
}

std::vector<std::uint8_t> HelloPackage() {
    return Pack({{"setup.exe", SetupBytes()},
                 {"QVLset.dat", kDefinition},
                 {"hello.exe", std::string(4000, 'h')}});
}

// Stands in for the running launcher process. It hands out the package bytes as its own file and
// records every setup start and message number instead of acting on them.
class FakeLauncherHost : public LauncherHost {
  public:
    // Left empty, OpenOwnFile returns nullptr, which is how a test simulates an own file that
    // cannot be opened.
    std::optional<std::vector<std::uint8_t>> ownFile;
    // What setup does while it runs; its answer is its exit code.
    std::function<std::optional<std::uint32_t>(const SetupStart&)> setup;
    std::vector<SetupStart> starts;
    std::vector<int> messages;

    std::string OwnPath() override { return kOwnPath; }
    std::unique_ptr<packed::ByteSource> OpenOwnFile() override {
        if (!ownFile) return nullptr;
        // Each call gets a new source, so the launcher may open its own file more than once.
        return std::make_unique<packed::MemoryByteSource>(*ownFile);
    }
    std::optional<std::uint32_t> RunSetup(const SetupStart& start) override {
        starts.push_back(start);
        // Without a setup callback the run looks like a setup that started and exited with 0,
        // which the non-admin test relies on.
        return setup ? setup(start) : std::optional<std::uint32_t>(0);
    }
    void ShowMessage(int number) override { messages.push_back(number); }
};

// Members are built in declaration order, so files exists before outputs and privateFolders, which
// are given it.
class LauncherRun : public testing::Test {
  protected:
    LauncherRun() {
        // The temp path keeps its trailing backslash while the folder itself is created without
        // one. The private folder C:\TEMP\run1 and the return files live under it.
        files.SetTempPath("C:\\TEMP\\");
        files.AddFolder("C:\\TEMP");
        files.AddFolder("D:\\My Downloads");
    }

    // Hands the launcher all five fakes and the caller's argument text, and returns the launcher's
    // exit code.
    std::uint32_t Run(const std::string& arguments) {
        return RunLauncher({host, files, outputs, privateFolders, starter}, arguments);
    }

    // Lists the entries directly in C:\TEMP, skipping the dot entries. An empty list proves the
    // private folder and both return files were removed. The callback returns true to keep
    // enumerating.
    std::vector<std::string> TempContents() {
        std::vector<std::string> names;
        files.FindFiles("C:\\TEMP\\*", [&](const FindEntry& entry) {
            if (entry.name != "." && entry.name != "..") names.push_back(entry.name);
            return true;
        });
        return names;
    }

    FakeLauncherHost host;
    // Two drives: C: for temp and program files, D: for the download folder the launcher runs
    // from.
    fakes::MemoryFileSystem files{{"C:", "D:"}};
    fakes::MemoryOutputFiles outputs{files};
    fakes::FakePrivateFolders privateFolders{files};
    fakes::FakeProgramStarter starter;
};

TEST_F(LauncherRun, RunsSetupFromAPrivateFolderAndOpensWhatItHandsBack) {
    host.ownFile = HelloPackage();
    // Both return files hold a stale line before the run, so the test can show they are deleted
    // before setup and that nothing from them is started.
    files.AddFile("C:\\TEMP\\QVLBSreturn.dat", "C:\\Old\\stale.exe\r\n");
    files.AddFile("C:\\TEMP\\QVLIUBSreturn.dat", "C:\\Old\\stale.exe\r\n");
    // Runs while setup is running. It checks what was extracted, then plays setup's part by
    // writing both return files and leaving files behind in its folder.
    host.setup = [&](const SetupStart& start) -> std::optional<std::uint32_t> {
        // Only what must be a file is written out, byte for byte.
        EXPECT_EQ(files.ContentOf("C:\\TEMP\\run1\\setup.exe"), SetupBytes());
        EXPECT_EQ(files.ContentOf("C:\\TEMP\\run1\\QVLset.dat"), kDefinition);
        EXPECT_FALSE(files.IsFile("C:\\TEMP\\run1\\hello.exe"));
        EXPECT_EQ(start.program, "C:\\TEMP\\run1\\setup.exe");
        EXPECT_EQ(start.folder, "C:\\TEMP\\run1");
        // An earlier run's return files are gone before setup starts.
        EXPECT_FALSE(files.IsFile("C:\\TEMP\\QVLBSreturn.dat"));
        EXPECT_FALSE(files.IsFile("C:\\TEMP\\QVLIUBSreturn.dat"));
        // Setup's answer: a program with arguments and a document in the first file; in the
        // updater's file, a relative name that must be refused and a full path that must be
        // started.
        files.AddFile("C:\\TEMP\\QVLBSreturn.dat",
                      "C:\\Program Files\\Hello\\hello.exe /first\r\n"
                      "C:\\Program Files\\Hello\\manual.html\r\n");
        files.AddFile("C:\\TEMP\\QVLIUBSreturn.dat", "hello.exe\r\nC:\\Hello\\update.exe\r\n");
        // What setup leaves in its folder goes with it.
        files.AddFile("C:\\TEMP\\run1\\Install Log-Hello.txt", "log", fileattr::kReadOnly);
        // Together with the read-only log above, a file in a subfolder checks that the private
        // folder is removed whatever its content looks like.
        files.AddFile("C:\\TEMP\\run1\\sub\\left.tmp", "x");
        // 3010 comes back unchanged as the launcher's exit code.
        return 3010;
    };

    // The caller's switches, quotes included, reach setup between /BS and the /PACKAGE= switch.
    EXPECT_EQ(Run("/QUIET /DIR=\"C:\\A B\""), 3010u);

    ASSERT_EQ(host.starts.size(), 1u);
    EXPECT_EQ(host.starts[0].arguments,
              "/BS /QUIET /DIR=\"C:\\A B\" \"/PACKAGE=D:\\My Downloads\\Hello Tool.exe\"");
    // QVLset.dat has no ALLOWNONADMIN, so setup is started elevated.
    EXPECT_TRUE(host.starts[0].elevated);
    // The first return file is handled before the updater's. The program is started with its path
    // quoted, the document is opened with its own folder, the relative hello.exe is dropped, and
    // update.exe is started.
    EXPECT_EQ(starter.calls, (std::vector<std::string>{
                                 "start:\"C:\\Program Files\\Hello\\hello.exe\" /first",
                                 "open:C:\\Program Files\\Hello\\manual.html|C:\\Program Files\\Hello",
                                 "start:\"C:\\Hello\\update.exe\"",
                             }));
    // Neither the stale nor the fresh return files survive the run, nor does run1 with its
    // read-only log and subfolder.
    EXPECT_TRUE(TempContents().empty());
    EXPECT_TRUE(host.messages.empty());
}

// Stored names in another case are still found, and setup is written out as setup.exe.
// ALLOWNONADMIN:1 in PREREQUISITES starts it with the caller's rights, and with no callback the
// exit code is 0.
TEST_F(LauncherRun, StartsSetupWithTheCallersRightsForAPackageThatAllowsIt) {
    host.ownFile = Pack({{"SETUP.EXE", SetupBytes()},
                         {"qvlset.dat", std::string(kDefinition) +
                                            "<PREREQUISITES>\r\nALLOWNONADMIN:1\r\n</PREREQUISITES>\r\n"}});
    EXPECT_EQ(Run(""), 0u);
    ASSERT_EQ(host.starts.size(), 1u);
    EXPECT_FALSE(host.starts[0].elevated);
    EXPECT_EQ(host.starts[0].program, "C:\\TEMP\\run1\\setup.exe");
    EXPECT_EQ(host.starts[0].arguments, "/BS \"/PACKAGE=D:\\My Downloads\\Hello Tool.exe\"");
}

// Every damaged variant must be refused before a single output file is written. So the whole
// package is checked up front, including bytes of files that are never extracted.
TEST_F(LauncherRun, RefusesADamagedPackageBeforeWritingAnything) {
    const std::vector<std::uint8_t> good = HelloPackage();
    // Must match the 300 filler bytes Pack puts before the package.
    const std::size_t launcher = 300;
    const struct {
        const char* what;
        std::function<void(std::vector<std::uint8_t>&)> damage;
    } cases[] = {
        {"cut inside the stored files", [&](auto& b) { b.resize(launcher + 100); }},
        {"cut inside the trailer", [](auto& b) { b.resize(b.size() - 10); }},
        {"cut by one byte", [](auto& b) { b.pop_back(); }},
        {"a stored byte altered", [&](auto& b) { b[launcher + 40] ^= 0x01; }},
        {"an index byte altered", [](auto& b) { b[b.size() - 120] ^= 0x01; }},
        {"a byte of a file it does not write out altered", [](auto& b) { b[b.size() - 400] ^= 0x01; }},
        {"no package at all", [&](auto& b) { b.resize(launcher); }},
        {"without its definition",
         [](auto& b) { b = Pack({{"setup.exe", SetupBytes()}, {"hello.exe", "h"}}); }},
    };
    // Each damage is tried loud and quiet. The quiet run reports through a file instead of a
    // message.
    for (const auto& c : cases) {
        for (const bool quiet : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (quiet ? " /QUIET" : ""));
            // Resetting host clears the starts, messages, callback and own file left by the
            // previous round. The quiet round's error file is deleted so TempContents starts
            // empty.
            host = {};
            starter.calls.clear();
            files.Delete("C:\\TEMP\\qvlreturnerror.dat");
            host.ownFile = good;
            // The damage is applied to a fresh copy of the good package each round.
            c.damage(*host.ownFile);

            EXPECT_EQ(Run(quiet ? "/QUIET" : ""), kNotInstalledExitCode);

            // Writes() at zero is the proof that the refusal came before any extraction.
            EXPECT_EQ(outputs.Writes(), 0);
            EXPECT_TRUE(host.starts.empty());
            EXPECT_TRUE(starter.calls.empty());
            if (quiet) {
                EXPECT_TRUE(host.messages.empty());
                // Quietly, the only trace is qvlreturnerror.dat in temp, holding the refusal text
                // and a CRLF.
                EXPECT_EQ(TempContents(), std::vector<std::string>{"qvlreturnerror.dat"});
                EXPECT_EQ(files.ContentOf("C:\\TEMP\\qvlreturnerror.dat"),
                          std::string(kFilesNotAccessibleReturnText) + "\r\n");
            } else {
                // Otherwise the message number is shown once and temp stays empty.
                EXPECT_EQ(host.messages, std::vector<int>{kMessageFilesNotAccessible});
                EXPECT_TRUE(TempContents().empty());
            }
        }
    }
}

TEST_F(LauncherRun, AnOwnFileThatCannotBeOpenedIsRefusedToo) {
    // ownFile was never set, so OpenOwnFile returns nullptr and the run ends with the same refusal
    // as a damaged package.
    EXPECT_EQ(Run(""), kNotInstalledExitCode);
    EXPECT_EQ(host.messages, std::vector<int>{kMessageFilesNotAccessible});
}

// A setup that gives no exit code ends the run as not installed. The stale return file is removed
// and none of its lines is started.
TEST_F(LauncherRun, SetupThatDoesNotStartEndsTheRunWithNothingLeft) {
    host.ownFile = HelloPackage();
    files.AddFile("C:\\TEMP\\QVLBSreturn.dat", "C:\\Old\\stale.exe\r\n");
    host.setup = [](const SetupStart&) { return std::nullopt; }; // the user said no
    EXPECT_EQ(Run("/QUIET"), kNotInstalledExitCode);
    EXPECT_TRUE(starter.calls.empty());
    EXPECT_TRUE(TempContents().empty());
}

} // namespace
} // namespace qvl::launcher
