#pragma once
// The windows around an install's life cycle, shown the program's way: the question before
// blocking programs are ended, and what follows a successful install.

#include "setup/app/setup_program.h"
#include "setup/definition/settings.h"
#include "setup/environment/platform_info.h"

namespace qvl::win32 {

// InstallQuestion, modal; true when the user lets setup end the programs. The silent levels
// never ask: their answer is yes.
bool AskInstallQuestion(const SetupProgram& program, bool patch);

// After a successful install: the success window and the finishing actions the user chose
// there, or for a silent run the product's program.
void FinishSuccessfulInstall(SetupProgram& program, const SetupSettings& settings,
                             const PlatformInfo& platform);

} // namespace qvl::win32
