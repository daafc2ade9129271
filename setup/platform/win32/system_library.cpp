#include "setup/platform/win32/system_library.h"

#include "setup/platform/win32/kernel_function.h"

namespace qvl::win32 {

namespace {

// The LOAD_LIBRARY_SEARCH_* flags came with AddDllDirectory: Windows 8, and Vista and 7 with
// its update. Without them LoadLibraryEx refuses the flags.
bool SearchFlagsSupported() {
    return FindKernelFunction<decltype(::AddDllDirectory)>("AddDllDirectory") != nullptr;
}

// Whether the active activation context (the manifest) maps the name to a side-by-side
// assembly; the loader then takes it from the system's store, whatever the search order.
bool RedirectedByManifest(const wchar_t* name) {
    const auto find =
        FindKernelFunction<decltype(::FindActCtxSectionStringW)>("FindActCtxSectionStringW");
    if (find == nullptr) return false;
    ACTCTX_SECTION_KEYED_DATA data{};
    data.cbSize = sizeof data;
    return find(0, nullptr, ACTIVATION_CONTEXT_SECTION_DLL_REDIRECTION, name, &data) != FALSE;
}

// The full path of a file in the system folder; false when it does not fit.
bool InSystemFolder(const wchar_t* name, wchar_t (&path)[MAX_PATH]) {
    const UINT length = GetSystemDirectoryW(path, MAX_PATH);
    if (length == 0 || length + 1 + lstrlenW(name) >= MAX_PATH) return false;
    lstrcatW(path, L"\\");
    lstrcatW(path, name);
    return true;
}

} // namespace

HMODULE LoadSystemLibrary(const wchar_t* name) {
    if (SearchFlagsSupported()) return LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    // Older systems: a name the manifest redirects is safe by name (the manifest's version
    // would be lost through a path); any other is loaded by its full path in the system
    // folder, its own imports looked for there first.
    if (RedirectedByManifest(name)) return LoadLibraryW(name);
    wchar_t path[MAX_PATH] = {};
    if (!InSystemFolder(name, path)) return nullptr;
    return LoadLibraryExW(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

FARPROC FindSystemLibraryFunction(const wchar_t* library, const char* function) {
    HMODULE module = LoadSystemLibrary(library);
    return module != nullptr ? GetProcAddress(module, function) : nullptr;
}

HMODULE LoadLibraryWithItsFolder(const std::string& path) {
    if (SearchFlagsSupported())
        return LoadLibraryExA(path.c_str(), nullptr,
                              LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
    return LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

} // namespace qvl::win32
