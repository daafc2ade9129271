#pragma once
// A kernel32 function that older Windows lacks, looked up by name, so that the program still
// starts there. Makes system calls only: usable before the C runtime has started.

#include <windows.h>

namespace qvl::win32 {

// Function is the type the SDK declares, e.g. decltype(::SetDefaultDllDirectories); nullptr
// when this kernel32 has no such export.
template <typename Function> Function* FindKernelFunction(const char* name) {
    HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    if (kernel == nullptr) return nullptr;
    return reinterpret_cast<Function*>(reinterpret_cast<void*>(GetProcAddress(kernel, name)));
}

} // namespace qvl::win32
