#pragma once
// The silent driver: at the silent levels, and for every package under /QUIET,
// it confirms the installation the way a user of the window would who
// accepted the proposed folder, the link options and the agreement.

#include "setup/app/install_host.h"
#include "setup/app/patch_installer.h"
#include "setup/app/setup_program.h"
#include "setup/app/startup_data.h"

namespace qvl::win32 {

// Installs and ends the program; a patch goes through the patch window's Next.
[[noreturn]] void RunSilently(SetupProgram& program, const StartupData& data,
                              SetupInstallHost& host, PatchInstaller& patch);

} // namespace qvl::win32
