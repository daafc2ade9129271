#include "setup/platform/win32/system_shell32.h"

#include "setup/platform/win32/system_library.h"

namespace qvl::win32::shell32 {

namespace {
constexpr const wchar_t* kLibrary = L"shell32.dll";
}

HINSTANCE ShellExecuteA(HWND window, const char* verb, const char* file, const char* parameters,
                        const char* folder, int show) {
    static const auto real = QVL_SYSTEM_FUNCTION(kLibrary, ShellExecuteA);
    // The shell's own "out of memory" value (0) stands for a shell without the function.
    return real ? real(window, verb, file, parameters, folder, show)
                : MissingSystemFunction<HINSTANCE>(nullptr);
}

BOOL ShellExecuteExA(SHELLEXECUTEINFOA* info) {
    static const auto real = QVL_SYSTEM_FUNCTION(kLibrary, ShellExecuteExA);
    return real ? real(info) : MissingSystemFunction<BOOL>(FALSE);
}

} // namespace qvl::win32::shell32
