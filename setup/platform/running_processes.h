#pragma once
// The processes running on the machine, and ending one of them.

#include <cstdint>
#include <string>
#include <vector>

namespace qvl {

struct RunningProcess {
    std::string imagePath; // the full path of its program, as the system reveals it
    uint32_t id = 0;
    // Setup's own process, the one that started it (a bootstrapper, the shell), or one that
    // setup started (an old version's uninstaller, a check program it waits for): never ended,
    // wherever its program lies.
    bool belongsToSetup = false;
};

class RunningProcesses {
  public:
    virtual ~RunningProcesses() = default;
    // Every process whose program path can be read; the others are left out.
    virtual std::vector<RunningProcess> ListProcesses() = 0;
    // Terminates the process with exit code 0; true when the system did so.
    virtual bool EndProcess(uint32_t id) = 0;
};

} // namespace qvl
