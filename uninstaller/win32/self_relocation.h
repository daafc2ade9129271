#pragma once
// The uninstaller runs from the folder it deletes. The copy started from
// there hands the work to a private copy in the temp folder and ends; that
// copy removes itself and its folder once it is done.

#include "setup/platform/win32/win32_handle.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qvl::uninstaller::win32 {

// Starts the private copy with the same arguments and returns its exit code
// once it holds the uninstall mutex (or ended). Empty when no copy could be
// made: the work is then done here.
std::optional<int> HandOverToPrivateCopy(const std::string& arguments);

// In the private copy: waits until the original process has ended, so its
// file can be deleted.
void WaitForOriginal(uint32_t processId);

// In the private copy: deletes this program and its folder after it ends.
void RemovePrivateCopyAfterExit();

// The path of this program.
std::string RunningProgramPath();

// Without a private copy (under /QUIET the caller waits for this process and
// its exit code): deletes this program after it ends, then the folders in
// order, each when empty.
void RemoveRunningProgramAfterExit(const std::vector<std::string>& folders);

// Held while the uninstaller works; a waiting setup program tests it.
class UninstallMutex {
  public:
    UninstallMutex();
    ~UninstallMutex();
    UninstallMutex(const UninstallMutex&) = delete;
    UninstallMutex& operator=(const UninstallMutex&) = delete;

  private:
    qvl::win32::FileHandle handle_;
};

} // namespace qvl::uninstaller::win32
