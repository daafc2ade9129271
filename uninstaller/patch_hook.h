#pragma once
// A patch adds "<uninstaller> <its own QVLun file> /AUTO" to the program's
// <RUNPROGRAMS>, so removing the program removes the patch first. Removing
// the patch alone takes that line out again.

#include "setup/platform/file_system.h"
#include "uninstaller/removal_report.h"

#include <string>

namespace qvl::uninstaller {

// The text of patchedText without the hook lines that run patchFile; the
// <RUNPROGRAMS> block goes when nothing else is left in it.
std::string WithoutPatchHook(const std::string& patchedText, const std::string& patchFile);

// Rewrites the patched program's uninstall file, keeping its attributes. A
// patched program that is gone already leaves nothing to do.
void RemovePatchHook(FileSystem& files, const std::string& patchedFile,
                     const std::string& patchFile, RemovalReport& report);

} // namespace qvl::uninstaller
