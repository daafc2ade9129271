/*
 * Test fixture that builds a CopyEngine on top of InstallFixture's fakes, adding fake file
 * versions, component registration and restart replacement. It opens the install log for Demo
 * before any test body runs. Tests add items, may inject faults and run Copy. They then read the
 * log lines, the undo journal by entry type, the tally and the file tree.
 */
#pragma once
// The copy engine over the install fixture, with the log open and helpers to
// read what it wrote.

#include "fakes/fake_component_host.h"
#include "fakes/fake_file_versions.h"
#include "fakes/fake_restart_replacement.h"
#include "install_fixture.h"
#include "setup/engine/copy_engine.h"
#include "setup/engine/rollback.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace qvl::testing {

struct CopyEngineFixture : InstallFixture {
    const std::string app = "C:\\Program Files\\Demo";
    const std::string src = "D:\\SETUP";
    fakes::FakeFileVersions versions;
    fakes::FakeComponentHost components;
    fakes::FakeRestartReplacement restart;
    // Declared after versions, components and restart, so those members are built first and
    // already exist when the engine is constructed from them.
    CopyEngine engine{{versions, components, restart}};

    CopyEngineFixture() {
        run.installScope = 1;
        EXPECT_TRUE(log.Open("Demo", {run.tempFolder, run.sourceFolder, app, run.windowsFolder}));
    }

    void AddItem(const std::string& source, const std::string& target, int16_t errorMode = 1,
                 int16_t overwriteMode = 0) {
        // Items keep the order they are appended in; the tests refer to the first one as index 1.
        ASSERT_TRUE(items.installItems.Append({source, target, errorMode, overwriteMode}));
    }

    // A program holds path open as a loaded module: it can be read, not deleted.
    void HoldOpen(const std::string& path) {
        files.SetFault(
            [path](const fakes::FaultInjectingFileSystem::Call& call) -> std::optional<WinError> {
                if (call.op == "Delete" && call.path == path) return winerr::kSharingViolation;
                return std::nullopt;
            });
    }

    InstallFlags& flags() { return context.flags; }
    InstallTally& tally() { return context.tally; }
    MachineFacts& machine() { return context.machine; }

    StageResult Copy() { return engine.CopyInstallItems(context); }

    bool Logged(const std::string& line) {
        auto lines = LogLines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    // Keeps the journal entries of the requested variant type, in journal order.
    template <typename Entry> std::vector<Entry> Journalled() {
        std::vector<Entry> found;
        for (const undo::Entry& entry : journal.Entries())
            if (const auto* typed = std::get_if<Entry>(&entry)) found.push_back(*typed);
        return found;
    }
    std::vector<std::string> PlacedPaths() {
        std::vector<std::string> paths;
        for (const auto& placed : Journalled<undo::FilePlaced>())
            paths.push_back(placed.path);
        return paths;
    }

    // The tree without the log, which the rollback keeps on purpose.
    std::map<std::string, std::string> TreeWithoutLog() {
        auto tree = Tree();
        tree.erase(log.FilePath());
        return tree;
    }
};

// Joins the gtest base with the fixture for TEST_F. The table tests instead build a plain fixture
// per case, so each case starts clean.
struct CopyEngineTest : ::testing::Test, CopyEngineFixture {};

} // namespace qvl::testing
