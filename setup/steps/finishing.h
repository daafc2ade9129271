#pragma once
// What happens when the user closes the success window or the wizard's last page: the
// closing message, the restart, the product's program and its README. The program is started
// here only when it must run elevated; otherwise the launcher that started setup opens it,
// reading the return file, so that it runs with the user's own rights.

#include "setup/base/registry_helpers.h"
#include "setup/base/report.h"
#include "setup/base/run_state.h"
#include "setup/definition/settings.h"
#include "setup/platform/file_system.h"
#include "setup/platform/program_starter.h"

#include <optional>
#include <string>

namespace qvl {

inline constexpr const char* kLauncherReturnFile = "QVLBSreturn.dat";
inline constexpr const char* kUpdaterReturnFile = "QVLIUBSreturn.dat";

// The boxes of the success window (or the wizard's last page) as the user left them.
struct FinishingChoices {
    bool restartBoxShown = false;
    bool doNotRestartChecked = false; // "Do not restart now - I will restart later"
    bool openProgramShown = false;
    bool openProgramChecked = false;
    bool readmeShown = false;
    bool readmeChecked = false;
};

// In the order they are carried out.
struct FinishingPlan {
    std::optional<Report> closingMessage; // MSGONSUCCESSEND
    bool restart = false;                 // the window hides first; nothing after it runs
    bool openProgram = false;
    bool openReadme = false;
};

FinishingPlan PlanFinishing(const SetupSettings& settings, const FinishingChoices& choices);

// Without a window to show (a silent run that needs no restart) the program is opened unless
// "/NOAUTORUN" is given.
bool OpensProgramWithoutWindow(const SetupSettings& settings, const RunState& run);

struct OpenServices {
    FileSystem& files;
    ProgramStarter& starter;
    RegistryHelpers& registry; // the builder's helper library for starting without elevation
};

struct OpenInputs {
    const SetupSettings& settings; // OPENPROGRAM, OPENREADME, REQUIRESELEVATEDADMIN
    const RunState& run;           // folders, the command line
    uint32_t windowsMajorVersion = 0;
    bool is64BitWindows = false;
};

// Never report an error: what cannot be started is not started.
void OpenProgram(const OpenServices& services, const OpenInputs& inputs);
void OpenReadme(const OpenServices& services, const OpenInputs& inputs);

} // namespace qvl
