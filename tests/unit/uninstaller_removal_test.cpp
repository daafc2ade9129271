// The uninstaller's removal over the in-memory file system and registry: an
// install laid out by hand, its QVLun.dat written by the installer's own
// writer, and the removal checked against the state before the install.

#include <gtest/gtest.h>

#include "fakes/memory_file_system.h"
#include "fakes/memory_registry.h"
#include "setup/steps/uninstall_file.h"
#include "uninstaller/patch_hook.h"
#include "uninstaller/patch_record.h"
#include "uninstaller/removal_plan.h"
#include "uninstaller/removal_progress.h"
#include "uninstaller/removal_runner.h"

#include <algorithm>

namespace qvl::uninstaller {
namespace {

// File attribute bit set alongside the directory bit to make a folder under the product look like
// a link or junction, which the removal must not pass through.
constexpr uint32_t kReparsePoint = 0x400;
// Add/Remove Programs entry under HKEY_LOCAL_MACHINE, written in upper case as the statements name
// it; the install puts DisplayName in it and the uninstall file deletes it.
const std::string kArpKey = "SOFTWARE\\MICROSOFT\\WINDOWS\\CURRENTVERSION\\UNINSTALL\\Tool 1.0";

// Records each system call the runner asks for as text, so tests can compare what was asked for
// and in what order; every call reports success except Run of a program that is not a full path.
class RecordingServices : public UninstallServices {
  public:
    // Returning std::nullopt for a relative program makes a test fail unless the runner resolved
    // the path itself first; a run without waiting is marked " (no wait)", and every run exits
    // with 0.
    std::optional<uint32_t> Run(const ProgramCommand& command, bool wait) override {
        if (!IsFullPath(command.program)) return std::nullopt;
        runs.push_back(CommandLineText(command) + (wait ? "" : " (no wait)"));
        return 0u;
    }
    // Records the document together with the folder it is opened in, split by a bar.
    bool OpenDocument(const std::string& document, const std::string& folder) override {
        runs.push_back("open:" + document + "|" + folder);
        return true;
    }
    // Deletions and replacements at restart share one list in call order, so a test can compare it
    // with the report's scheduledAtRestart.
    WinError DeleteAtRestart(const std::string& path) override {
        atRestart.push_back(path);
        return winerr::kSuccess;
    }
    WinError ReplaceAtRestart(const std::string& source, const std::string& target) override {
        atRestart.push_back(source + " -> " + target);
        return winerr::kSuccess;
    }
    // The " (64)" suffix shows which registrations were asked for as 64-bit.
    bool RegisterComponent(const std::string& path, bool is64Bit) override {
        registered.push_back(path + (is64Bit ? " (64)" : ""));
        return true;
    }
    void RefreshShell() override { ++refreshes; }

    std::vector<std::string> runs, atRestart, registered;
    int refreshes = 0;
};

// Registry string data with its terminating NUL, as the install writes it: Sz("classic") is eight
// bytes.
std::vector<uint8_t> Sz(const std::string& text) {
    std::vector<uint8_t> bytes(text.begin(), text.end());
    bytes.push_back(0);
    return bytes;
}

// Reads a string value back as text, or "<absent>" when the value is missing, so a deleted value
// can be compared like any other.
std::string SzValue(const fakes::MemoryRegistry& r, uint32_t root, const std::string& key,
                    const std::string& name) {
    const auto* bytes = r.ValueBytes(root, key, name, nullptr);
    if (!bytes) return "<absent>";
    std::string text(bytes->begin(), bytes->end());
    // Every trailing NUL is dropped, so Sz("classic") reads back as "classic".
    while (!text.empty() && text.back() == '\0')
        text.pop_back();
    return text;
}

class RemovalTest : public ::testing::Test {
  protected:
    // Builds the machine as it was before the install; the 32-bit system folder is SysWOW64 and
    // the 64-bit one System32, which decides where each system backup is put back.
    RemovalTest() {
        machine.systemFolder = "C:\\Windows\\SysWOW64";
        machine.systemFolder64 = "C:\\Windows\\System32";
        machine.virtualStoreFolder = "C:\\Users\\me\\AppData\\Local\\VirtualStore";
        // Before the install: a shared file the product replaces, an old system
        // file, a value the product overwrites and one it deletes.
        files.AddFile("C:\\Shared\\common.dll", "old common");
        // The product replaces both system files; the removal must bring these contents back and
        // register each again.
        files.AddFile("C:\\Windows\\System32\\sys64.dll", "old 64");
        files.AddFile("C:\\Windows\\SysWOW64\\sys32.ocx", "old 32");
        // The desktop folder exists before the install, so removing the shortcut must leave the
        // folder in place.
        files.AddFolder("C:\\Users\\Public\\Desktop");
        // The uninstall file's SETKEYVALUE lines write Mode and Gone back to these values.
        registry.PutValue(regroot::kCurrentUser, "Software\\Shared", "Mode", regtype::kSz,
                          Sz("classic"));
        registry.PutValue(regroot::kCurrentUser, "Software\\Shared", "Gone", regtype::kSz,
                          Sz("keep me"));
    }

    // What setup would have done, and the file it leaves.
    void Install() {
        // Lays the install out by hand rather than running setup, then writes QVLun.dat describing
        // it.
        files.AddFile("C:\\Tool\\tool.exe", "new");
        files.AddFile("C:\\Tool\\Uninstall-Tool.exe", "uninstaller");
        // The read-only and hidden files show that the removal deletes files whatever their
        // attributes, since the whole folder is expected to go.
        files.AddFile("C:\\Tool\\data\\a.txt", "a", fileattr::kReadOnly);
        files.AddFile("C:\\Tool\\data\\b.log", "b");
        files.AddFile("C:\\Tool\\data\\c.log", "c", fileattr::kHidden);
        files.AddFile("C:\\Shared\\common.dll", "new common");
        // The overwrite backup: the index line maps the saved name to the path it came from, and
        // the removal copies "old common" back there.
        files.AddFile("C:\\Tool\\OverwriteFileBackups\\1\\common.dll", "old common");
        files.AddFile("C:\\Tool\\OverwriteFileBackups\\1\\ovindex.dat",
                      "common.dll<to>C:\\Shared\\common.dll\r\n", fileattr::kReadOnly);
        files.AddFile("C:\\Windows\\System32\\sys64.dll", "new 64");
        files.AddFile("C:\\Windows\\SysWOW64\\sys32.ocx", "new 32");
        // The 64BITQVL prefix marks the backup of a System32 file; the unprefixed one goes back to
        // the 32-bit folder, as the expected registrations show.
        files.AddFile("C:\\Tool\\SystemFileBackups\\1\\64BITQVLsys64.dll", "old 64");
        files.AddFile("C:\\Tool\\SystemFileBackups\\1\\sys32.ocx", "old 32");
        files.AddFile("C:\\Users\\Public\\Desktop\\Tool.lnk", "link");
        // A copy under the user's virtual store; the removal is expected to delete it along with
        // C:\Tool\data\a.txt.
        files.AddFile(machine.virtualStoreFolder + "\\Tool\\data\\a.txt", "virtualised");

        registry.PutValue(regroot::kLocalMachine, kArpKey, "DisplayName", regtype::kSz,
                          Sz("Tool 1.0"));
        registry.AddKey(regroot::kCurrentUser, "Software\\Tool\\Settings");
        registry.PutValue(regroot::kCurrentUser, "Software\\Tool\\Settings", "Path", regtype::kSz,
                          Sz("C:\\Tool"));
        registry.PutValue(regroot::kCurrentUser, "Software\\Shared", "Mode", regtype::kSz,
                          Sz("tool"));
        registry.PutValue(regroot::kCurrentUser, "Software\\Shared", "Count", regtype::kDword,
                          {7, 0, 0, 0});
        registry.PutValue(regroot::kClassesRoot, ".tool", "", regtype::kSz, Sz("Tool.File"));

        input.name = "Tool";
        input.version = " 1.0";
        input.setupVersion = "1.0";
        input.installType = input.declaredType = "Application";
        input.uninstallerName = "Uninstall-Tool.exe";
        input.uninstallerPath = "C:\\Tool\\Uninstall-Tool.exe";
        input.programPathMade = true;
        // Both numbers match the "1" folders of the backups laid out above.
        input.overwriteFolderNumber = 1;
        input.systemBackupFolderNumber = 1;
        // QVLun.dat and the uninstaller are not listed, yet the first test expects C:\Tool to be
        // gone completely.
        input.installedFiles = {"C:\\Tool\\tool.exe", "C:\\Tool\\data\\a.txt",
                                "C:\\Shared\\common.dll"};
        // The pattern takes b.log and the hidden c.log, which installedFiles does not name.
        input.uninstallFileList = {"C:\\Tool\\data\\*.log", "C:\\Users\\Public\\Desktop\\Tool.lnk"};
        // Listed parent first; the report names kept folders child first.
        input.createdFolders = {"C:\\Tool", "C:\\Tool\\data"};
        // The first test expects Software\Tool\Removed to exist afterwards although a DELETEKEY of
        // its parent follows its CREATEKEY, and Settings to be gone; the DELETEVALUE of Path in
        // the already deleted Settings key must not count as a problem.
        input.uninstallRegistry = {
            "SETKEYVALUE:HKEY_CURRENT_USER\\Software\\Shared<VALUE>Gone<TO>keep me",
            "CREATEKEY:HKEY_CURRENT_USER\\Software\\Tool\\Removed",
            "DELETEKEY:HKEY_CURRENT_USER\\Software\\Tool",
            "DELETEKEY:HKEY_CURRENT_USER\\Software\\Tool\\Settings",
            "DELETEKEY:HKEY_CLASSES_ROOT\\.tool",
            "SETKEYVALUE:HKEY_CURRENT_USER\\Software\\Shared<VALUE>Mode<TO>classic",
            "DELETEVALUE:HKEY_CURRENT_USER\\Software\\Shared<VALUE>Count",
            "DELETEVALUE:HKEY_CURRENT_USER\\Software\\Tool\\Settings<VALUE>Path",
            "DELETEKEY:HKEY_LOCAL_MACHINE\\" + kArpKey};
        // "<NOWAIT>" makes the run not wait; tell.exe does not exist, but the recording Run only
        // checks for a full path.
        input.uninstallPrograms = {"C:\\Tool\\tool.exe /cleanup", "C:\\Tool\\tell.exe<NOWAIT>"};
        WriteFile("C:\\Tool\\QVLun.dat");
    }

    // ASSERT_EQ inside a void helper ends only this helper on failure; the calling test goes on.
    void WriteFile(const std::string& path) {
        ASSERT_EQ(WriteUninstallFile(files, path, input), winerr::kSuccess);
    }

    // The patch: its own files and entry, hooked into the program's file.
    UninstallFileInput HookPatch(const std::vector<std::string>& patchFiles) {
        UninstallFileInput patch;
        patch.name = "Tool Update";
        patch.installType = patch.declaredType = "Patch";
        patch.uninstallerName = "Uninstall-Tool.exe";
        patch.patchedUninstallFile = "C:\\Tool\\QVLun.dat";
        patch.installedFiles = patchFiles;
        patch.uninstallRegistry = {"DELETEKEY:HKEY_LOCAL_MACHINE\\" + kArpKey + " - Update"};
        for (const std::string& file : patchFiles)
            files.AddFile(file, "patch");
        registry.AddKey(regroot::kLocalMachine, kArpKey + " - Update");
        EXPECT_EQ(WriteUninstallFile(files, "C:\\Tool\\QVLun1.dat", patch), winerr::kSuccess);
        // Inserted at the front so the hook comes before the program's own lines.
        input.uninstallPrograms.insert(input.uninstallPrograms.begin(),
                                       "C:\\Tool\\Uninstall-Tool.exe C:\\Tool\\QVLun1.dat /AUTO");
        // The program's file is written again with the hook; its attributes are set to normal
        // first.
        files.SetAttributes("C:\\Tool\\QVLun.dat", fileattr::kNormal);
        WriteFile("C:\\Tool\\QVLun.dat");
        return patch;
    }

    // Parses the given file as the uninstaller would, plans the removal under the given switches
    // and runs it against the fixture's fakes; the observer, when given, sees the progress.
    RemovalReport Remove(const std::string& path = "C:\\Tool\\QVLun.dat",
                         UninstallCommand command = {}, RemovalObserver* observer = nullptr) {
        const UninstallDefinition d = ReadUninstallFile(files.ContentOf(path));
        RemovalRunner runner(files, registry, services, machine, observer);
        return runner.Run(PlanRemoval(d, path, command));
    }

    // Kept between Install and later rewrites, so a test can change one field of input and write
    // QVLun.dat again.
    fakes::MemoryFileSystem files;
    fakes::MemoryRegistry registry;
    RecordingServices services;
    UninstallMachine machine;
    UninstallFileInput input;
};

TEST_F(RemovalTest, LeavesTheMachineAsItWasBeforeTheInstall) {
    Install();
    const RemovalReport report = Remove();
    // The message after << is built only on failure, so front() is called only when problems is
    // not empty.
    EXPECT_TRUE(report.problems.empty()) << report.problems.front();
    EXPECT_TRUE(report.keptFolders.empty());
    EXPECT_FALSE(report.RestartNeeded());

    EXPECT_FALSE(files.IsFolder("C:\\Tool"));
    EXPECT_FALSE(files.IsFile("C:\\Users\\Public\\Desktop\\Tool.lnk"));
    EXPECT_TRUE(files.IsFolder("C:\\Users\\Public\\Desktop"));
    EXPECT_EQ(files.ContentOf("C:\\Shared\\common.dll"), "old common");
    EXPECT_EQ(files.ContentOf("C:\\Windows\\System32\\sys64.dll"), "old 64");
    EXPECT_EQ(files.ContentOf("C:\\Windows\\SysWOW64\\sys32.ocx"), "old 32");
    EXPECT_FALSE(files.IsFile(machine.virtualStoreFolder + "\\Tool\\data\\a.txt"));
    // System32 before SysWOW64, with the 64-bit registration marked.
    EXPECT_EQ(services.registered,
              (std::vector<std::string>{"C:\\Windows\\System32\\sys64.dll (64)",
                                        "C:\\Windows\\SysWOW64\\sys32.ocx"}));
    // The program part of each line comes out quoted by CommandLineText.
    EXPECT_EQ(services.runs, (std::vector<std::string>{"\"C:\\Tool\\tool.exe\" /cleanup",
                                                       "\"C:\\Tool\\tell.exe\" (no wait)"}));
    EXPECT_EQ(services.refreshes, 1); // a statement on HKEY_CLASSES_ROOT

    EXPECT_FALSE(registry.HasKey(regroot::kLocalMachine, kArpKey));
    EXPECT_FALSE(registry.HasKey(regroot::kCurrentUser, "Software\\Tool\\Settings"));
    EXPECT_FALSE(registry.HasKey(regroot::kClassesRoot, ".tool"));
    EXPECT_TRUE(registry.HasKey(regroot::kCurrentUser, "Software\\Tool\\Removed"));
    EXPECT_EQ(SzValue(registry, regroot::kCurrentUser, "Software\\Shared", "Mode"), "classic");
    EXPECT_EQ(SzValue(registry, regroot::kCurrentUser, "Software\\Shared", "Gone"), "keep me");
    EXPECT_EQ(SzValue(registry, regroot::kCurrentUser, "Software\\Shared", "Count"), "<absent>");
    // Every registry handle the runner opened was closed.
    EXPECT_EQ(registry.OpenHandles(), 0u);
}

TEST_F(RemovalTest, KeepsWhatTheFileDoesNotNameAndSaysSo) {
    Install();
    // A file the user added and one the *.log pattern does not match: both stay, so both folders
    // are kept and reported.
    files.AddFile("C:\\Tool\\data\\notes.doc", "the user's");
    files.AddFile("C:\\Tool\\data\\b.txt", "not matched by *.log");
    const RemovalReport report = Remove();
    EXPECT_EQ(files.ContentOf("C:\\Tool\\data\\notes.doc"), "the user's");
    EXPECT_TRUE(files.IsFile("C:\\Tool\\data\\b.txt"));
    EXPECT_FALSE(files.IsFile("C:\\Tool\\tool.exe"));
    // Child first: data cannot go while it holds files, and C:\Tool cannot go while data is there.
    EXPECT_EQ(report.keptFolders, (std::vector<std::string>{"C:\\Tool\\data", "C:\\Tool"}));
    // The uninstall file itself goes even when its folder stays.
    EXPECT_FALSE(files.IsFile("C:\\Tool\\QVLun.dat"));
}

TEST_F(RemovalTest, NeverPassesThroughALinkInsideTheProductFolder) {
    Install();
    // The data folder was swapped for a junction to somewhere else.
    files.AddFile("C:\\Elsewhere\\precious.txt", "precious");
    // Marks data as a junction after the install; precious.txt is then added to the list and the
    // file written again, so the removal is asked to delete through the link.
    files.SetAttributes("C:\\Tool\\data", fileattr::kDirectory | kReparsePoint);
    input.installedFiles.push_back("C:\\Tool\\data\\precious.txt");
    files.AddFile("C:\\Tool\\data\\precious.txt", "stands for the file behind the junction");
    files.SetAttributes("C:\\Tool\\QVLun.dat", fileattr::kNormal);
    WriteFile("C:\\Tool\\QVLun.dat");
    const RemovalReport report = Remove();
    EXPECT_TRUE(files.IsFile("C:\\Tool\\data\\precious.txt"));
    EXPECT_TRUE(files.IsFile("C:\\Tool\\data\\b.log"));
    // One problem per statement that would pass through the junction.
    EXPECT_EQ(std::count_if(report.problems.begin(), report.problems.end(),
                            [](const std::string& p) {
                                return p.find("link or junction") != std::string::npos;
                            }),
              3); // a.txt, *.log and precious.txt; the junction itself may go, its target stays
}

TEST_F(RemovalTest, FilesInUseGoAtTheRestartWithTheirFolders) {
    Install();
    // A locked file cannot be deleted now, so it and the folder holding it are scheduled for the
    // restart; data, which holds nothing locked, goes now.
    files.Lock("C:\\Tool\\tool.exe");
    const RemovalReport report = Remove();
    // The file comes before its folder, so the folder is empty when its turn comes.
    EXPECT_EQ(report.scheduledAtRestart,
              (std::vector<std::string>{"C:\\Tool\\tool.exe", "C:\\Tool"}));
    EXPECT_EQ(services.atRestart, report.scheduledAtRestart);
    // A folder scheduled at the restart is not reported as kept.
    EXPECT_TRUE(report.keptFolders.empty());
    EXPECT_FALSE(files.IsFolder("C:\\Tool\\data"));
}

TEST_F(RemovalTest, BadLinesAreSkippedAndEverythingElseIsDone) {
    Install();
    files.SetAttributes("C:\\Tool\\QVLun.dat", fileattr::kNormal);
    std::string text = files.ContentOf("C:\\Tool\\QVLun.dat");
    // Adds a line right after the first occurrence of a header, with the file's CRLF line end.
    const auto insert = [&](const std::string& after, const std::string& line) {
        text.insert(text.find(after) + after.size(), line + "\r\n");
    };
    // A SETKEYVALUE without <TO>, an unknown statement and a relative path climbing out of the
    // folder; each is expected to yield one problem while every valid line still runs.
    insert("<REGISTRY>\r\n", "SETKEYVALUE:HKEY_CURRENT_USER\\Software\\Shared<VALUE>Mode");
    insert("<REGISTRY>\r\n", "WIPEKEY:HKEY_LOCAL_MACHINE\\SOFTWARE");
    insert("<UNINSTALLFILES>\r\n", "..\\..\\Windows\\win.ini");
    files.WriteText("C:\\Tool\\QVLun.dat", text);
    const RemovalReport report = Remove();
    EXPECT_EQ(report.problems.size(), 3u);
    EXPECT_FALSE(registry.HasKey(regroot::kLocalMachine, kArpKey));
    // The valid Mode line later in the block still restores "classic".
    EXPECT_EQ(SzValue(registry, regroot::kCurrentUser, "Software\\Shared", "Mode"), "classic");
    EXPECT_FALSE(files.IsFolder("C:\\Tool"));
}

// Each line starts one program by its full path, the rest of the line its arguments, or
// opens a document through the shell; the system never guesses where a path ends.
TEST_F(RemovalTest, ProgramLinesStartTheProgramTheyNameAndDocumentsOpen) {
    Install();
    // The unquoted line with spaces gives C:\Program Files\Tool\clean.exe as the program and the
    // rest, x.bat included, as arguments; the relative program is taken under C:\Tool; the quoted
    // line is kept as written; the document is opened with its own folder even with <NOWAIT>.
    input.uninstallPrograms = {"C:\\Program Files\\Tool\\clean.exe /all C:\\Data\\x.bat",
                               "tools\\reset.exe", "\"C:\\Tool\\quoted name.exe\" \"a b\"",
                               "C:\\Tool\\goodbye.txt<NOWAIT>"};
    WriteFile("C:\\Tool\\QVLun.dat");
    Remove();
    EXPECT_EQ(services.runs,
              (std::vector<std::string>{
                  "\"C:\\Program Files\\Tool\\clean.exe\" /all C:\\Data\\x.bat",
                  "\"C:\\Tool\\tools\\reset.exe\"", "\"C:\\Tool\\quoted name.exe\" \"a b\"",
                  "open:C:\\Tool\\goodbye.txt|C:\\Tool"}));
}

TEST_F(RemovalTest, AnUpgradeTakingOverTheRegistryOnlyRemovesTheEntry) {
    Install();
    UninstallCommand command;
    // noRegistry skips the uninstall file's registry statements, but the Add/Remove Programs entry
    // still goes and the files are still removed.
    command.automatic = command.noSummary = command.noRegistry = true;
    Remove("C:\\Tool\\QVLun.dat", command);
    EXPECT_FALSE(registry.HasKey(regroot::kLocalMachine, kArpKey));
    EXPECT_TRUE(registry.HasKey(regroot::kCurrentUser, "Software\\Tool\\Settings"));
    EXPECT_EQ(SzValue(registry, regroot::kCurrentUser, "Software\\Shared", "Mode"), "tool");
    EXPECT_FALSE(files.IsFolder("C:\\Tool"));
}

// For each mode, checks which registry view each key deletion used.
TEST_F(RemovalTest, SixtyFourBitModeChoosesTheViewPerStatement) {
    struct Case {
        bool processRegistryAs64Bit;
        // 0 for a plain deletion, a view flag when deleted in a view.
        uint32_t settingsDeleteFlag; // how Software\Tool\Settings is deleted
        uint32_t entryDeleteFlag;    // how the Add/Remove Programs entry is deleted
    } cases[] = {{true, regaccess::kWow64_64Key, regaccess::kWow64_64Key},
                 {false, 0, regaccess::kWow64_64Key}};
    for (const Case& c : cases) {
        // The fixture is built once per test, so each case resets the fakes and input by hand
        // before installing again.
        SetUp();
        files = fakes::MemoryFileSystem();
        registry = fakes::MemoryRegistry();
        input = UninstallFileInput();
        Install();
        // Set after Install, then the file is written again so the 64-bit fields reach it.
        input.installAs64Bit = input.is64BitWindows = true;
        input.processRegistryAs64Bit = c.processRegistryAs64Bit;
        files.SetAttributes("C:\\Tool\\QVLun.dat", fileattr::kNormal);
        WriteFile("C:\\Tool\\QVLun.dat");
        Remove();
        // Finds the first recorded deletion of a key whose path ends with name: DeleteSubkeyInView
        // gives its access flag, any other DeleteSubkey gives 0, and 0xFFFFFFFF means no deletion
        // was seen.
        const auto flagOf = [&](const std::string& name) {
            for (const auto& call : registry.Calls())
                if (call.path.ends_with(name) && call.op.starts_with("DeleteSubkey")) {
                    return call.op == "DeleteSubkeyInView" ? call.access : 0u;
                }
            return 0xFFFFFFFFu;
        };
        // Settings is deleted in the 64-bit view only when processRegistryAs64Bit is set; the
        // entry is deleted in the 64-bit view either way.
        EXPECT_EQ(flagOf("Settings"), c.settingsDeleteFlag);
        EXPECT_EQ(flagOf("Tool 1.0"), c.entryDeleteFlag);
    }
}

TEST_F(RemovalTest, RemovingTheProgramRemovesItsPatchFirstAndAPatchAloneUnhooksItself) {
    Install();
    const UninstallFileInput patch = HookPatch({"C:\\Tool\\patch.dll"});
    // The program's file with the hook, kept to put it back later.
    const std::string programFile = files.ContentOf("C:\\Tool\\QVLun.dat");
    // The patch's line in the folder's patch record, hidden and read-only as setup leaves it.
    const std::string record = "C:\\Tool\\qvlpatch.dat";
    const auto recordPatch = [&] {
        // The patch's name followed by the same marker as in the WithoutPatchRecord cases, with no
        // version after it.
        files.WriteText(record, "Tool Update/*\\\r\n");
        files.SetAttributes(record, fileattr::kHidden | fileattr::kReadOnly);
    };
    recordPatch();

    // The patch alone: its files go, the program's file loses the hook only.
    Remove("C:\\Tool\\QVLun1.dat");
    EXPECT_FALSE(files.IsFile("C:\\Tool\\patch.dll"));
    EXPECT_FALSE(files.IsFile("C:\\Tool\\QVLun1.dat"));
    EXPECT_FALSE(registry.HasKey(regroot::kLocalMachine, kArpKey + " - Update"));
    // The expected program file is the saved text without exactly the hook line; nothing else in
    // it changes.
    std::string unhooked = programFile;
    const std::string hook = "C:\\Tool\\Uninstall-Tool.exe C:\\Tool\\QVLun1.dat /AUTO\r\n";
    unhooked.erase(unhooked.find(hook), hook.size());
    EXPECT_EQ(files.ContentOf("C:\\Tool\\QVLun.dat"), unhooked);
    // Hidden and read-only, the attributes the program's file had, are kept after the hook is
    // taken out.
    EXPECT_EQ(files.GetAttributes("C:\\Tool\\QVLun.dat").attributes,
              fileattr::kHidden | fileattr::kReadOnly);
    EXPECT_TRUE(files.IsFile("C:\\Tool\\tool.exe"));
    EXPECT_FALSE(files.IsFile(record)); // its only line went

    // Patch again, then remove the program: the patch goes too, in this process.
    files.AddFile("C:\\Tool\\patch.dll", "patch");
    recordPatch();
    registry.AddKey(regroot::kLocalMachine, kArpKey + " - Update");
    ASSERT_EQ(WriteUninstallFile(files, "C:\\Tool\\QVLun1.dat", patch), winerr::kSuccess);
    files.SetAttributes("C:\\Tool\\QVLun.dat", fileattr::kNormal);
    files.WriteText("C:\\Tool\\QVLun.dat", programFile);
    services.runs.clear();
    const RemovalReport report = Remove();
    EXPECT_TRUE(report.problems.empty()) << report.problems.front();
    EXPECT_FALSE(files.IsFolder("C:\\Tool"));
    EXPECT_FALSE(registry.HasKey(regroot::kLocalMachine, kArpKey + " - Update"));
    // The hook line starts no process, so the patch is removed within this same removal.
    EXPECT_EQ(services.runs.size(), 2u); // only the program's own two lines
}

// What the bar showed after each step, and whether the product's folder was still there.
class BarWatcher : public RemovalObserver {
  public:
    explicit BarWatcher(fakes::MemoryFileSystem& files) : files_(files) {}
    void Progress(int percent) override { shown.push_back({percent, files_.IsFolder("C:\\Tool")}); }

    struct Shown {
        int percent;
        bool productLeft;
    };
    std::vector<Shown> shown;

  private:
    fakes::MemoryFileSystem& files_;
};

// Checks that the bar never goes back, reaches full only after the product folder is gone, ends
// full, and shows at least ten values strictly between 0 and full.
void ExpectTheBarFollows(const BarWatcher& bar) {
    ASSERT_FALSE(bar.shown.empty());
    int between = 0;
    for (std::size_t i = 0; i < bar.shown.size(); ++i) {
        const BarWatcher::Shown& now = bar.shown[i];
        if (i > 0) {
            EXPECT_GE(now.percent, bar.shown[i - 1].percent) << "step " << i;
        }
        if (now.percent == RemovalProgress::kFull) {
            EXPECT_FALSE(now.productLeft) << "full at step " << i << " of " << bar.shown.size();
        }
        // Counts every call with a value in between, repeats included.
        if (now.percent > 0 && now.percent < RemovalProgress::kFull) ++between;
    }
    EXPECT_EQ(bar.shown.back().percent, RemovalProgress::kFull);
    EXPECT_GE(between, 10) << "the bar hardly moved";
}

TEST_F(RemovalTest, TheBarMovesWithTheRemovalAndIsFullOnlyWhenItIsDone) {
    Install();
    BarWatcher bar(files);
    Remove("C:\\Tool\\QVLun.dat", {}, &bar);
    ExpectTheBarFollows(bar);
}

TEST_F(RemovalTest, AnUpdateRemovedOnTheWayDoesNotFillTheBarEarly) {
    Install();
    std::vector<std::string> patchFiles;
    // Forty patch files add steps on the way; the bar must still not reach full before C:\Tool is
    // gone.
    for (int i = 0; i < 40; ++i)
        patchFiles.push_back("C:\\Tool\\fix" + std::to_string(i) + ".dll");
    HookPatch(patchFiles);
    BarWatcher bar(files);
    Remove("C:\\Tool\\QVLun.dat", {}, &bar);
    EXPECT_FALSE(files.IsFile("C:\\Tool\\fix39.dll"));
    ExpectTheBarFollows(bar);
}

// The percentage is done steps over all expected ones, rounded down, but never below what was
// already shown: 2 expected and 1 done show 50; 6 more make 1 of 8, or 12, so 50 holds until 5 of
// 8 gives 62.
TEST(RemovalProgress, CountsTheStepsKnownAndNeverGoesBack) {
    struct Case {
        const char* what;
        std::vector<int> steps; // > 0: that many steps more expected; 0: one step done
        std::vector<int> shown; // the percentage after each
    } cases[] = {
        {"four steps", {4, 0, 0, 0, 0}, {0, 25, 50, 75, 100}},
        {"rounded down until the last", {3, 0, 0, 0}, {0, 33, 66, 100}},
        {"more steps found half-way hold the bar",
         {2, 0, 6, 0, 0, 0, 0, 0, 0, 0},
         {0, 50, 50, 50, 50, 50, 62, 75, 87, 100}},
        {"steps beyond the known ones", {1, 0, 0}, {0, 100, 100}},
        {"nothing expected", {0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        RemovalProgress progress;
        std::vector<int> shown;
        // A positive step adds that many to the expected total; 0 marks one step done. The
        // percentage is read after each.
        for (int step : c.steps) {
            if (step > 0)
                progress.Expect(std::size_t(step));
            else
                progress.Step();
            shown.push_back(progress.Percent());
        }
        EXPECT_EQ(shown, c.shown) << c.what;
        // Finish makes the bar full whatever was counted, even when nothing was expected.
        progress.Finish();
        EXPECT_EQ(progress.Percent(), RemovalProgress::kFull) << c.what;
    }
}

TEST(WithoutPatchRecord, TakesOutThatPatchsLineOnly) {
    struct Case {
        std::string before, after;
    } cases[] = {
        {"Fix/*\\ 1.1\r\nOther/*\\\r\n", "Other/*\\\r\n"},
        {"Other/*\\\r\nFix/*\\ 1.1\r\n", "Other/*\\\r\n"},
        {"Fix/*\\ 1.1", ""},                                   // no line end
        {"Fix/*\\ 1.10\r\n", "Fix/*\\ 1.10\r\n"},              // another version
        {"Fix/*\\ 1.1\r\nFix/*\\ 1.1\r\n", "Fix/*\\ 1.1\r\n"}, // one line per removal
    };
    for (const Case& c : cases)
        EXPECT_EQ(WithoutPatchRecord(c.before, "Fix/*\\ 1.1"), c.after) << c.before;
}

// The hook is found only inside RUNPROGRAMS, whatever its quoting or the case of /AUTO; a block
// left empty goes with its blank line, and another patch's hook stays.
TEST(WithoutPatchHook, TakesOutOnlyThatPatchsLineAndAnEmptyBlock) {
    const std::string other = "C:\\T\\Uninstall.exe C:\\T\\QVLun2.dat /AUTO\r\n";
    const std::string mine = "C:\\T\\Uninstall.exe \"C:\\T\\QVLun1.dat\" /auto\r\n";
    const std::string head = "<REGISTRY>\r\n</REGISTRY>\r\n\r\n";
    const std::string tail = "*****END OF UNINSTALL DEFINITION FILE FOR T*****\r\n";
    struct Case {
        std::string before, after;
    } cases[] = {
        {head + "<RUNPROGRAMS>\r\n" + mine + other + "</RUNPROGRAMS>\r\n\r\n" + tail,
         head + "<RUNPROGRAMS>\r\n" + other + "</RUNPROGRAMS>\r\n\r\n" + tail},
        {head + "<RUNPROGRAMS>\r\n" + mine + "</RUNPROGRAMS>\r\n\r\n" + tail, head + tail},
        {head + mine + tail, head + mine + tail}, // outside the block: not a hook
        {head + "<RUNPROGRAMS>\r\n" + other + "</RUNPROGRAMS>\r\n\r\n" + tail,
         head + "<RUNPROGRAMS>\r\n" + other + "</RUNPROGRAMS>\r\n\r\n" + tail},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WithoutPatchHook(c.before, "C:\\T\\QVLun1.dat"), c.after) << c.before;
}

} // namespace
} // namespace qvl::uninstaller
