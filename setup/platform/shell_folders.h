#pragma once
// Where Windows keeps its own folders: shell special folders by their CSIDL
// number and the Windows and system folders. Every answer is a path in the
// ANSI code page, or the empty text when the system has none.

#include <cstdint>
#include <string>

namespace qvl {

namespace csidl {
inline constexpr int32_t kDesktop = 0x00;
inline constexpr int32_t kPrograms = 0x02;
inline constexpr int32_t kPersonal = 0x05;
inline constexpr int32_t kStartup = 0x07;
inline constexpr int32_t kStartMenu = 0x0B;
inline constexpr int32_t kFonts = 0x14;
inline constexpr int32_t kAppData = 0x1A;
inline constexpr int32_t kLocalAppData = 0x1C;
inline constexpr int32_t kWindows = 0x24;
inline constexpr int32_t kSystem = 0x25;
inline constexpr int32_t kProgramFiles = 0x26;
inline constexpr int32_t kProgramFilesX86 = 0x2A;
inline constexpr int32_t kProgramFilesCommon = 0x2B;
inline constexpr int32_t kProgramFilesCommonX86 = 0x2C;
} // namespace csidl

// A window handle as a number; 0 is no owner window.
using WindowHandle = uintptr_t;

class ShellFolders {
  public:
    virtual ~ShellFolders() = default;

    // The shell's path for special folder number (SHGetSpecialFolderLocation
    // and SHGetPathFromIDList, 260 characters, cut at the first NUL).
    virtual std::string GetSpecialFolderPath(int32_t number, WindowHandle owner) = 0;
    // GetWindowsDirectory / GetSystemDirectory with 256 characters, cut at the
    // first NUL.
    virtual std::string GetWindowsFolderPath() = 0;
    virtual std::string GetSystemFolderPath() = 0;
    // GetSystemWow64Directory: the 32-bit system folder of 64-bit Windows;
    // empty where Windows has none or lacks the call.
    virtual std::string GetSystemWow64FolderPath() = 0;
};

} // namespace qvl
