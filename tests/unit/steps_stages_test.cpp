// The links, registry, association and Add/Remove Programs steps as pipeline stages: what they
// leave for the uninstaller, and that a rollback of their journal puts the machine back.

#include <gtest/gtest.h>

#include "fakes/fake_shell_folders.h"
#include "fakes/fake_shell_links.h"
#include "fakes/memory_file_reader.h"
#include "install_fixture.h"
#include "setup/engine/rollback.h"
#include "setup/steps/arp_entry_stage.h"
#include "setup/steps/associations_stage.h"
#include "setup/steps/links_stage.h"
#include "setup/steps/previous_install.h"
#include "setup/steps/registry_statements_stage.h"

namespace qvl {
namespace {

// Every file reports 1500 bytes, and each path asked for is recorded, so a test can see which
// sizes were looked up rather than taken from the copy.
class TableSizes : public FileSizes {
  public:
    std::optional<uint64_t> SizeOf(const std::string& path) override {
        asked.push_back(path);
        return 1500;
    }
    std::vector<std::string> asked;
};
// Today always returns one fixed date, so the entry the Add/Remove Programs stage writes does not
// depend on the day the test runs.
class FixedCalendar : public LocalCalendar {
  public:
    CalendarDate Today() override { return {2026, 12, 13}; }
};

// Members not declared here (memory, registry, log, run, settings, items, context, observer,
// registryHelpers) come from testing::InstallFixture.
struct StepStagesTest : ::testing::Test, testing::InstallFixture {
    const std::string app = "C:\\Program Files\\Demo";
    const std::string programs = "C:\\Users\\me\\Programs";
    // Because installScope is set to 2 in the constructor, this key is expected under the current
    // user, both when read back and in the uninstall statements.
    const std::string arpKey = "SOFTWARE\\MICROSOFT\\WINDOWS\\CURRENTVERSION\\UNINSTALL\\Demo 1.0";

    // Sets up one program file, the Programs and Desktop folders the shell ids map to, and a value
    // that exists before the install. It then queues two links, one association and one each of
    // create-key, set-value and delete-value items.
    StepStagesTest() {
        memory.AddFile(app + "\\demo.exe", "MZ");
        memory.AddFolder(programs);
        memory.AddFolder("C:\\Users\\me\\Desktop");
        shellFolders.Set(0x02, programs);
        shellFolders.Set(0x00, "C:\\Users\\me\\Desktop");
        // Software\\Other\\Mode = "old" exists before the run. The delete-value item removes it,
        // the uninstall list must restore it with its old text, and rollback must put it back.
        registry.PutValue(regroot::kCurrentUser, "Software\\Other", "Mode", regtype::kSz,
                          {'o', 'l', 'd', 0});
        EXPECT_TRUE(log.Open("Demo", {run.tempFolder, run.sourceFolder, app, run.windowsFolder}));
        settings.uninstallerName = "Uninstall-Demo.exe";
        paths().uninstallerPath = app + "\\Uninstall-Demo.exe";
        paths().uninstallFilePath = app + "\\QVLun.dat";
        tally().installedFiles = {app + "\\demo.exe"};
        run.installScope = 2;

        LinkItem program{
            app + "\\demo.exe", "PROGRAMSUSER", "Demo", "", app + "\\demo.exe", "0", "5"};
        // A link with a web target and no icon file; the first test expects it to become a .url
        // file on the Desktop.
        LinkItem web{"http://demo.example", "DESKTOPUSER", "Demo Site", "", "", "", "5"};
        EXPECT_TRUE(items.links.Append(program));
        EXPECT_TRUE(items.links.Append(web));
        EXPECT_TRUE(items.associations.Append({".dmo", app + "\\demo.exe", app + "\\demo.exe"}));
        EXPECT_TRUE(items.createKeys.Append("HKEY_CURRENT_USER\\Software\\Demo\\Settings"));
        SetKeyValueItem value;
        value.key = "HKEY_CURRENT_USER\\Software\\Demo\\Settings";
        value.valueName = "Level";
        value.data = "3";
        value.type = "DWORD";
        // The statement holds the raw definition line, built from the same key, name, data and
        // type.
        value.statement = "SETKEYVALUE:" + value.key + "<VALUE>Level<TO>3<TYPE>DWORD";
        EXPECT_TRUE(items.setKeyValues.Append(value));
        EXPECT_TRUE(items.deleteValues.Append({"HKEY_CURRENT_USER\\Software\\Other", "Mode"}));
    }
    InstallPaths& paths() { return context.paths; }
    InstallTally& tally() { return context.tally; }

    // Runs the stages in a fixed order: associations add their statements first, then links, then
    // the registry statements, with deletes before creates and sets, and finally the Add/Remove
    // Programs entry.
    void RunStages() {
        AssociationStage associations;
        associations.AddAssociationStatements(context);
        LinkStage linkStage(shellFolders, shellLinks, boxes);
        linkStage.CreateLinks(context);
        RegistryStatementStage statements(reader);
        // The statement stages use the statement registry view. The view is switched back before
        // the Add/Remove Programs entry is written.
        registryHelpers.SelectStatementRegistryView();
        statements.DeleteRegistryValues(context);
        statements.DeleteRegistryKeys(context);
        statements.CreateRegistryKeys(context);
        statements.SetRegistryValues(context);
        registryHelpers.SelectInstallRegistryView();
        ArpEntryStage arp(sizes, calendar);
        arp.WriteArpEntry(context);
    }

    fakes::FakeShellFolders shellFolders;
    fakes::FakeShellLinks shellLinks{memory};
    fakes::MemoryFileReader reader{memory};
    LinkCheckBoxes boxes;
    TableSizes sizes;
    FixedCalendar calendar;
};

TEST_F(StepStagesTest, WhatTheUninstallerIsGiven) {
    RunStages();
    EXPECT_EQ(items.uninstallFileList.All(),
              (std::vector<std::string>{programs + "\\Demo 1.0\\Demo.lnk",
                                        "C:\\Users\\me\\Desktop\\Demo Site.url"}));
    // Only the new program group counts as a created folder; the Desktop already existed.
    EXPECT_EQ(tally().createdFolders.Entries(), std::vector<std::string>{programs + "\\Demo 1.0"});
    // Deleting Mode comes first because deletes ran first. Creating Settings also records its
    // parent Demo, which did not exist before. All key deletions come before all value deletions,
    // and the Add/Remove Programs key is last.
    EXPECT_EQ(items.uninstallRegistry.All(),
              (std::vector<std::string>{
                  "SETKEYVALUE:HKEY_CURRENT_USER\\Software\\Other<VALUE>Mode<TO>old",
                  // The definition's statements, then those of the associations.
                  "DELETEKEY:HKEY_CURRENT_USER\\Software\\Demo",
                  "DELETEKEY:HKEY_CURRENT_USER\\Software\\Demo\\Settings",
                  "DELETEKEY:HKEY_CLASSES_ROOT\\.dmo",
                  "DELETEKEY:HKEY_CLASSES_ROOT\\dmofile",
                  "DELETEKEY:HKEY_CLASSES_ROOT\\dmofile\\shell",
                  "DELETEKEY:HKEY_CLASSES_ROOT\\dmofile\\shell\\open",
                  "DELETEKEY:HKEY_CLASSES_ROOT\\dmofile\\shell\\open\\command",
                  "DELETEKEY:HKEY_CLASSES_ROOT\\dmofile\\DefaultIcon",
                  "DELETEVALUE:HKEY_CURRENT_USER\\Software\\Demo\\Settings<VALUE>Level",
                  "DELETEVALUE:HKEY_CLASSES_ROOT\\.dmo<VALUE>",
                  "DELETEVALUE:HKEY_CLASSES_ROOT\\dmofile\\shell\\open\\command<VALUE>",
                  "DELETEVALUE:HKEY_CLASSES_ROOT\\dmofile\\DefaultIcon<VALUE>",
                  "DELETEKEY:HKEY_CURRENT_USER\\" + arpKey,
              }));
    EXPECT_TRUE(settings.forceShellUpdate);
    // Neither links nor registry changes may raise a notice to the observer in this run.
    EXPECT_EQ(observer.notices.size(), 0u);
    registryHelpers.ReadValue(regroot::kCurrentUser, arpKey, "UninstallString");
    EXPECT_EQ(registryHelpers.LastRead().value,
              RegistryData(
                  std::string("\"" + app + "\\Uninstall-Demo.exe\" \"" + app + "\\QVLun.dat\"")));
    registryHelpers.ReadValue(regroot::kCurrentUser, arpKey, "EstimatedSize");
    // EstimatedSize is in kilobytes: the one installed file, reported at 1500 bytes, counts as 2.
    EXPECT_EQ(registryHelpers.LastRead().value, RegistryData(uint32_t(2)));
}

// The copy engine hands over the sizes of the files it placed; only the
// others are asked for again.
TEST_F(StepStagesTest, TheInstalledSizeTakesTheSizesTheCopyPlaced) {
    const std::string data = app + "\\data.bin";
    // data.bin is installed with a size the copy already recorded, 10 MiB. Only demo.exe must then
    // be asked for, and the total is 10 * 1024 + 2 KB.
    tally().installedFiles.push_back(data);
    tally().placedSizes[data] = 10 * 1024 * 1024;
    RunStages();
    EXPECT_EQ(sizes.asked, std::vector<std::string>{app + "\\demo.exe"});
    registryHelpers.ReadValue(regroot::kCurrentUser, arpKey, "EstimatedSize");
    EXPECT_EQ(registryHelpers.LastRead().value, RegistryData(uint32_t(10 * 1024 + 2)));
}

TEST_F(StepStagesTest, RollbackPutsTheMachineBack) {
    // Only paths added since this snapshot are checked; the app folder and C:\\TEMP are skipped. A
    // changed file content would not be caught here.
    const auto treeBefore = Tree();
    RunStages();
    RollbackInstall(context);
    for (const auto& [path, content] : Tree()) {
        if (path.rfind(app, 0) == 0 || path.rfind("C:\\TEMP", 0) == 0) continue; // the run's own
        EXPECT_TRUE(treeBefore.count(path)) << path << " left behind";
    }
    // Keys the run created must be gone, and the value it deleted must again read "old".
    EXPECT_FALSE(registry.HasKey(regroot::kCurrentUser, "Software\\Demo"));
    EXPECT_FALSE(registry.HasKey(regroot::kCurrentUser, arpKey));
    EXPECT_FALSE(registry.HasKey(regroot::kClassesRoot, ".dmo"));
    EXPECT_FALSE(registry.HasKey(regroot::kClassesRoot, "dmofile"));
    registryHelpers.ReadValue(regroot::kCurrentUser, "Software\\Other", "Mode");
    EXPECT_EQ(registryHelpers.LastRead().value, RegistryData(std::string("old")));
}

TEST_F(StepStagesTest, PatchUninstallLinkStage) {
    PreviousInstall previous;
    previous.foundProgramName = "Demo 0.9";
    // The previous install's name decides which program group the stage looks for; that folder is
    // created so the stage finds it.
    context.previous = &previous;
    memory.AddFolder(programs + "\\Demo 0.9");
    items.links.Clear();
    LinkStage linkStage(shellFolders, shellLinks, boxes);
    linkStage.AddPatchUninstallLink(context);
    // items.links is indexed from 1 in this test, so the one added link is links[1].
    ASSERT_EQ(items.links.Count(), 1);
    EXPECT_EQ(items.links[1].location, "ProgramsUser");
}

} // namespace
} // namespace qvl
