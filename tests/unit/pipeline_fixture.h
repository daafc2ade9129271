/*
 * Runs the install pipeline over in-memory services with one recording object behind every step.
 * Each step's name goes into a list shared with the observer, whose progress callback adds "P", so
 * a single vector gives the exact order of steps and progress. Per step a test can set a canned
 * result and an action run on entry, and read the cancel and commit flags seen at entry. The
 * constructor prepares a found earlier install in the program folder, an uninstaller resource and
 * the first install item; MakeUpgrade and MakePatch switch the run type before Install is called.
 */
#pragma once
// The install pipeline over in-memory services with every step recorded: a
// copy stage that places its files like the copy engine (journalled, with
// its 11 progress steps) and steps that note each call in one shared list,
// together with the progress steps ("P") the observer sees.

#include "install_fixture.h"
#include "setup/engine/undo_journal.h"
#include "setup/pipeline/pipeline.h"
#include "setup/steps/previous_install.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace qvl::testing {

// The two context flags as one step saw them on entry; the defaulted equality lets a test compare
// the pair in one expectation.
struct StepFlags {
    bool cancelAllowed, installCommitted;
    friend bool operator==(const StepFlags&, const StepFlags&) = default;
};

// One object takes all 13 step roles, so every call lands in the same list.
class RecordingSteps final : public CopyStage,
                             public AssociationStep,
                             public RunningProcessStep,
                             public RestorePointStep,
                             public UpgradeStep,
                             public PatchStep,
                             public LinkStep,
                             public RegistryStatementStep,
                             public UninstallFileStep,
                             public ArpEntryStep,
                             public ExecutionLevelStep,
                             public RunProgramStep,
                             public PackageCheckStep {
  public:
    explicit RecordingSteps(std::vector<std::string>& calls) : calls_(calls) {}

    // Keyed by step name; a second call with the same name overwrites the first snapshot.
    std::map<std::string, StepFlags> flagsAt;
    std::map<std::string, StageResult> results; // a step that answers other than Continue
    // Run on entry before the step answers, so an action can change the context, e.g. request a
    // restart, and the pipeline sees that change next.
    std::map<std::string, std::function<void(InstallContext&)>> actions;
    std::vector<std::string> copyFiles; // what the copy stage places (in the install folder)
    // Handed back through PreinstallUpgrade's out parameter.
    bool removedOldVersion = true;
    // Returned as the level read from the program; empty makes the log say "None detected".
    std::optional<std::string> executionLevel;

    StageResult CopyInstallItems(InstallContext& c) override {
        Record("Copy", c);
        // Shown progress gives 11 steps inside the copy, e.g. the plain order in the pipeline test
        // has one P before Copy and eleven right after it from here; the loop stops early if the
        // flag is cleared.
        for (int i = 1; i <= 11 && c.flags.progressShown; ++i) {
            c.observer.UpdateProgress();
            // Files are placed mid-copy, so rollback tests have journalled files when a later
            // failure or cancel comes.
            if (i == 5) PlaceFiles(c);
        }
        // Without progress the files are placed once, with no progress calls at all.
        if (!c.flags.progressShown) PlaceFiles(c);
        return Answer("Copy");
    }
    StageResult AddAssociationStatements(InstallContext& c) override {
        return Step("Associations", c);
    }
    StageResult CheckRunningProcesses(InstallContext& c) override {
        return Step("RunningProcesses", c);
    }
    StageResult BeginRestorePoint(InstallContext& c) override { return Step("BeginRestore", c); }
    StageResult EndRestorePoint(InstallContext& c) override { return Step("EndRestore", c); }
    StageResult PreinstallUpgrade(InstallContext& c, bool& removed) override {
        removed = removedOldVersion;
        return Step("Preinstall", c);
    }
    StageResult PostcopyUpgrade(InstallContext& c) override { return Step("Postcopy", c); }
    // Recorded, but the result is dropped since this step returns nothing.
    void DiscardSavedFiles(InstallContext& c) override { Step("DiscardSaved", c); }
    StageResult SpecialPatchProcessing(InstallContext& c) override {
        return Step("SpecialPatch", c);
    }
    StageResult EndPatch(InstallContext& c) override { return Step("EndPatch", c); }
    StageResult AddPatchUninstallLink(InstallContext& c) override {
        return Step("PatchUninstallLink", c);
    }
    StageResult CreateLinks(InstallContext& c) override { return Step("Links", c); }
    StageResult DeleteRegistryValues(InstallContext& c) override { return Step("DeleteValues", c); }
    StageResult DeleteRegistryKeys(InstallContext& c) override { return Step("DeleteKeys", c); }
    StageResult CreateRegistryKeys(InstallContext& c) override { return Step("CreateKeys", c); }
    StageResult SetRegistryValues(InstallContext& c) override { return Step("SetValues", c); }
    StageResult GetUninstallFilePath(InstallContext& c) override {
        return Step("UninstallFilePath", c);
    }
    StageResult WriteUninstallFile(InstallContext& c) override { return Step("UninstallFile", c); }
    StageResult WriteArpEntry(InstallContext& c) override { return Step("Arp", c); }
    std::optional<std::string> ReadExecutionLevel(InstallContext& c) override {
        Step("ExecutionLevel", c);
        return executionLevel;
    }
    StageResult RunPrograms(InstallContext& c) override { return Step("RunPrograms", c); }
    // Not recorded, so the package check never appears in the call list.
    StageResult CheckPackage(InstallContext&) override { return StageResult::Continue(); }

  private:
    void Record(const std::string& name, InstallContext& c) {
        calls_.push_back(name);
        flagsAt[name] = {c.flags.cancelAllowed, c.flags.installCommitted};
        // Name and flags are recorded before the action runs, so the snapshot shows the flags as
        // the pipeline set them, not as the action leaves them.
        if (auto action = actions.find(name); action != actions.end()) action->second(c);
    }
    StageResult Answer(const std::string& name) {
        auto found = results.find(name);
        // Steps without a set result continue.
        return found == results.end() ? StageResult::Continue() : found->second;
    }
    StageResult Step(const std::string& name, InstallContext& c) {
        Record(name, c);
        return Answer(name);
    }
    void PlaceFiles(InstallContext& c) {
        for (const std::string& name : copyFiles) {
            std::string path = c.install.programPath + "\\" + name;
            // Only a successful write is journalled, so a rollback removes only files that were
            // really placed.
            if (c.services.files.WriteText(path, "new " + name) == winerr::kSuccess)
                c.journal.Append(undo::FilePlaced{path});
        }
    }

    std::vector<std::string>& calls_;
};

struct PipelineFixture : InstallFixture {
    // Declared before recorder, which keeps a reference to it; member order makes sure it exists
    // first.
    std::vector<std::string> calls; // step calls and "P" for each progress step
    RecordingSteps recorder{calls};
    // The recorder fills every slot.
    PipelineSteps steps{recorder, recorder, recorder, recorder, recorder, recorder, recorder,
                        recorder, recorder, recorder, recorder, recorder, recorder};
    PreviousInstall previous;

    PipelineFixture() {
        memory.AddFolder(install.programPath);
        // Each progress step also goes into the shared call list, interleaving "P" with step
        // names.
        observer.onProgress = [this] { calls.push_back("P"); };
        settings.uninstallerName = "Uninstall-Demo.exe";
        // The uninstaller resource's bytes; the pipeline test expects the same three bytes in the
        // extracted copy.
        resources.resources[rcdata::kUninstaller] = {'M', 'Z', '!'};
        // One empty item in place, which the pipeline fills as slot 1 with the uninstaller's
        // source and target; Append's result is not needed.
        static_cast<void>(items.installItems.Append({"", "", 1, 0}));
        context.paths.ownFolder = "D:\\SETUP";
        previous.foundProgramName = "Demo 0.9";
        previous.previousFolder = install.programPath;
        // A patch takes this file name as its uninstaller name.
        previous.previousUninstallerPath = "C:\\Program Files\\Demo\\Uninstall-Old.exe";
        context.previous = &previous;
        // Marked as started; the pipeline clears it when it sends the user back to choose again.
        install.doingTheInstall = true;
    }

    // Both keep the patch install type; only the declared type tells an upgrade from a patch, and
    // it picks the Preinstall and Postcopy stages or the SpecialPatch and EndPatch stages.
    void MakeUpgrade() {
        run.installType = kTypePatch;
        run.declaredType = kTypeWithUpgrade;
    }
    void MakePatch() {
        run.installType = kTypePatch;
        run.declaredType = kTypePatch;
    }

    InstallOutcome Install(bool wizardLoaded = true) {
        return RunInstallPipeline(context, steps, wizardLoaded);
    }

    // The log after the header's last line.
    std::string LogBody() {
        std::string text = memory.ContentOf(log.FilePath());
        std::string marker = " - BEGIN Program Installation\r\n\r\n";
        size_t at = text.find(marker);
        // Without the marker the whole log comes back, so a check still sees every line.
        return at == std::string::npos ? text : text.substr(at + marker.size());
    }
};

} // namespace qvl::testing
