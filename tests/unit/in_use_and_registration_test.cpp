/*
 * Tests how files in use are replaced at restart, the log lines written for such a file, the
 * choice of a free backup name, and how RegSvr32Functions registers components. Each part runs
 * against fakes that record what they were asked to do.
 */
#include "fakes/fake_component_host.h"
#include "fakes/fake_restart_replacement.h"
#include "fakes/memory_file_system.h"
#include "install_fixture.h"
#include "setup/engine/backup.h"
#include "setup/engine/in_use.h"
#include "setup/engine/registration.h"

#include <gtest/gtest.h>

#include <set>

namespace qvl {
namespace {

TEST(ScheduleReplaceAtRestart, TheNtFamilyGetsAPendingMoveWithShortPaths) {
    fakes::MemoryFileSystem files;
    fakes::FakeRestartReplacement restart;
    // Both paths are converted to short names through the restart fake. The target's short name
    // equals the long path.
    restart.shortNames["C:\\Program Files\\App\\qvlprocren1.dat"] =
        "C:\\PROGRA~1\\App\\QVLPRO~1.DAT";
    restart.shortNames["C:\\WINDOWS\\system32\\x.ocx"] = "C:\\WINDOWS\\system32\\x.ocx";
    // The value 2 selects the pending-move route. No WinInit.ini is written on this route.
    ScheduleReplaceAtRestart(restart, files, 2, "C:\\WINDOWS",
                             "C:\\Program Files\\App\\qvlprocren1.dat",
                             "C:\\WINDOWS\\system32\\x.ocx");
    // An empty target schedules the source for deletion at the restart rather than a move.
    ScheduleReplaceAtRestart(restart, files, 2, "C:\\WINDOWS",
                             "C:\\Program Files\\App\\qvlprocren1.dat", "");
    ASSERT_EQ(restart.pendingMoves.size(), 2u);
    EXPECT_EQ(restart.pendingMoves[0].first, "C:\\PROGRA~1\\App\\QVLPRO~1.DAT");
    EXPECT_EQ(restart.pendingMoves[0].second, "C:\\WINDOWS\\system32\\x.ocx");
    EXPECT_EQ(restart.pendingMoves[1].second, ""); // deleted at the restart
}

TEST(ScheduleReplaceAtRestart, OlderSystemsGetALineAtTheEndOfWinInit) {
    fakes::MemoryFileSystem files;
    files.AddFolder("C:\\WINDOWS");
    fakes::FakeRestartReplacement restart;
    restart.shortNames["C:\\App\\new.dat"] = "C:\\APP\\NEW.DAT";
    restart.shortNames["C:\\WINDOWS\\SYSTEM\\a.dll"] = "C:\\WINDOWS\\SYSTEM\\A.DLL";

    // The value 1 writes to WinInit.ini in the given Windows folder instead. When the file is
    // missing, it is created with a [Rename] header and a line of the form
    // shortTarget=shortSource, ended by CRLF.
    ScheduleReplaceAtRestart(restart, files, 1, "C:\\WINDOWS", "C:\\App\\new.dat",
                             "C:\\WINDOWS\\SYSTEM\\a.dll");
    EXPECT_EQ(files.ContentOf("C:\\WINDOWS\\WinInit.ini"),
              "[Rename]\r\nC:\\WINDOWS\\SYSTEM\\A.DLL=C:\\APP\\NEW.DAT\r\n");

    // Appended at the very end, after whatever section is last, and cut at a NUL.
    files.AddFile("C:\\WINDOWS\\WinInit.ini",
                  std::string("[Rename]\r\nX=Y\r\n[Other]\r\nk=v") + '\0' + "junk");
    // The existing text is cut at the NUL and the last line, which had no ending, gets a CRLF. The
    // new line is appended after the last section, not inside [Rename]. An empty target is written
    // as NUL=.
    ScheduleReplaceAtRestart(restart, files, 1, "C:\\WINDOWS", "C:\\App\\new.dat", "");
    EXPECT_EQ(files.ContentOf("C:\\WINDOWS\\WinInit.ini"),
              "[Rename]\r\nX=Y\r\n[Other]\r\nk=v\r\nNUL=C:\\APP\\NEW.DAT\r\n");
    EXPECT_TRUE(restart.pendingMoves.empty());
}

// A file in use, parked for the restart: its log lines as written, for a plain file and for
// system files registered after the restart by the uninstaller or by the registration program.
TEST(InUseLog, ParkedFilesAndTheirRegistration) {
    using Lines = std::vector<std::string>;
    // Every case expects these five lines first, followed by that case's registration lines.
    const Lines parked = {" - File is IN USE!", " - Will overwrite on Reboot",
                          " - Reboot mode will be set",
                          " - Writing temp file to program path as: qvlprocren1.dat",
                          " - Now processing to set file for reboot replace"};
    struct Case {
        const char* name;
        bool registerAfterRestart, is64;
        std::string uninstaller;
        Lines registration;
    } cases[] = {
        {"plain file", false, false, "Uninstall-Demo.exe", {}},
        {"system file, the uninstaller registers it",
         true,
         false,
         "Uninstall-Demo.exe",
         {" - Write QVLregisf.dat to program path", " - Write to QVLregisf.dat as 32-bit",
          " - Write RunOnce key to uninstaller prog which will just process the registering of "
          "sys files after restart"}},
        {"64-bit system file, no uninstaller",
         true,
         true,
         "",
         {" - Write QVLregisf.dat to program path", " - Write to QVLregisf.dat as 64-bit",
          " - Write RunOnce key to uninstaller prog (in prog folder) which will just process the "
          "registering of sys files after restart"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh fixture and restart fake, and opens its log before scheduling.
        testing::InstallFixture t;
        fakes::FakeRestartReplacement restart;
        ASSERT_TRUE(t.log.Open("Demo", {t.run.tempFolder, t.run.sourceFolder, t.install.programPath,
                                        t.run.windowsFolder}));
        t.memory.AddFile("D:\\SETUP\\a.dll", "new");
        t.settings.uninstallerName = c.uninstaller;
        // uninstallerPath is set only when an uninstaller name is given. Without it, the RunOnce
        // log line says the program folder is used.
        if (!c.uninstaller.empty())
            t.context.paths.uninstallerPath = t.install.programPath + "\\" + c.uninstaller;
        ScheduleInUseReplacement(t.context, restart,
                                 {1, "D:\\SETUP\\a.dll", "C:\\WINDOWS\\system32\\a.dll",
                                  c.registerAfterRestart, c.is64});
        Lines expected = parked;
        expected.insert(expected.end(), c.registration.begin(), c.registration.end());
        EXPECT_EQ(t.LogLines(), expected);
    }
}

TEST(FreeBackupName, AppendsNumbersOneAfterTheOther) {
    // Each taken name has the next digit appended to it: a.dll, then a.dll1, then a.dll12, and
    // finally the free a.dll123. A name that is not taken is returned unchanged.
    std::set<std::string> taken = {"a.dll", "a.dll1", "a.dll12"};
    auto exists = [&](const std::string& name) { return taken.count(name) != 0; };
    EXPECT_EQ(FreeBackupName("a.dll", exists), "a.dll123");
    EXPECT_EQ(FreeBackupName("b.dll", exists), "b.dll");
}

TEST(RegSvr32Functions, InProcessForThisBitnessAndTheRegistrationProgramOtherwise) {
    fakes::MemoryFileSystem files;
    files.AddFile("C:\\WINDOWS\\system32\\a.ocx");
    fakes::FakeComponentHost host;
    host.registering.insert("C:\\WINDOWS\\system32\\a.ocx");
    RegSvr32Functions functions(files, host);
    const std::string system = "C:\\WINDOWS\\system32";

    // With the same bitness, the component is registered in process through the host's
    // DllRegisterServer. A component missing from disk fails without any host call.
    EXPECT_TRUE(functions.Register(system, system + "\\a.ocx", false));
    EXPECT_FALSE(functions.Unregister(system, system + "\\missing.ocx", false));
    // No regsvr32.exe: the other bitness cannot register.
    EXPECT_FALSE(functions.Register(system, system + "\\a.ocx", true));
    files.AddFile(system + "\\regsvr32.exe");
    // The unregister command carries /u /s and quotes the path, which contains a blank. This call
    // succeeds although b c.ocx was never added to the disk.
    EXPECT_TRUE(functions.Unregister(system, system + "\\b c.ocx", true));
    EXPECT_EQ(host.calls, (std::vector<std::string>{
                              "DllRegisterServer " + system + "\\a.ocx",
                              system + "\\regsvr32.exe /u /s \"" + system + "\\b c.ocx\"",
                          }));

    host.hanging.insert(system + "\\a.ocx");
    // A component that hangs makes registration fail. The host is given kRegistrationTimeoutMs as
    // the wait.
    EXPECT_FALSE(functions.RegisterComponent(system + "\\a.ocx"));
    EXPECT_EQ(host.lastTimeoutMs, kRegistrationTimeoutMs);
}

} // namespace
} // namespace qvl
