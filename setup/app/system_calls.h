#pragma once
// The start-up's own calls into Windows: the installer mutex, version
// resources, starting and waiting for programs, and the program's resources.

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "setup/platform/program_command.h"
#include "setup/platform/win32/win32_handle.h"

namespace qvl::win32 {

// Held from start-up to the end of the run, so that no Windows Installer
// package starts its execution phase meanwhile. Not waited for.
class InstallerMutex {
  public:
    void Take(DWORD osMajorVersion);
    void Release();
    bool Held() const { return handle_.Valid(); }

  private:
    KernelHandle handle_;
};

// One text value of a file's version resource, or "" on any failure.
std::string GetVersionString(const std::string& exePath, const std::string& valueName);

// Starts a program and waits for it while window events keep running.
// True when it was started; its exit code goes to *exitCode.
bool RunAndWait(const ProgramCommand& command, DWORD* exitCode = nullptr);

// The program's own resource bytes, or nothing.
std::optional<std::vector<unsigned char>> LoadResourceBytes(int id, const char* type);
bool ResourceExists(int id, int type);

// Full path of the running program and its folder (no trailing backslash).
std::string OwnExePath();
std::string FolderOf(const std::string& path);

// Windows major version as the system reports it.
DWORD OsMajorVersion();
// True on 64-bit Windows, for the 64-bit build and a 32-bit build under WOW64 alike.
bool Is64BitWindows();

} // namespace qvl::win32
