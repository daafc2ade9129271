#pragma once
// The uninstaller's command line. Removal: the uninstall definition file's
// path (quoted or not), then any of /AUTO, /NS, /NR, /QUIET. Registration
// after a restart: /PROCREG: and the installation folder.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qvl::uninstaller {

struct UninstallCommand {
    enum class Kind { Remove, RegisterAfterRestart };
    Kind kind = Kind::Remove;
    std::string uninstallFile;  // Remove
    std::string folder;         // RegisterAfterRestart
    bool automatic = false;     // /AUTO: no confirmation
    bool noSummary = false;     // /NS: no result notice
    bool noRegistry = false;    // /NR: the old registry statements stay (an upgrade takes them
                                // over) and no restart is asked for
    bool quiet = false;         // /QUIET: no window at all
    uint32_t relocatedFrom = 0; // /RELOCATED:<id>: this is the private copy that the
                                // process <id> started, so the original can be deleted
    bool ShowsWindows() const { return !quiet; }
};

// The arguments as GetCommandLine gives them after the program's own name.
// Empty when no file or folder is named.
std::optional<UninstallCommand> ParseUninstallCommand(std::string_view arguments);

// The arguments of a whole command line: the first word (quoted or not) dropped.
std::string_view ArgumentsOf(std::string_view commandLine);

} // namespace qvl::uninstaller
