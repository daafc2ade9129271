#pragma once
// RegSvr32Functions: registering and unregistering self-registering
// components. Components of this process's bitness run their entry point
// here, bounded to 10 seconds; the others go to the system's regsvr32.exe.

#include "setup/platform/component_host.h"
#include "setup/platform/file_system.h"

#include <string>

namespace qvl {

inline constexpr uint32_t kRegistrationTimeoutMs = 10000;

class RegSvr32Functions {
  public:
    RegSvr32Functions(FileSystem& files, ComponentHost& host) : files_(files), host_(host) {}

    // DllRegisterServer / DllUnregisterServer in this process. False when the
    // file is missing, cannot be loaded, has no such entry point, or the call
    // did not return within 10 seconds.
    bool RegisterComponent(const std::string& path);
    bool UnregisterComponent(const std::string& path);
    // systemFolder\regsvr32.exe /s (or /u /s) path. True when the program
    // could be started, whatever it reported.
    bool RegisterComponent64(const std::string& systemFolder, const std::string& path);
    bool UnregisterComponent64(const std::string& systemFolder, const std::string& path);

    // The one the system file replacement uses: in this process when the
    // component has this process's bitness, else the registration program.
    bool Register(const std::string& systemFolder, const std::string& path, bool is64);
    bool Unregister(const std::string& systemFolder, const std::string& path, bool is64);

  private:
    bool CallInProcess(const std::string& path, const char* entryPoint);
    bool RunRegSvr32(const std::string& systemFolder, const std::string& switches,
                     const std::string& path);

    FileSystem& files_;
    ComponentHost& host_;
};

} // namespace qvl
