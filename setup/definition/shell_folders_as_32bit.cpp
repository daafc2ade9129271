/*
 * Asks the wrapped shell for a special folder, first swapping the two Program Files numbers for
 * their x86 numbers when remap_ is set; every other number and call passes through unchanged.
 */
#include "setup/definition/shell_folders_as_32bit.h"

#include "setup/definition/special_folder_numbers.h"

namespace qvl {

std::string ShellFoldersAs32Bit::GetSpecialFolderPath(int32_t number, WindowHandle owner) {
    if (remap_) {
        if (number == csidl::kProgramFiles)
            number = csidl::kProgramFilesX86;
        else if (number == csidl::kProgramFilesCommon)
            number = csidl::kProgramFilesCommonX86;
    }
    return shell_.GetSpecialFolderPath(number, owner);
}

} // namespace qvl
