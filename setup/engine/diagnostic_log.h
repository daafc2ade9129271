#pragma once
// Diagnostic mode's log: it opens where an installation's log would, holds the
// header with the machine report and nothing else, and is closed and kept, then
// opened in Notepad for the user to read or send on. Nothing is installed.

#include "setup/base/report.h"
#include "setup/engine/install_log.h"
#include "setup/engine/install_log_header.h"
#include "setup/platform/file_system.h"
#include "setup/platform/program_starter.h"

namespace qvl {

struct DiagnosticLogServices {
    InstallLog& log;
    FileSystem& files;
    ProgramStarter& starter;
};

// Writes the log and shows it with the system folder's notepad.exe when there
// is one. The program ends afterwards in any case: the outcome carries the
// fatal notice when no place for the log could be written.
Outcome WriteAndShowDiagnosticLog(DiagnosticLogServices& services, const LogHeaderFacts& facts,
                                  const DiagnosticReport& report);

} // namespace qvl
