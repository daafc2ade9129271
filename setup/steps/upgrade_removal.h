#pragma once
// Removing the version an upgrade replaces with that version's own uninstaller, and taking
// over its registry statements when the old uninstaller is to leave them.

#include "setup/base/report.h"
#include "setup/platform/file_system.h"
#include "setup/platform/process_runner.h"
#include "setup/platform/waiting.h"
#include "setup/steps/step_log.h"

#include <optional>
#include <string>
#include <vector>

namespace qvl {

inline constexpr const char* kUninstallMutexName = "QVLUNINSTALL";
inline constexpr uint32_t kUninstallerFailedExitCode = 2;

// The lines between <REGISTRY> and </REGISTRY> of an uninstall definition file, without the
// old Add/Remove Programs key deletions; none when the file cannot be read.
std::optional<std::vector<std::string>> ReadOldRegistryStatements(FileSystem& files,
                                                                  const std::string& path);

// The old entry's UninstallString, read as its uninstaller and that one's uninstall
// definition file: the uninstaller is started by its path, never by the text as it stands.
struct OldVersion {
    std::string uninstallerPath;
    std::string uninstallFile;
};

struct RemovalServices {
    FileSystem& files;
    ProcessRunner& runner;
    Waiting& waiting;
    StepLog& log;
};

struct RemovalOptions {
    bool leaveOldRegistry = false; // UPGRADELEAVEOLDREGISTRY
    bool quiet = false;            // /QUIET: the old uninstaller shows no window either
};

struct RemovalResult {
    std::optional<Report> failure;              // the upgrade cannot go on
    std::vector<std::string> takenOverRegistry; // with leaveOldRegistry
};

RemovalResult RemoveOldVersion(const RemovalServices& services, const OldVersion& old,
                               const RemovalOptions& options);

} // namespace qvl
