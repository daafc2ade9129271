#pragma once
// Test doubles for the life-cycle services: programs that run (recorded, with answers set by
// the test), running processes, pauses, the uninstaller's mutex, restore points, manifests.

#include "setup/platform/process_runner.h"
#include "setup/platform/program_manifests.h"
#include "setup/platform/program_starter.h"
#include "setup/platform/running_processes.h"
#include "setup/platform/system_restore.h"
#include "setup/platform/waiting.h"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace qvl::fakes {

// Records every command line as the program would see it (its path quoted, then the
// arguments); a command line that contains a key of `results` gets that result, any other
// starts and ends with exit code 0, except a program not named by its full path, which the
// real runner never starts. onRun lets the test act as the program; a wait with a condition
// asks it once the program has run, and gives up when it answers false.
class FakeProcessRunner : public ProcessRunner {
  public:
    std::vector<std::string> commands;
    std::map<std::string, ProcessRun> results;
    std::function<void(const std::string&)> onRun;

    ProcessRun RunAndWait(const ProgramCommand& command, uint32_t) override {
        return RunAndWaitWhile(command, {});
    }
    ProcessRun RunAndWaitWhile(const ProgramCommand& command,
                               const std::function<bool()>& keepWaiting) override {
        const std::string commandLine = CommandLineText(command);
        commands.push_back(commandLine);
        if (!IsFullPath(command.program)) return {winerr::kBadPathname, false, 0};
        if (onRun) onRun(commandLine);
        if (keepWaiting && !keepWaiting()) return {winerr::kSuccess, false, 0};
        for (const auto& [part, result] : results)
            if (commandLine.find(part) != std::string::npos) return result;
        return {0, true, 0};
    }
};

// "start:<line>" and "open:<document>|<folder>"; texts containing a `failing` entry fail.
class FakeProgramStarter : public ProgramStarter {
  public:
    std::vector<std::string> calls;
    std::vector<std::string> failing;

    bool StartProgram(const ProgramCommand& command) override {
        const std::string commandLine = CommandLineText(command);
        calls.push_back("start:" + commandLine);
        return IsFullPath(command.program) && !Fails(commandLine);
    }
    bool OpenDocument(const std::string& document, const std::string& folder) override {
        calls.push_back("open:" + document + "|" + folder);
        return !Fails(document);
    }

  private:
    bool Fails(const std::string& text) const {
        for (const std::string& part : failing)
            if (text.find(part) != std::string::npos) return true;
        return false;
    }
};

// The mutex stays in use for the first `mutexBusyTests` tests.
class FakeWaiting : public Waiting {
  public:
    std::vector<uint32_t> pauses;
    int mutexBusyTests = 0;
    int mutexTests = 0;

    void Pause(uint32_t milliseconds) override { pauses.push_back(milliseconds); }
    bool MutexInUse(const std::string&) override { return ++mutexTests <= mutexBusyTests; }
};

class FakeRunningProcesses : public RunningProcesses {
  public:
    std::vector<RunningProcess> running;
    std::set<uint32_t> unstoppable;
    std::vector<uint32_t> ended;

    std::vector<RunningProcess> ListProcesses() override { return running; }
    bool EndProcess(uint32_t id) override {
        ended.push_back(id);
        return !unstoppable.contains(id);
    }
};

// Without System Restore (the default) every request fails.
class FakeSystemRestore : public SystemRestore {
  public:
    bool available = false;
    int64_t nextSequence = 41;
    std::vector<std::string> calls;

    std::optional<int64_t> BeginSystemChange(const std::string& description, int32_t) override {
        calls.push_back("begin:" + description);
        if (!available) return std::nullopt;
        return ++nextSequence;
    }
    bool EndSystemChange(int64_t sequence) override {
        calls.push_back("end:" + std::to_string(sequence));
        return available;
    }
    bool RemoveRestorePoint(int64_t sequence) override {
        calls.push_back("remove:" + std::to_string(sequence));
        return available;
    }
};

class FakeProgramManifests : public ProgramManifests {
  public:
    std::map<std::string, std::string> embedded;
    std::optional<std::string> EmbeddedManifest(const std::string& program) override {
        auto found = embedded.find(program);
        if (found == embedded.end()) return std::nullopt;
        return found->second;
    }
};

// One of each, ready to hand to the stages.
struct FakeLifecycle {
    FakeProcessRunner runner;
    FakeProgramStarter starter;
    FakeWaiting waiting;
    FakeRunningProcesses processes;
    FakeSystemRestore restore;
    FakeProgramManifests manifests;
};

} // namespace qvl::fakes
