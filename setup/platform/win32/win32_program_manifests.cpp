/*
 * Reads a program's embedded application manifest without running it, and returns the raw bytes as
 * text. It returns nothing when the file won't load or has no manifest of a usable size.
 */
#include "setup/platform/win32/win32_lifecycle_services.h"

#include <windows.h>

#include "setup/platform/win32/win32_handle.h"
#include "setup/platform/win32/win32_wow64_view.h"

namespace qvl::win32 {

std::optional<std::string> Win32ProgramManifests::EmbeddedManifest(const std::string& program) {
    // As data only: nothing of the program runs.
    ModuleHandle module(LoadLibraryExA(ViewedPath(program).c_str(), nullptr,
                                       LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
    if (!module.Valid()) return std::nullopt;
    // Type 24 with id 1 is the manifest the system applies when the program starts.
    HRSRC found = FindResourceA(module.Get(), MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));
    if (!found) return std::nullopt;
    const DWORD size = SizeofResource(module.Get(), found);
    if (size < 1 || size > 64000) return std::nullopt;
    HGLOBAL loaded = LoadResource(module.Get(), found);
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    if (!bytes) return std::nullopt;
    // The bytes live inside the loaded module, so they are copied before module's scope ends.
    return std::string(static_cast<const char*>(bytes), size);
}

} // namespace qvl::win32
