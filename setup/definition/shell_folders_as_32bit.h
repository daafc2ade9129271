#pragma once
// The shell's folders as a 32-bit program sees them.
//
// The installer ships as a 32-bit program, and on 64-bit Windows the shell
// gives 32-bit programs the "Program Files (x86)" folders. A 64-bit build is
// never such a program, so it would get the native folders and take other
// decisions than the shipped program. Wrapped in this view, a 64-bit build
// asks for the 32-bit program folders instead; everything else passes through.

#include "setup/platform/shell_folders.h"

namespace qvl {

// True for the 64-bit build of this program.
inline constexpr bool kThisBuildIs64Bit = sizeof(void*) == 8;

class ShellFoldersAs32Bit final : public ShellFolders {
  public:
    // thisProgramIs64Bit: pass kThisBuildIs64Bit; a 32-bit program already gets
    // its own folders and is passed straight through.
    ShellFoldersAs32Bit(ShellFolders& shell, bool thisProgramIs64Bit)
        : shell_(shell), remap_(thisProgramIs64Bit) {}

    std::string GetSpecialFolderPath(int32_t number, WindowHandle owner) override;
    std::string GetWindowsFolderPath() override { return shell_.GetWindowsFolderPath(); }
    std::string GetSystemFolderPath() override { return shell_.GetSystemFolderPath(); }
    std::string GetSystemWow64FolderPath() override { return shell_.GetSystemWow64FolderPath(); }

  private:
    ShellFolders& shell_;
    bool remap_;
};

} // namespace qvl
