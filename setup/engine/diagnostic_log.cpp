#include "setup/engine/diagnostic_log.h"

#include "setup/base/file_helpers.h"

namespace qvl {

Outcome WriteAndShowDiagnosticLog(DiagnosticLogServices& services, const LogHeaderFacts& facts,
                                  const DiagnosticReport& report) {
    InstallLog& log = services.log;
    if (!log.Open(facts.settings.name, LogPlacesOf(facts.run, facts.install)))
        return Outcome::Ending(LogNotCreatedReport());
    WriteLogHeader(log, facts, &report);
    log.Close(facts.install.programPath);

    // By its full path, never found through a search; the log's path always holds a blank.
    const std::string notepad = facts.run.systemFolder + "\\notepad.exe";
    if (!facts.run.systemFolder.empty() && PathExists(services.files, notepad))
        services.starter.StartProgram({notepad, "\"" + log.FilePath() + "\""});
    return Outcome::Ended();
}

} // namespace qvl
