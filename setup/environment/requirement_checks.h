#pragma once
// The component and hardware requirements checked at start-up: .NET
// Framework, Internet Explorer, Flash, memory, processor speed, display size
// and colour depth. Everything is measured first, then the first unmet
// requirement is reported; a missing .NET Framework or Flash player may go to
// the missing-component window instead.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "setup/base/report.h"
#include "setup/definition/settings.h"
#include "setup/environment/component_detection.h"
#include "setup/environment/cpu_speed.h"
#include "setup/environment/platform_info.h"
#include "setup/environment/size_figure.h"
#include "setup/platform/file_system.h"
#include "setup/platform/registry.h"
#include "setup/platform/system_facts.h"

namespace qvl {

// Message N of the active language.
using MessageLookup = std::function<std::string(int)>;

// What the missing-component window is asked to offer: ".NET Framework 3.5"
// or "FLASH", and how it may be had ("1" to "3"; "0" never reaches it).
struct MissingComponent {
    std::string program;
    std::string download;
};

enum class AfterComponentWindow { GoOn, End };

struct RequirementServices {
    SystemFacts& facts;
    Registry& registry;
    FileSystem& files;
    std::string systemFolder;
    uint32_t installViewFlag = 0; // the registry view of the installation
    MessageLookup message;
    bool english = true; // language base 100
    // Shows the window modally; End when it ended the installation.
    std::function<AfterComponentWindow(const MissingComponent&)> showMissingComponent;
};

// Everything measured, for the log and for the messages.
struct RequirementMeasures {
    DotNetDetection dotNet;
    std::string internetExplorer, flash, windowsInstaller;
    std::optional<MemoryFigures> memory;
    CpuSpeedCheck cpu;
    ScreenAnswer screen;
    int32_t colorDepth = -1; // -1 unknown
};

struct RequirementResult {
    Outcome outcome; // fatal: stop with this report
    bool endedByWindow = false;
    RequirementMeasures measures;
    std::optional<MissingComponent> missingComponent; // the last one offered
};

// Bits per pixel; -1 when Windows answers below 2 or nothing.
int32_t ColorDepthOf(SystemFacts& facts);

// Total memory (rounded to the size it was sold as) and what is free; nothing
// when Windows cannot tell.
std::optional<MemoryFigures> MeasureMemory(SystemFacts& facts);

// In diagnostic mode (the whole command line is "/DIAG") no failure is reported.
RequirementResult CheckRequirements(const SetupSettings& settings, const PlatformInfo& platform,
                                    const std::string& commandArgs, RequirementServices& services);

// DOTNETVERSION against what was found: absent, not the exact version asked
// for with DOTNETEXACTMATCH, or lower.
bool DotNetRequirementMissing(const SetupSettings& settings, const DotNetDetection& found);

// What is downloaded for a missing .NET Framework: "0" where that version
// cannot run, "2" (the web page) where the automatic way cannot work.
std::string DotNetDownloadMode(const SetupSettings& settings, const PlatformInfo& platform,
                               const RequirementMeasures& measures);

} // namespace qvl
