#pragma once
// The second half of start-up: refuses systems and users the product cannot
// be installed for, runs the requirement checks and proposes the
// installation folder. Decisions only; the caller shows the reports, ends
// the program on a fatal one, and carries the calls into other modules.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "setup/base/report.h"
#include "setup/base/run_state.h"
#include "setup/definition/settings.h"
#include "setup/environment/platform_info.h"
#include "setup/environment/requirement_checks.h"
#include "setup/platform/file_system.h"
#include "setup/platform/process_runner.h"
#include "setup/platform/redirection.h"
#include "setup/platform/registry.h"
#include "setup/platform/system_facts.h"

namespace qvl {

// QVLVersion: "major.minor" of the program, or for a major version 0 the
// text after "QVL SETUP V" in the version resource's comments.
std::string OwnVersionText(int major, int minor, const std::string& comments,
                           const std::string& comments2);

struct InstallLoadServices {
    SystemFacts& facts;
    Registry& registry;
    FileSystem& files;
    FsRedirection& redirection;
    ProcessRunner& runner;
    MessageLookup message;
    std::function<AfterComponentWindow(const MissingComponent&)> showMissingComponent;
    // Calls into other modules, in the order Install Load makes them.
    std::function<void()> findSystemFolders;
    std::function<void()> startAudio;
    // Program Files folders, folder tokens, then the settings' second pass.
    std::function<Outcome()> resolveFoldersAndReadPass1;
    // The per-user installation test: the base folder it chose, or nothing
    // when such a user cannot install the product.
    std::function<std::optional<std::string>()> checkNonAdminInstall;
    std::function<void(int16_t mode)> convertLinkScope; // 1 current user, 2 all users
    std::function<void()> detectLinkScope;
    uint32_t customCheckTimeoutMs = 5 * 60 * 1000;
};

struct InstallLoadState {
    RunState& run;
    InstallMembers& install;
    SetupSettings& settings;
    const PlatformInfo& platform;
    std::string ownVersion; // QVLVersion, see OwnVersionText
};

struct InstallLoadResult {
    // Shown in order; then the fatal one, which ends the program.
    Outcome outcome;
    // The missing-component window ended the program after its own notice.
    bool endedByWindow = false;
    bool bypassedChecks = false;
    RequirementMeasures measures;
    bool registry64BitView = false; // the view selected for the installation
    std::string dir1Path;           // where the folder list stands at the end
    std::vector<std::string> log;   // what happened, for the installation log
    bool Continues() const { return outcome.ok() && !endedByWindow; }
};

InstallLoadResult RunInstallLoad(InstallLoadState& state, InstallLoadServices& services);

// The handler for any other error: ends at every silent level, with the
// return-error line at the very silent one.
Report UnknownInstallLoadError(int errorNumber);

} // namespace qvl
