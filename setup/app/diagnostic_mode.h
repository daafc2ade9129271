#pragma once
// Diagnostic mode ("/DIAG" as the whole command line), where start-up ends in
// place of a window: the machine is measured, the log with its report is
// written, kept and opened in Notepad, and the program ends. Nothing is
// installed.

#include "setup/app/setup_program.h"
#include "setup/app/startup_data.h"

namespace qvl::win32 {

// Ends the program, through its single exit.
void RunDiagnosticMode(SetupProgram& program, const StartupData& data);

} // namespace qvl::win32
