/*
 * Registers and unregisters self-registering components, either in this process by calling the
 * named entry point through the component host, or through regsvr32.exe in the given system
 * folder. The route is chosen by whether the component's bitness matches this process's. Each
 * route first confirms the file exists, and returns true only when the host reports success.
 */
#include "setup/engine/registration.h"

#include "setup/base/file_helpers.h"

namespace qvl {

bool RegSvr32Functions::CallInProcess(const std::string& path, const char* entryPoint) {
    bool listed = false;
    // The path itself is searched, with no wildcard; the callback stops at the first entry, and a
    // folder of that name leaves listed false.
    files_.FindFiles(path, [&listed](const FindEntry& entry) {
        listed = !entry.IsFolder();
        return !listed;
    });
    if (!listed) return false;
    // The call is bounded by kRegistrationTimeoutMs, 10,000 milliseconds.
    return host_.CallEntryPoint(path, entryPoint, kRegistrationTimeoutMs) == winerr::kSuccess;
}

bool RegSvr32Functions::RunRegSvr32(const std::string& systemFolder, const std::string& switches,
                                    const std::string& path) {
    std::string program = systemFolder + "\\regsvr32.exe";
    // A missing regsvr32.exe fails without starting anything.
    if (!PathExists(files_, program)) return false;
    // Quoted, so that a path with blanks names one file and nothing more.
    return host_.RunAndWait(program, switches + " \"" + path + "\"") == winerr::kSuccess;
}

bool RegSvr32Functions::RegisterComponent(const std::string& path) {
    return CallInProcess(path, "DllRegisterServer");
}

bool RegSvr32Functions::UnregisterComponent(const std::string& path) {
    return CallInProcess(path, "DllUnregisterServer");
}

bool RegSvr32Functions::RegisterComponent64(const std::string& systemFolder,
                                            const std::string& path) {
    return RunRegSvr32(systemFolder, "/s", path);
}

bool RegSvr32Functions::UnregisterComponent64(const std::string& systemFolder,
                                              const std::string& path) {
    return RunRegSvr32(systemFolder, "/u /s", path);
}

bool RegSvr32Functions::Register(const std::string& systemFolder, const std::string& path,
                                 bool is64) {
    // Matching bitness runs in process; for example, a 64-bit component in a 32-bit process goes
    // to regsvr32.exe instead.
    if (is64 == host_.ProcessIs64Bit()) return RegisterComponent(path);
    return RegisterComponent64(systemFolder, path);
}

bool RegSvr32Functions::Unregister(const std::string& systemFolder, const std::string& path,
                                   bool is64) {
    if (is64 == host_.ProcessIs64Bit()) return UnregisterComponent(path);
    return UnregisterComponent64(systemFolder, path);
}

} // namespace qvl
