// A representative install run once per OS call it makes, with that one call
// failing: every run must either complete with what it placed still there,
// or roll back to the machine as it was, with the failure's notice.

#include <gtest/gtest.h>

#include "fakes/fake_component_host.h"
#include "fakes/fake_file_versions.h"
#include "fakes/fake_lifecycle_services.h"
#include "fakes/fake_restart_replacement.h"
#include "fakes/fake_shell_folders.h"
#include "fakes/fake_shell_links.h"
#include "fakes/memory_file_reader.h"
#include "fakes/nth_call_fault.h"
#include "pipeline_fixture.h"
#include "setup/engine/journal_file.h"
#include "setup/pipeline/install_stages.h"
#include "setup/steps/uninstall_file.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <set>

namespace qvl {
namespace {

using fakes::NthCallFault;

// Shell links saved through the same fault counter as the files.
class FaultingShellLinks : public ShellLinks {
  public:
    explicit FaultingShellLinks(ShellLinks& inner) : inner_(inner) {}
    std::function<std::optional<WinError>(const NthCallFault::Call&)> hook;

    WinError SaveShellLink(const std::string& path, const ShellLinkFields& fields) override {
        if (hook)
            if (auto error = hook({"SaveShellLink", path})) return *error;
        return inner_.SaveShellLink(path, fields);
    }
    LoadedShellLink LoadShellLink(const std::string& path) override {
        return inner_.LoadShellLink(path);
    }

  private:
    ShellLinks& inner_;
};

class TableSizes : public FileSizes {
  public:
    std::optional<uint64_t> SizeOf(const std::string&) override { return 1500; }
};
class FixedCalendar : public LocalCalendar {
  public:
    CalendarDate Today() override { return {2026, 12, 13}; }
};

// One machine with the package ready to install; a fresh one per run.
struct SweepRun : testing::PipelineFixture {
    const std::string app = "C:\\Program Files\\Demo";
    const std::string programs = "C:\\Users\\me\\Programs";
    fakes::FakeFileVersions versions;
    fakes::FakeComponentHost components;
    fakes::FakeRestartReplacement restart;
    fakes::FakeShellFolders shellFolders;
    fakes::FakeShellLinks memoryLinks{memory};
    FaultingShellLinks shellLinks{memoryLinks};
    fakes::MemoryFileReader reader{memory};
    LinkCheckBoxes boxes;
    TableSizes sizes;
    FixedCalendar calendar;
    fakes::FakeLifecycle lifecycle;
    InstallStages stages{{{versions, components, restart},
                          shellFolders,
                          shellLinks,
                          reader,
                          sizes,
                          calendar,
                          {lifecycle.runner, lifecycle.starter, lifecycle.waiting,
                           lifecycle.processes, lifecycle.restore, lifecycle.manifests}},
                         boxes};

    // An upgrade over an earlier version in the same folder: the user's save.dat is carried
    // over, and the old uninstaller removes old.exe.
    const std::string usersFile = app + "\\save.dat";
    const std::string oldFile = app + "\\old.exe";

    explicit SweepRun(bool upgrade = false) {
        if (upgrade) MakeUpgradeOfAnEarlierVersion();
        run.installScope = 2;
        memory.AddFile("D:\\SETUP\\bin\\tool.exe", "tool");
        memory.AddFile("D:\\SETUP\\bin\\data\\one.dat", "1");
        memory.AddFile("D:\\SETUP\\bin\\data\\two.dat", "2");
        memory.AddFile("D:\\SETUP\\readme.txt", "read me");
        memory.AddFile("D:\\SETUP\\lib.dll", "lib");
        memory.AddFile("D:\\SETUP\\a.ini", "new ini");
        memory.AddFile("D:\\Other\\a.ini", "old ini");
        AddItem("D:\\SETUP\\bin\\*.*<RECURSIVE>", "<PROGRAMFOLDER>", 1, 0);
        AddItem("D:\\SETUP\\lib.dll", "<PROGRAMFOLDER>\\lib.dll", 1, 0);
        AddItem("D:\\SETUP\\readme.txt", "<PROGRAMFOLDER>\\docs\\readme.txt", 0, 0);
        AddItem("D:\\SETUP\\a.ini", "D:\\Other\\a.ini", 1, 1);

        memory.AddFolder(programs);
        shellFolders.Set(0x02, programs);
        EXPECT_TRUE(items.links.Append(
            {app + "\\tool.exe", "PROGRAMSUSER", "Demo", "", app + "\\tool.exe", "0", "5"}));
        EXPECT_TRUE(items.associations.Append({".dmo", app + "\\tool.exe", app + "\\tool.exe"}));
        registry.PutValue(regroot::kCurrentUser, "Software\\Other", "Mode", regtype::kSz,
                          {'o', 'l', 'd', 0});
        registry.AddKey(regroot::kCurrentUser, "Software\\Old\\Stale");
        EXPECT_TRUE(items.createKeys.Append("HKEY_CURRENT_USER\\Software\\Demo\\Settings"));
        SetKeyValueItem value;
        value.key = "HKEY_CURRENT_USER\\Software\\Demo\\Settings";
        value.valueName = "Level";
        value.data = "3";
        value.type = "DWORD";
        value.statement = "SETKEYVALUE:" + value.key + "<VALUE>Level<TO>3<TYPE>DWORD";
        EXPECT_TRUE(items.setKeyValues.Append(value));
        EXPECT_TRUE(items.deleteValues.Append({"HKEY_CURRENT_USER\\Software\\Other", "Mode"}));
        EXPECT_TRUE(items.deleteKeys.Append("HKEY_CURRENT_USER\\Software\\Old\\Stale"));
        context.flags.progressShown = true;
    }

    void MakeUpgradeOfAnEarlierVersion() {
        MakeUpgrade();
        memory.AddFile(usersFile, std::string("the user's\0saves", 17));
        memory.AddFile(oldFile, "old version");
        previous.previousUninstallString =
            "\"" + app + "\\Uninstall-Old.exe\" \"" + app + "\\QVLun.dat\"";
        previous.previousUninstallFile = app + "\\QVLun.dat";
        EXPECT_TRUE(items.upgradeFiles.Append({"save.dat", "save.dat"}));
        // The old version's uninstaller is a program of its own: no fault reaches it.
        lifecycle.runner.onRun = [this](const std::string&) { memory.Delete(oldFile); };
    }
    bool UsersFileKept() {
        return memory.IsFile(usersFile) &&
               memory.ContentOf(usersFile) == std::string("the user's\0saves", 17);
    }

    void AddItem(const std::string& source, const std::string& target, int16_t errorMode,
                 int16_t overwriteMode) {
        EXPECT_TRUE(items.installItems.Append({source, target, errorMode, overwriteMode}));
    }
    void FailCall(NthCallFault& fault) {
        auto hook = [&fault](const NthCallFault::Call& call) { return fault(call); };
        files.SetFault(hook);
        faultyRegistry.SetFault(hook);
        shellLinks.hook = hook;
    }
    InstallOutcome Install() { return RunInstallPipeline(context, stages.Steps(), true); }

    // The file tree without the run's log, which a rollback keeps on purpose.
    std::map<std::string, std::string> TreeWithoutLog() {
        auto tree = Tree();
        tree.erase(log.FilePath());
        return tree;
    }
    // What the run says it left on the machine and that is not there: the
    // files it lists for the uninstaller, its links and its folders. (A
    // FilePlaced entry is written before the copy starts, so that a copy cut
    // short is undone too; it claims nothing by itself.)
    std::vector<std::string> MissingPlacedFiles() {
        std::vector<std::string> missing;
        for (const std::string& path : context.tally.installedFiles)
            if (!memory.IsFile(path)) missing.push_back(path);
        // The run's private temporary folder goes when the run ends.
        const std::string temp = context.paths.runTempFolder;
        auto temporary = [&temp](const std::string& path) {
            return !temp.empty() && (path == temp || path.starts_with(temp + "\\"));
        };
        for (const undo::Entry& entry : journal.Entries()) {
            if (const auto* folder = std::get_if<undo::FolderMade>(&entry);
                folder && temporary(folder->path))
                continue;
            if (const auto* link = std::get_if<undo::LinkPlaced>(&entry))
                if (!memory.IsFile(link->path)) missing.push_back(link->path);
            if (const auto* folder = std::get_if<undo::FolderMade>(&entry))
                if (!memory.IsFolder(folder->path)) missing.push_back(folder->path);
        }
        return missing;
    }
    // Files the run left on the machine that no journal entry names: nothing
    // could undo them. The run's private folder and its log (wherever a
    // failed write sent it) are the pipeline's to clean up.
    std::vector<std::string> OrphanedFiles(const std::map<std::string, std::string>& before) {
        std::set<std::string> named;
        auto upper = [](std::string path) {
            for (char& c : path)
                if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
            return path;
        };
        for (const undo::Entry& entry : journal.Entries()) {
            if (const auto* placed = std::get_if<undo::FilePlaced>(&entry))
                named.insert(upper(placed->path));
            if (const auto* link = std::get_if<undo::LinkPlaced>(&entry))
                named.insert(upper(link->path));
            if (const auto* folder = std::get_if<undo::FolderMade>(&entry))
                named.insert(upper(folder->path));
            if (const auto* backup = std::get_if<undo::FileBackedUp>(&entry))
                named.insert(upper(backup->backup));
            if (const auto* parked = std::get_if<undo::FileParkedForRestart>(&entry))
                named.insert(upper(parked->parked));
        }
        std::vector<std::string> orphans;
        const std::string logName = upper(log.FileName());
        const std::string privateFolder = upper(context.paths.runTempFolder);
        for (const auto& [path, content] : TreeWithoutLog()) {
            const std::string key = upper(path);
            if (before.count(path) || named.count(key) || content == "<folder>") continue;
            if (key.ends_with("\\" + logName)) continue;
            if (!privateFolder.empty() && key.starts_with(privateFolder + "\\")) continue;
            // A journal the run could not delete is harmless once it says the run finished.
            if (path == JournalPathFor(run.tempFolder, settings.name) &&
                ReadJournalFile(memory, path).finished)
                continue;
            orphans.push_back(path);
        }
        return orphans;
    }
    // What the run placed and would not hand to the uninstaller.
    std::vector<std::string> UnlistedPlacedFiles() {
        std::vector<std::string> unlisted;
        const auto& installed = context.tally.installedFiles;
        const auto links = items.uninstallFileList.All();
        for (const undo::Entry& entry : journal.Entries()) {
            if (const auto* placed = std::get_if<undo::FilePlaced>(&entry))
                if (placed->role == undo::FileRole::Product && memory.IsFile(placed->path) &&
                    std::find(installed.begin(), installed.end(), placed->path) == installed.end())
                    unlisted.push_back(placed->path);
            if (const auto* link = std::get_if<undo::LinkPlaced>(&entry))
                if (std::find(links.begin(), links.end(), link->path) == links.end())
                    unlisted.push_back(link->path);
        }
        return unlisted;
    }
    // What the run placed and the uninstall definition file it wrote does not
    // name, unless it said that file could not be written.
    std::vector<std::string> UnnamedInUninstallFile() {
        for (const Report& notice : observer.notices)
            if (notice.text == kUninstallFileErrorText) return {};
        const std::string text = memory.ContentOf(context.paths.uninstallFilePath);
        std::vector<std::string> unnamed;
        auto check = [&](const std::string& path) {
            if (text.find("\r\n" + path + "\r\n") == std::string::npos) unnamed.push_back(path);
        };
        for (const undo::Entry& entry : journal.Entries()) {
            if (const auto* placed = std::get_if<undo::FilePlaced>(&entry))
                if (placed->role == undo::FileRole::Product && memory.IsFile(placed->path))
                    check(placed->path);
            if (const auto* link = std::get_if<undo::LinkPlaced>(&entry)) check(link->path);
        }
        return unnamed;
    }
    std::vector<std::string> MissingStrictTargets() {
        std::vector<std::string> missing;
        for (const char* name : {"\\tool.exe", "\\data\\one.dat", "\\data\\two.dat", "\\lib.dll",
                                 "\\Uninstall-Demo.exe"})
            if (!memory.IsFile(app + name)) missing.push_back(app + name);
        if (memory.ContentOf("D:\\Other\\a.ini") != "new ini")
            missing.push_back("D:\\Other\\a.ini");
        // The file it replaced is kept for the uninstaller to put back.
        if (memory.ContentOf(app + "\\OverwriteFileBackups\\1\\a.ini") != "old ini")
            missing.push_back("backup of D:\\Other\\a.ini");
        return missing;
    }
};

TEST(InstallFaultSweep, CleanRunInstallsEverything) {
    auto machine = std::make_unique<SweepRun>();
    NthCallFault none(0);
    machine->FailCall(none);
    InstallOutcome outcome = machine->Install();
    ASSERT_EQ(outcome.result, InstallOutcome::Result::Installed);
    EXPECT_TRUE(machine->MissingStrictTargets().empty());
    EXPECT_EQ(machine->memory.ContentOf(machine->app + "\\docs\\readme.txt"), "read me");
    EXPECT_TRUE(machine->memory.IsFile(machine->programs + "\\Demo 1.0\\Demo.lnk"));
    EXPECT_TRUE(machine->registry.HasKey(regroot::kCurrentUser, "Software\\Demo\\Settings"));
    EXPECT_FALSE(machine->registry.HasKey(regroot::kCurrentUser, "Software\\Old\\Stale"));
    EXPECT_TRUE(machine->registry.HasKey(
        regroot::kCurrentUser,
        "SOFTWARE\\MICROSOFT\\WINDOWS\\CURRENTVERSION\\UNINSTALL\\Demo 1.0"));
    // The sweep's checks have something to check: product files and a link journalled and listed.
    size_t placed = 0, links = 0;
    for (const undo::Entry& entry : machine->journal.Entries()) {
        placed += std::holds_alternative<undo::FilePlaced>(entry);
        links += std::holds_alternative<undo::LinkPlaced>(entry);
    }
    EXPECT_GE(placed, 6u);
    EXPECT_EQ(links, 1u);
    EXPECT_EQ(machine->UnlistedPlacedFiles(), std::vector<std::string>{});
    EXPECT_EQ(machine->UnnamedInUninstallFile(), std::vector<std::string>{});
    EXPECT_TRUE(machine->memory.IsFile(machine->app + "\\QVLun.dat"));
    EXPECT_GT(none.Count(), 50);
}

// How the runs of one sweep ended, by the operation that failed.
struct SweepSummary {
    int calls = 0;
    std::map<std::string, std::pair<int, int>> byOp; // op -> (installed, rolled back)
    int Installed() const {
        int sum = 0;
        for (const auto& [op, counts] : byOp)
            sum += counts.first;
        return sum;
    }
    int RolledBack() const { return calls - Installed(); }
};

// Runs the install once per call of the clean run, with that call failing;
// with partialWrites a failing write leaves half its content behind.
SweepSummary SweepEveryCall(bool partialWrites, bool upgrade = false) {
    SweepSummary summary;
    {
        SweepRun clean(upgrade);
        NthCallFault none(0);
        clean.FailCall(none);
        EXPECT_EQ(clean.Install().result, InstallOutcome::Result::Installed);
        summary.calls = none.Count();
    }
    for (int n = 1; n <= summary.calls; ++n) {
        auto machine = std::make_unique<SweepRun>(upgrade);
        auto treeBefore = machine->TreeWithoutLog();
        const auto registryBefore = machine->registry.Snapshot();
        NthCallFault fault(n);
        machine->FailCall(fault);
        machine->files.SetPartialWrites(partialWrites);
        InstallOutcome outcome = machine->Install();
        machine->files.SetFault({});
        if (!fault.Failed()) {
            ADD_FAILURE() << "call " << n << " was never made";
            continue;
        }
        // The user's file is there, with its bytes, however the run ended.
        const std::string where =
            std::string(upgrade ? "upgrade, " : "") + (partialWrites ? "partial" : "clean") +
            " call " + std::to_string(n) + " " + fault.Failed()->op + " " + fault.Failed()->path;
        auto& counts = summary.byOp[fault.Failed()->op];
        if (upgrade) {
            EXPECT_TRUE(machine->UsersFileKept()) << where;
            // Once its uninstaller has run, the old version stays removed.
            if (!machine->memory.IsFile(machine->oldFile)) treeBefore.erase(machine->oldFile);
        }
        if (outcome.result == InstallOutcome::Result::Installed) {
            ++counts.first;
            EXPECT_EQ(machine->MissingPlacedFiles(), std::vector<std::string>{}) << where;
            EXPECT_EQ(machine->MissingStrictTargets(), std::vector<std::string>{}) << where;
            EXPECT_EQ(machine->UnlistedPlacedFiles(), std::vector<std::string>{}) << where;
            EXPECT_EQ(machine->UnnamedInUninstallFile(), std::vector<std::string>{}) << where;
            EXPECT_EQ(machine->OrphanedFiles(treeBefore), std::vector<std::string>{}) << where;
        } else {
            ++counts.second;
            EXPECT_EQ(outcome.result, InstallOutcome::Result::Failed) << where;
            EXPECT_TRUE(outcome.notice.has_value()) << where;
            EXPECT_EQ(machine->TreeWithoutLog(), treeBefore) << where;
            EXPECT_EQ(machine->registry.Snapshot(), registryBefore) << where;
        }
    }
    return summary;
}

void PrintSummary(const char* mode, const SweepSummary& summary) {
    std::printf("Fault sweep (%s failures): %d calls tried, %d installed, %d rolled back\n", mode,
                summary.calls, summary.Installed(), summary.RolledBack());
    std::printf("  %-16s %9s %11s\n", "failing call", "installed", "rolled back");
    for (const auto& [op, counts] : summary.byOp)
        std::printf("  %-16s %9d %11d\n", op.c_str(), counts.first, counts.second);
}

TEST(InstallFaultSweep, EveryFailingCallEndsInstalledOrRolledBack) {
    SweepSummary summary = SweepEveryCall(false);
    ::testing::Test::RecordProperty("callsTried", summary.calls);
    PrintSummary("clean", summary);
}

// The same sweep where a failing write leaves half its content behind, as a
// full disk does: nothing cut short may stay unjournalled or unlisted.
TEST(InstallFaultSweep, EveryPartlyFailingWriteEndsInstalledOrRolledBack) {
    SweepSummary summary = SweepEveryCall(true);
    ::testing::Test::RecordProperty("callsTried", summary.calls);
    PrintSummary("partial", summary);
}

// The same over an upgrade that carries the user's file over: every run also ends with the
// user's file at its own path with its own bytes.
TEST(InstallFaultSweep, EveryFailingCallOfAnUpgradeKeepsTheUsersFile) {
    for (bool partial : {false, true}) {
        SweepSummary summary = SweepEveryCall(partial, /*upgrade=*/true);
        PrintSummary(partial ? "upgrade, partial" : "upgrade, clean", summary);
    }
}

} // namespace
} // namespace qvl
