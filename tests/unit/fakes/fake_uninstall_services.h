#pragma once
// The uninstaller's system services over an in-memory file system: programs
// and registrations are recorded, and what waits for the restart is carried
// out by Restart() the way Windows does it at boot (in order, a folder only
// when empty, errors ignored). A hook fails chosen calls like the faulting
// file system does.

#include "fault_injecting_file_system.h"
#include "memory_file_system.h"
#include "uninstaller/uninstall_services.h"

#include <set>
#include <string>
#include <vector>

namespace qvl::fakes {

class FakeUninstallServices : public uninstaller::UninstallServices {
  public:
    explicit FakeUninstallServices(MemoryFileSystem& memory) : memory_(memory) {}

    void SetFault(FaultInjectingFileSystem::FaultHook hook) { hook_ = std::move(hook); }

    std::optional<uint32_t> Run(const ProgramCommand& command, bool) override {
        const std::string commandLine = CommandLineText(command);
        if (Fault("Run", commandLine) || !IsFullPath(command.program)) return std::nullopt;
        runs.push_back(commandLine);
        return 0u;
    }
    bool OpenDocument(const std::string& document, const std::string&) override {
        if (Fault("OpenDocument", document)) return false;
        runs.push_back("open:" + document);
        return true;
    }
    WinError DeleteAtRestart(const std::string& path) override {
        if (auto error = Fault("DeleteAtRestart", path)) return *error;
        atRestart_.push_back({path, {}});
        return winerr::kSuccess;
    }
    WinError ReplaceAtRestart(const std::string& source, const std::string& target) override {
        if (auto error = Fault("ReplaceAtRestart", target)) return *error;
        atRestart_.push_back({source, target});
        return winerr::kSuccess;
    }
    bool RegisterComponent(const std::string& path, bool) override {
        if (Fault("RegisterComponent", path)) return false;
        registered.insert(path);
        return true;
    }
    void RefreshShell() override {}

    void Restart() {
        for (const auto& [path, target] : atRestart_) {
            if (target.empty()) {
                if (memory_.IsFolder(path)) {
                    memory_.RemoveFolder(path);
                } else {
                    memory_.Delete(path);
                }
            } else if (memory_.Copy(path, target, false) == winerr::kSuccess) {
                memory_.Delete(path);
            }
        }
        atRestart_.clear();
    }

    std::vector<std::string> runs;
    std::set<std::string> registered;

  private:
    struct Pending {
        std::string path;
        std::string target; // empty: delete path
    };

    std::optional<WinError> Fault(const char* op, const std::string& path) {
        return hook_ ? hook_({op, path}) : std::nullopt;
    }

    MemoryFileSystem& memory_;
    FaultInjectingFileSystem::FaultHook hook_;
    std::vector<Pending> atRestart_;
};

} // namespace qvl::fakes
