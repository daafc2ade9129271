#include "setup/platform/win32/win32_fs_redirection.h"

#include <windows.h>

namespace qvl::win32 {

#ifdef _WIN64

bool Win32FsRedirection::DisableFsRedirection() {
    return true;
}
bool Win32FsRedirection::RevertFsRedirection() {
    return true;
}

#else

namespace {

using DisableFn = BOOL(WINAPI*)(PVOID*);
using RevertFn = BOOL(WINAPI*)(PVOID);

// Looked up at each call: Windows before 64-bit XP has no such exports, and
// the program must still load there.
template <typename Fn> Fn FindKernelCall(const char* name) {
    HMODULE kernel = GetModuleHandleA("kernel32.dll");
    if (kernel == nullptr) return nullptr;
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(kernel, name)));
}

} // namespace

bool Win32FsRedirection::DisableFsRedirection() {
    auto disable = FindKernelCall<DisableFn>("Wow64DisableWow64FsRedirection");
    return disable != nullptr && disable(&cookie_) != FALSE;
}

bool Win32FsRedirection::RevertFsRedirection() {
    auto revert = FindKernelCall<RevertFn>("Wow64RevertWow64FsRedirection");
    return revert != nullptr && revert(cookie_) != FALSE;
}

#endif

} // namespace qvl::win32
