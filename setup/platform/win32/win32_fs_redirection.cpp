#include "setup/platform/win32/win32_fs_redirection.h"

#include <windows.h>

#include "setup/platform/win32/win32_wow64_view.h"

namespace qvl::win32 {

#ifdef _WIN64

// The 64-bit build switches the redirection of its own view of a 32-bit
// program; the state saved lives there, one for the process.
WinError Win32FsRedirection::DisableFsRedirection() {
    ProcessWow64View().DisableRedirection();
    return winerr::kSuccess;
}
WinError Win32FsRedirection::RevertFsRedirection() {
    ProcessWow64View().RevertRedirection();
    return winerr::kSuccess;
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

WinError LastErrorUnless(BOOL succeeded) {
    return succeeded != FALSE ? winerr::kSuccess : static_cast<WinError>(GetLastError());
}

} // namespace

WinError Win32FsRedirection::DisableFsRedirection() {
    auto disable = FindKernelCall<DisableFn>("Wow64DisableWow64FsRedirection");
    if (disable == nullptr) return winerr::kCallNotImplemented;
    return LastErrorUnless(disable(&cookie_));
}

WinError Win32FsRedirection::RevertFsRedirection() {
    auto revert = FindKernelCall<RevertFn>("Wow64RevertWow64FsRedirection");
    if (revert == nullptr) return winerr::kCallNotImplemented;
    return LastErrorUnless(revert(cookie_));
}

#endif

} // namespace qvl::win32
