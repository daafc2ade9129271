#include "setup/platform/win32/dll_search_policy.h"

#include <windows.h>

#include "setup/platform/win32/kernel_function.h"
#include "setup/platform/win32/system_library.h"

namespace qvl::win32 {

void LimitDllSearchToSystemFolder() {
    // Windows 8, and Vista and 7 with the update that brought AddDllDirectory.
    if (const auto limit =
            FindKernelFunction<decltype(::SetDefaultDllDirectories)>("SetDefaultDllDirectories");
        limit != nullptr && limit(LOAD_LIBRARY_SEARCH_SYSTEM32))
        return;
    // Older systems keep the program's folder in the search: system_library.h loads every DLL
    // that is not a KnownDLL by its full path there.
    if (const auto setDirectory =
            FindKernelFunction<decltype(::SetDllDirectoryW)>("SetDllDirectoryW"))
        setDirectory(L"");
}

void LoadImplicitSystemLibrariesFirst() {
    // None of them is a KnownDLL. A system without one of them (cryptbase and profapi came with
    // Windows 7) simply does not load it.
    for (const wchar_t* name : {L"uxtheme.dll", L"dwmapi.dll", L"version.dll", L"winmm.dll",
                                L"msimg32.dll", L"cryptbase.dll", L"profapi.dll"})
        LoadSystemLibrary(name);
}

} // namespace qvl::win32
