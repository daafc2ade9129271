#pragma once
// The shell's program starters, from shell32.dll when first called. shell32 is a KnownDLL;
// a program that imports it pulls in the window and drawing DLLs as it starts, which a
// program that only starts another (the launcher) need not pay for.

#include <windows.h>

#include <shellapi.h>

namespace qvl::win32::shell32 {

HINSTANCE ShellExecuteA(HWND window, const char* verb, const char* file, const char* parameters,
                        const char* folder, int show);
BOOL ShellExecuteExA(SHELLEXECUTEINFOA* info);

} // namespace qvl::win32::shell32
