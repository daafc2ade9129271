#pragma once
// The Win32 services of the product's life cycle: running processes, starting programs
// without waiting, pauses and the uninstaller's mutex, System Restore and manifests.

#include "setup/platform/program_manifests.h"
#include "setup/platform/program_starter.h"
#include "setup/platform/running_processes.h"
#include "setup/platform/system_restore.h"
#include "setup/platform/waiting.h"

namespace qvl::win32 {

// A Toolhelp snapshot with each process's full image name; the debug privilege is on while
// processes are opened and ended.
class Win32RunningProcesses final : public RunningProcesses {
  public:
    std::vector<RunningProcess> ListProcesses() override;
    bool EndProcess(uint32_t id) override;
};

class Win32ProgramStarter final : public ProgramStarter {
  public:
    bool StartProgram(const ProgramCommand& command) override;
    bool OpenDocument(const std::string& document, const std::string& folder) override;
};

class Win32Waiting final : public Waiting {
  public:
    void Pause(uint32_t milliseconds) override;
    bool MutexInUse(const std::string& name) override;
};

// srclient.dll is loaded when first needed; a system without it fails every request.
class Win32SystemRestore final : public SystemRestore {
  public:
    std::optional<int64_t> BeginSystemChange(const std::string& description,
                                             int32_t restorePointType) override;
    bool EndSystemChange(int64_t sequenceNumber) override;
    bool RemoveRestorePoint(int64_t sequenceNumber) override;
};

class Win32ProgramManifests final : public ProgramManifests {
  public:
    std::optional<std::string> EmbeddedManifest(const std::string& program) override;
};

// Turns a privilege of this process's token on or off; true when it was assigned.
bool SetTokenPrivilege(const char* privilege, bool enable);

// Restarts Windows. On the NT family without the shutdown privilege nothing happens and
// nothing is said.
void RestartComputer(bool ntFamily);

} // namespace qvl::win32
