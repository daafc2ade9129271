#include "setup/platform/win32/dll_search_policy.h"

#include <windows.h>

#include "setup/platform/win32/kernel_function.h"
#include "setup/platform/win32/system_library.h"

namespace qvl::win32 {

bool LimitDllSearchToSystemFolder() {
    // Windows 8, and Vista and 7 with the update that brought AddDllDirectory.
    if (const auto limit =
            FindKernelFunction<decltype(::SetDefaultDllDirectories)>("SetDefaultDllDirectories");
        limit != nullptr && limit(LOAD_LIBRARY_SEARCH_SYSTEM32))
        return true;
    // Older systems keep the program's folder in the search: system_library.h loads every DLL
    // that is not a KnownDLL by its full path there.
    if (const auto setDirectory =
            FindKernelFunction<decltype(::SetDllDirectoryW)>("SetDllDirectoryW"))
        setDirectory(L"");
    return false;
}

void LoadImplicitSystemLibrariesFirst() {
    // None of them is a KnownDLL. A system without one of them (cryptbase and profapi came with
    // Windows 7) simply does not load it.
    for (const wchar_t* name : {L"version.dll", L"cryptbase.dll", L"profapi.dll"})
        LoadSystemLibrary(name);
}

void LoadWindowSystemLibraries() {
    static bool loaded = false;
    if (loaded) return;
    loaded = true;
    for (const wchar_t* name : {L"uxtheme.dll", L"dwmapi.dll", L"winmm.dll", L"msimg32.dll"})
        LoadSystemLibrary(name);
}

bool CommandLineAsksForNoWindows(const wchar_t* commandLine) {
    if (commandLine == nullptr) return false;
    constexpr wchar_t kQuiet[] = L"/QUIET";
    for (const wchar_t* start = commandLine; *start != L'\0'; ++start) {
        const wchar_t* at = start;
        const wchar_t* wanted = kQuiet;
        while (*wanted != L'\0' && *at != L'\0' &&
               (*at >= L'a' && *at <= L'z' ? *at - L'a' + L'A' : *at) == *wanted) {
            ++at;
            ++wanted;
        }
        if (*wanted == L'\0') return true;
    }
    return false;
}

} // namespace qvl::win32
