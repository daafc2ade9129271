// A representative installed product removed once per OS call the removal
// makes, with that one call failing. Every run must leave alone what the
// product did not install, must not call itself done while something it was
// to remove is still there, and a second run without the fault must finish
// the job: the machine then is as it was before the install.

#include <gtest/gtest.h>

#include "fakes/fake_uninstall_services.h"
#include "fakes/fault_injecting_registry.h"
#include "fakes/memory_registry.h"
#include "fakes/memory_tree.h"
#include "fakes/nth_call_fault.h"
#include "setup/steps/uninstall_file.h"
#include "uninstaller/removal_plan.h"
#include "uninstaller/removal_runner.h"

#include <cstdio>
#include <map>
#include <memory>
#include <set>

namespace qvl::uninstaller {
namespace {

using fakes::NthCallFault;
using State = std::map<std::string, std::string>;

// The install folder, the uninstall file written inside it, and the Add/Remove Programs key, which
// the install puts under the local machine.
const std::string kApp = "C:\\Apps\\Tool";
const std::string kUninstallFile = kApp + "\\QVLun.dat";
const std::string kArpKey = "SOFTWARE\\MICROSOFT\\WINDOWS\\CURRENTVERSION\\UNINSTALL\\Tool 1.0";
const std::string kCurrentUser = "HKEY_CURRENT_USER\\";

// String registry data is the text bytes plus one terminating zero byte, so "Tool 1.0" becomes 9
// bytes.
std::vector<uint8_t> Sz(const std::string& text) {
    std::vector<uint8_t> bytes(text.begin(), text.end());
    bytes.push_back(0);
    return bytes;
}

// Unreadable means the uninstall file could not be read or produced no product name, so nothing
// was removed.
enum class Ending { Removed, RemovedAtRestart, Failed, Unreadable };

// These labels key the sweep's tally and failure messages. The Failed and Unreadable labels
// describe runs that the sweep follows with a second run.
const char* NameOf(Ending ending) {
    switch (ending) {
    case Ending::Removed:
        return "removed";
    case Ending::RemovedAtRestart:
        return "removed, rest at restart";
    case Ending::Failed:
        return "failed, second run completed";
    case Ending::Unreadable:
        return "file unreadable, second run completed";
    }
    return "?";
}

// One machine with the product installed; a fresh one per run.
struct InstalledMachine {
    // The install writes straight into memory and registry. The uninstaller works only through the
    // fault-injecting wrappers, so the install itself is never hit by a fault.
    fakes::MemoryFileSystem memory;
    fakes::FaultInjectingFileSystem files{memory};
    fakes::MemoryRegistry registry;
    fakes::FaultInjectingRegistry faultyRegistry{registry};
    fakes::FakeUninstallServices services{memory};
    UninstallMachine machine{"C:\\Windows\\SysWOW64", "C:\\Windows\\System32", {}};
    // Snapshots taken by the constructor, as path-to-content maps, for comparison after each
    // removal.
    State filesBefore, registryBefore; // before the install
    State filesInstalled, registryInstalled;

    // Builds the state before the install and snapshots it, then installs and snapshots again.
    // Each InstalledMachine is used for a single sweep step.
    InstalledMachine() {
        // The machine before: a shared file the product replaces and one it
        // leaves, a system file it updates, the user's own link, values the
        // product changes or deletes and one it leaves, a key it deletes.
        memory.AddFile("C:\\Shared\\common.dll", "old common");
        memory.AddFile("C:\\Shared\\mine.txt", "the user's");
        memory.AddFile("C:\\Windows\\System32\\sys64.dll", "old 64");
        memory.AddFolder("C:\\Windows\\SysWOW64");
        memory.AddFile("C:\\Users\\Public\\Desktop\\Other.lnk", "the user's link");
        memory.AddFolder("C:\\ProgramData\\Programs");
        registry.AddKey(regroot::kLocalMachine, "SOFTWARE\\MICROSOFT\\WINDOWS\\CURRENTVERSION\\"
                                                "UNINSTALL");
        registry.PutValue(regroot::kCurrentUser, "Software\\Shared", "Mode", regtype::kSz,
                          Sz("classic"));
        registry.PutValue(regroot::kCurrentUser, "Software\\Shared", "Gone", regtype::kSz,
                          Sz("keep me"));
        registry.PutValue(regroot::kCurrentUser, "Software\\Shared", "Pick", regtype::kSz,
                          Sz("the user's"));
        registry.AddKey(regroot::kCurrentUser, "Software\\Old\\Stale");
        filesBefore = Files();
        registryBefore = registry.Entries();
        Install();
        filesInstalled = Files();
        registryInstalled = registry.Entries();
    }

    // What setup would have left, with the file it writes.
    void Install() {
        memory.AddFile(kApp + "\\tool.exe", "tool");
        memory.AddFile(kApp + "\\Uninstall-Tool.exe", "uninstaller");
        memory.AddFile(kApp + "\\data\\a.txt", "a", fileattr::kReadOnly);
        memory.AddFile(kApp + "\\data\\b.log", "b");
        memory.AddFile(kApp + "\\data\\c.log", "c", fileattr::kHidden);
        // common.dll is replaced, and its old copy is kept under OverwriteFileBackups\\1. The
        // read-only ovindex.dat maps the backup's name to the original path, from which removal
        // must restore it.
        memory.AddFile("C:\\Shared\\common.dll", "new common");
        memory.AddFile(kApp + "\\OverwriteFileBackups\\1\\common.dll", "old common");
        memory.AddFile(kApp + "\\OverwriteFileBackups\\1\\ovindex.dat",
                       "common.dll<TO>C:\\Shared\\common.dll\r\n", fileattr::kReadOnly);
        memory.AddFile("C:\\Windows\\System32\\sys64.dll", "new 64");
        // sys64.dll is updated with a backup in SystemFileBackups\\1. Leftovers also requires the
        // restored file to be registered again.
        memory.AddFile(kApp + "\\SystemFileBackups\\1\\64BITQVLsys64.dll", "old 64");
        memory.AddFile("C:\\Users\\Public\\Desktop\\Tool.lnk", "link");
        memory.AddFile("C:\\ProgramData\\Programs\\Tool\\Tool.lnk", "link");

        registry.PutValue(regroot::kLocalMachine, kArpKey, "DisplayName", regtype::kSz,
                          Sz("Tool 1.0"));
        registry.PutValue(regroot::kCurrentUser, "Software\\Tool\\Settings", "Path", regtype::kSz,
                          Sz(kApp));
        registry.PutValue(regroot::kCurrentUser, "Software\\Shared", "Mode", regtype::kSz,
                          Sz("tool"));
        registry.PutValue(regroot::kCurrentUser, "Software\\Shared", "Count", regtype::kDword,
                          {7, 0, 0, 0});
        registry.AddKey(regroot::kClassesRoot, ".tool");
        registry.PutValue(regroot::kClassesRoot, ".tool", "", regtype::kSz, Sz("Tool.File"));
        // Removing a value and a key that existed before, so the inverse statements below must
        // bring them back.
        Delete(regroot::kCurrentUser, "Software\\Shared", "Gone");
        DeleteKey(regroot::kCurrentUser, "Software\\Old", "Stale");

        UninstallFileInput input;
        input.name = "Tool";
        input.version = " 1.0";
        input.setupVersion = "1.0";
        input.installType = input.declaredType = "Application";
        input.uninstallerName = "Uninstall-Tool.exe";
        input.uninstallerPath = kApp + "\\Uninstall-Tool.exe";
        input.programPathMade = true;
        input.overwriteFolderNumber = 1;
        input.systemBackupFolderNumber = 1;
        input.installedFiles = {kApp + "\\tool.exe", kApp + "\\data\\a.txt",
                                "C:\\Shared\\common.dll"};
        // The wildcard covers both b.log and the hidden c.log; data\\a.txt is read-only and listed
        // among the installed files.
        input.uninstallFileList = {kApp + "\\data\\*.log", "C:\\Users\\Public\\Desktop\\Tool.lnk",
                                   "C:\\ProgramData\\Programs\\Tool\\Tool.lnk"};
        input.createdFolders = {kApp, kApp + "\\data", "C:\\ProgramData\\Programs\\Tool"};
        input.madeProgramFolders = {"C:\\Apps"};
        // As the install records them: each change's inverse, then the entry.
        input.uninstallRegistry = {
            "SETKEYVALUE:" + kCurrentUser + "Software\\Shared<VALUE>Gone<TO>keep me",
            "CREATEKEY:" + kCurrentUser + "Software\\Old\\Stale",
            "DELETEKEY:" + kCurrentUser + "Software\\Tool",
            "DELETEKEY:" + kCurrentUser + "Software\\Tool\\Settings",
            "SETKEYVALUE:" + kCurrentUser + "Software\\Shared<VALUE>Mode<TO>classic",
            "DELETEVALUE:" + kCurrentUser + "Software\\Shared<VALUE>Count",
            "DELETEVALUE:" + kCurrentUser + "Software\\Tool\\Settings<VALUE>Path",
            "DELETEKEY:HKEY_CLASSES_ROOT\\.tool",
            "DELETEKEY:HKEY_LOCAL_MACHINE\\" + kArpKey};
        // The removal must run this program with its path quoted, as CleanRunRemovesEverything
        // checks.
        input.uninstallPrograms = {kApp + "\\tool.exe /cleanup"};
        // Written directly into memory, so this write is not counted as a call the sweep can fail.
        EXPECT_EQ(WriteUninstallFile(memory, kUninstallFile, input), winerr::kSuccess);
    }

    void Delete(uint32_t root, const std::string& key, const std::string& name) {
        // Opened with read and set-value rights; no result is checked, since this runs against the
        // plain in-memory registry.
        const RegOpenResult opened =
            registry.OpenKey(root, key, regaccess::kRead | regaccess::kSetValue);
        registry.DeleteValue(opened.key, name);
        registry.CloseKey(opened.key);
    }
    void DeleteKey(uint32_t root, const std::string& parent, const std::string& name) {
        const RegOpenResult opened =
            registry.OpenKey(root, parent, regaccess::kRead | regaccess::kSetValue);
        registry.DeleteSubkey(opened.key, name);
        registry.CloseKey(opened.key);
    }

    // The whole C: tree as path to content; registry.Entries gives the same for the registry.
    State Files() { return fakes::TreeOf(memory, {"C:"}); }

    // One NthCallFault is shared by files, registry and services, so a single call count runs
    // across all three. The hook holds the fault by reference, so the fault must outlive every
    // call made through the wrappers.
    void FailCall(NthCallFault& fault) {
        auto hook = [&fault](const NthCallFault::Call& call) { return fault(call); };
        files.SetFault(hook);
        faultyRegistry.SetFault(hook);
        services.SetFault(hook);
    }
    // Clears all three hooks so the checks and any second run go unfaulted.
    void Heal() {
        files.SetFault({});
        faultyRegistry.SetFault({});
        services.SetFault({});
    }

    // As the uninstaller's main program does it: read, plan, remove. The
    // restart that follows carries out what was left for it.
    Ending Uninstall() {
        // The uninstall file is read through the faulting wrapper, so this read is itself one of
        // the calls the sweep can fail.
        const TextFileResult read = files.ReadText(kUninstallFile);
        const UninstallDefinition definition = ReadUninstallFile(read.text);
        if (read.error != winerr::kSuccess || definition.name.empty()) return Ending::Unreadable;
        UninstallCommand command;
        // Automatic and quiet, so the removal needs no answers from a user.
        command.automatic = command.quiet = true;
        RemovalRunner runner(files, faultyRegistry, services, machine);
        const RemovalReport report = runner.Run(PlanRemoval(definition, kUninstallFile, command));
        // The restart runs even after problems, so deferred work is done before Leftovers or a
        // second run looks at the machine.
        services.Restart();
        // Any problem makes the run Failed, even if it also asked for a restart.
        if (!report.problems.empty()) return Ending::Failed;
        return report.RestartNeeded() ? Ending::RemovedAtRestart : Ending::Removed;
    }

    // What is neither as before the install nor as the install left it.
    std::vector<std::string> ForeignChanges(const State& now, const State& before,
                                            const State& installed) {
        // The union of all paths seen in any of the three states.
        std::set<std::string> paths;
        for (const State* state : {&now, &before, &installed})
            for (const auto& [path, content] : *state)
                paths.insert(path);
        // Missing paths read as "<absent>", so a deleted entry differs from one with empty
        // content.
        const auto at = [](const State& state, const std::string& path) {
            const auto found = state.find(path);
            return found == state.end() ? std::string("<absent>") : found->second;
        };
        std::vector<std::string> foreign;
        // A path is foreign when it matches neither earlier state. For example, a common.dll
        // deleted instead of restored reads "<absent>", matching neither "old common" nor "new
        // common".
        for (const std::string& path : paths)
            if (at(now, path) != at(before, path) && at(now, path) != at(installed, path))
                foreign.push_back(path + " = " + at(now, path));
        return foreign;
    }
    std::vector<std::string> ForeignChanges() {
        auto foreign = ForeignChanges(Files(), filesBefore, filesInstalled);
        const auto keys = ForeignChanges(registry.Entries(), registryBefore, registryInstalled);
        foreign.insert(foreign.end(), keys.begin(), keys.end());
        return foreign;
    }
    // Anything left of the product: the machine differs from before the install.
    std::vector<std::string> Leftovers() {
        std::vector<std::string> left;
        // Content that is new or changed since before the install is a leftover, and so is
        // anything from before that is now missing.
        const auto compare = [&left](const State& now, const State& before) {
            for (const auto& [path, content] : now)
                if (!before.count(path) || before.at(path) != content)
                    left.push_back(path + " = " + content);
            for (const auto& [path, content] : before)
                if (!now.count(path)) left.push_back(path + " missing");
        };
        compare(Files(), filesBefore);
        compare(registry.Entries(), registryBefore);
        // The restored system file must also be registered again through the services.
        if (!services.registered.count("C:\\Windows\\System32\\sys64.dll"))
            left.push_back("sys64.dll put back but not registered");
        return left;
    }
};

TEST(UninstallFaultSweep, CleanRunRemovesEverything) {
    InstalledMachine machine;
    // With n = 0 no call fails, but the fault still counts every call, giving the length of the
    // sweep.
    NthCallFault none(0);
    machine.FailCall(none);
    EXPECT_EQ(machine.Uninstall(), Ending::Removed);
    EXPECT_EQ(machine.Leftovers(), std::vector<std::string>{});
    // Exactly one run, the cleanup program with its path quoted and its argument kept.
    EXPECT_EQ(machine.services.runs,
              std::vector<std::string>{"\"" + kApp + "\\tool.exe\" /cleanup"});
    // The sweep has something to sweep.
    EXPECT_GT(none.Count(), 60);
}

// byOp counts, for each failed operation, how often each ending followed; calls is the last n that
// really failed.
struct SweepTally {
    std::map<std::string, std::map<std::string, int>> byOp;
    int calls = 0;
};

// Runs the removal with call n failing for every n until a run makes no
// more calls than n.
SweepTally Sweep(const NthCallFault::ErrorFor& errorFor) {
    SweepTally tally;
    // Each n gets a fresh machine with call n failing. The loop ends at the first n the removal
    // never reaches, and only that guarantees it stops.
    for (int n = 1;; ++n) {
        auto machine = std::make_unique<InstalledMachine>();
        NthCallFault fault(n, errorFor);
        machine->FailCall(fault);
        const Ending ending = machine->Uninstall();
        machine->Heal();
        // No failed call means the run made fewer than n calls: every call has been swept.
        if (!fault.Failed()) break;
        tally.calls = n;
        const std::string where =
            "call " + std::to_string(n) + " " + fault.Failed()->op + " " + fault.Failed()->path;
        // Even a faulted run must change nothing beyond undoing the install.
        EXPECT_EQ(machine->ForeignChanges(), std::vector<std::string>{}) << where;
        // A run that reports success must leave nothing, so a removal that calls itself done too
        // early is caught.
        if (ending == Ending::Removed || ending == Ending::RemovedAtRestart) {
            EXPECT_EQ(machine->Leftovers(), std::vector<std::string>{}) << where;
        } else {
            // A failed or unreadable first run must be finished by one more run without faults,
            // still touching nothing foreign.
            const Ending second = machine->Uninstall();
            EXPECT_TRUE(second == Ending::Removed || second == Ending::RemovedAtRestart)
                << where << ": second run " << NameOf(second);
            EXPECT_EQ(machine->Leftovers(), std::vector<std::string>{}) << where << ", second run";
            EXPECT_EQ(machine->ForeignChanges(), std::vector<std::string>{})
                << where << ", second run";
        }
        ++tally.byOp[fault.Failed()->op][NameOf(ending)];
    }
    return tally;
}

void Print(const char* title, const SweepTally& tally) {
    std::printf("%s: %d calls tried\n", title, tally.calls);
    // One table row per operation and ending, with its count.
    for (const auto& [op, endings] : tally.byOp)
        for (const auto& [ending, count] : endings)
            std::printf("  | %-18s | %-38s | %3d |\n", op.c_str(), ending.c_str(), count);
}

TEST(UninstallFaultSweep, EveryRefusedCallEndsRemovedOrIsCompletedByASecondRun) {
    // The chooser supplied by NthCallFault decides which error each failed call returns.
    const SweepTally tally = Sweep(NthCallFault::RefusalOrDiskFull);
    EXPECT_GT(tally.calls, 60);
    Print("Uninstall fault sweep, refused calls", tally);
}

TEST(UninstallFaultSweep, EveryCallFailingWithADeviceErrorEndsRemovedOrIsCompleted) {
    // Every failed call returns a read fault, whatever string it is given.
    const SweepTally tally = Sweep([](const std::string&) { return winerr::kReadFault; });
    EXPECT_GT(tally.calls, 60);
    Print("Uninstall fault sweep, device errors", tally);
}

} // namespace
} // namespace qvl::uninstaller
