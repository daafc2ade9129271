#pragma once
// The system's DLLs that are not KnownDLLs (version, wininet, sensapi, comctl32, winmm,
// srclient, ...), loaded on demand from the system folder only. Imported statically, or loaded
// by plain name, such a DLL is looked for in the program's folder first, where anyone may have
// put a file of that name. The programs import only KnownDLLs; everything else is reached
// through the typed wrappers built on this (system_comctl32.h, system_version.h,
// system_wininet.h, system_sensapi.h, system_winmm.h), which callers use like the functions they
// stand for.

#include <windows.h>

#include <string>

namespace qvl::win32 {

// The system's copy of a DLL by file name, e.g. L"version.dll"; nullptr when the system has
// none. It stays loaded for the program's life. A name the program's manifest redirects
// (comctl32 version 6) comes from the system's side-by-side store, as the manifest asks. Makes
// system calls only: usable before the C runtime has started.
HMODULE LoadSystemLibrary(const wchar_t* name);

// A function of a system DLL, or nullptr when the DLL or the function is missing.
FARPROC FindSystemLibraryFunction(const wchar_t* library, const char* function);

template <typename Function>
Function* FindSystemFunction(const wchar_t* library, const char* function) {
    return reinterpret_cast<Function*>(
        reinterpret_cast<void*>(FindSystemLibraryFunction(library, function)));
}

// What a wrapper gives for a function the system lacks: the function's own failure value, with
// ERROR_PROC_NOT_FOUND as the last error, so the caller takes its usual failure path.
template <typename Result> Result MissingSystemFunction(Result failure) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return failure;
}

// A DLL by full path, e.g. a component the install placed, with the DLLs it imports taken from
// its own folder and the system folder (never from setup's folder).
HMODULE LoadLibraryWithItsFolder(const std::string& path);

} // namespace qvl::win32

// The function of that name in a system DLL, typed as the SDK declares it.
#define QVL_SYSTEM_FUNCTION(library, name)                                                         \
    ::qvl::win32::FindSystemFunction<decltype(::name)>(library, #name)
