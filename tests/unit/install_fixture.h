#pragma once
// One install run over in-memory services: the context, its fakes and a
// snapshot of the file tree to compare the machine before and after.

#include "fakes/fake_install_services.h"
#include "fakes/fault_injecting_file_system.h"
#include "fakes/fault_injecting_registry.h"
#include "fakes/fixed_clock.h"
#include "fakes/memory_file_system.h"
#include "fakes/memory_output_files.h"
#include "fakes/memory_registry.h"
#include "fakes/memory_tree.h"
#include "setup/base/registry_helpers.h"
#include "setup/engine/install_context.h"
#include "setup/engine/install_log.h"
#include "setup/engine/undo_journal.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace qvl::testing {

constexpr const char* kFixtureNow = "13.12.2026 10:15:00";

struct InstallFixture {
    fakes::MemoryFileSystem memory{{"C:", "D:"}};
    fakes::FaultInjectingFileSystem files{memory};
    fakes::MemoryOutputFiles outputs{files};
    fakes::MemoryRegistry registry;
    fakes::FaultInjectingRegistry faultyRegistry{registry};
    RegistryHelpers registryHelpers{faultyRegistry};
    fakes::FakeRedirection redirection;
    fakes::FakeProgramResources resources;
    fakes::FakePrivateFolders privateFolders{files};
    fakes::FakeShellNotify shell;
    fakes::FixedClock clock{kFixtureNow};
    fakes::RecordingObserver observer;

    SetupSettings settings;
    ItemLists items;
    DefinitionLines definitionLines;
    RunState run;
    InstallMembers install;
    InstallLog log{files, outputs, clock};
    UndoJournal journal;
    InstallContext context = ContextOver(files);

    // A context over the fixture's parts that reaches files through sourceFiles (a decorator
    // of the fixture's, say).
    InstallContext ContextOver(FileSystem& sourceFiles) {
        return InstallContext{settings,
                              items,
                              definitionLines,
                              run,
                              install,
                              nullptr,
                              nullptr,
                              {},
                              {},
                              {},
                              {},
                              log,
                              journal,
                              {sourceFiles, outputs, faultyRegistry, registryHelpers, redirection,
                               resources, privateFolders, shell, clock},
                              observer};
    }

    InstallFixture() {
        run.tempFolder = "C:\\TEMP";
        run.windowsFolder = "C:\\WINDOWS";
        run.systemFolder = "C:\\WINDOWS\\system32";
        run.programFilesFolder = "C:\\Program Files";
        run.sourceFolder = "D:\\SETUP";
        run.commandArgs = "/BS";
        install.programPath = "C:\\Program Files\\Demo";
        settings.name = "Demo";
        settings.version = " 1.0";
        for (const auto& folder : {run.tempFolder, run.windowsFolder, run.systemFolder,
                                   run.programFilesFolder, run.sourceFolder})
            memory.AddFolder(folder);
        memory.SetTempPath("C:\\TEMP\\");
    }

    // What the log holds so far (it must have been opened).
    std::string LogText() {
        log.Flush();
        return memory.ContentOf(log.FilePath());
    }
    // The log's lines as written, with the fixed time cut off the front of a timed line.
    std::vector<std::string> LogLines() {
        std::vector<std::string> lines;
        const std::string text = LogText();
        const std::string_view stamp = kFixtureNow;
        size_t start = 0;
        for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
            std::string line = text.substr(start, end - start);
            if (line.starts_with(stamp)) line.erase(0, stamp.size());
            lines.push_back(std::move(line));
        }
        return lines;
    }

    // Every file and folder below the drive roots: path -> content (folders
    // map to "<folder>"), with the read-only mark.
    std::map<std::string, std::string> Tree() { return fakes::TreeOf(memory, {"C:", "D:"}); }
};

} // namespace qvl::testing
