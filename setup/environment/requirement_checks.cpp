/*
 * Measures the machine first and decides afterwards. Measure fills RequirementMeasures and marks
 * every requirement the definition sets that the machine falls short of. CheckRequirements then
 * turns the first shortfall into a fatal report or a missing-component window. Diagnostic mode
 * returns the measures without deciding, and a badly written RAM or CPU setting is fatal before
 * any shortfall. Decisions run in the order .NET, Internet Explorer, Flash, memory, CPU,
 * resolution, colour depth.
 */
#include "setup/environment/requirement_checks.h"

#include "setup/base/command_line.h"
#include "setup/base/text.h"
#include "setup/environment/size_requirements.h"
#include "setup/environment/version_text.h"

namespace qvl {

namespace {

// Every fatal report here carries both a notice and a silent return text.
Report Stop(std::string notice, std::string returnText) {
    Report report = Report::Notice(std::move(notice));
    report.silentReturnText = std::move(returnText);
    return report;
}

// For example, key RAM and value "lots" gives: QVLSET.DAT ERROR: The RAM: setting "lots" is not
// understood. Write it like 512M or 1.5G.
Report BadSetting(const std::string& key, const std::string& value, const char* example) {
    const std::string text = "QVLSET.DAT ERROR: The " + key + ": setting \"" + value +
                             "\" is not understood. Write it like " + example + ".";
    return Stop(text, text);
}

// Strictly lower only, so an equal version meets the requirement.
bool VersionBelow(const std::string& found, const std::string& wanted) {
    return CompareVersionText(found, wanted) < 0;
}

// Only the first bad setting is kept, RAM before CPU.
struct Shortfalls {
    bool dotNet = false, internetExplorer = false, flash = false;
    bool memory = false, cpu = false, display = false, colour = false;
    std::optional<Report> badSetting;
};

// Internet Explorer, Windows Installer and memory are always measured; the other detections run
// only when a setting asks for them.
RequirementMeasures Measure(const SetupSettings& s, const PlatformInfo& platform,
                            RequirementServices& services, Shortfalls& missing) {
    RequirementMeasures m;
    const char separator = services.facts.GetDecimalSeparator();
    if (!s.dotNetVersion.empty()) {
        m.dotNet = DetectDotNet(services.registry, platform, s.installAs64Bit, s.dotNetVersion);
        missing.dotNet = DotNetRequirementMissing(s, m.dotNet);
    }
    m.internetExplorer = DetectInternetExplorer(services.registry, services.installViewFlag);
    if (!s.ieVersion.empty())
        missing.internetExplorer =
            m.internetExplorer.empty() || VersionBelow(m.internetExplorer, s.ieVersion);
    if (!s.flashOcxVersion.empty() || s.flashExist) {
        m.flash =
            DetectFlash(services.files, services.registry, services.facts, services.systemFolder);
        // A version requirement fails on "-1" or "-2". flashExist fails only on empty or "-2", so
        // "-1" passes that test.
        if (!s.flashOcxVersion.empty())
            missing.flash = m.flash.empty() || m.flash == "-1" || m.flash == "-2" ||
                            VersionBelow(m.flash, s.flashOcxVersion);
        if (s.flashExist) missing.flash = missing.flash || m.flash.empty() || m.flash == "-2";
    }
    m.windowsInstaller = DetectWindowsInstaller(services.facts, services.systemFolder);

    m.memory = MeasureMemory(services.facts);
    if (!s.ram.empty()) {
        // Without a memory reading, no total reaches CheckMemory.
        const auto total = m.memory ? std::optional<SizeFigure>(m.memory->total) : std::nullopt;
        const CheckResult ram = CheckMemory(s.ram, total, separator);
        missing.memory = ram == CheckResult::Fails;
        if (ram == CheckResult::BadRequirement && !missing.badSetting)
            missing.badSetting = BadSetting("RAM", s.ram, "512M or 1.5G");
    }
    if (!s.cpu.empty()) {
        m.cpu = CheckCpuSpeed(
            s.cpu,
            TotalProcessorSpeed(ReadProcessorClocks(services.registry, services.installViewFlag)),
            separator);
        missing.cpu = m.cpu.result == CheckResult::Fails;
        if (m.cpu.result == CheckResult::BadRequirement && !missing.badSetting)
            missing.badSetting = BadSetting("CPU", s.cpu, "800M or 1.5G");
    }
    // The display is asked only when the definition sets a requirement on it: a run without
    // windows then never starts the system's display side.
    if (s.videoResWidth > 0) {
        m.screen = services.facts.GetScreenSize();
        // Either dimension below its minimum fails; 1280x720 against 1024x768 fails on the height.
        missing.display = m.screen.width < s.videoResWidth || m.screen.height < s.videoResHeight;
    }
    if (s.videoBit > 0) {
        m.colorDepth = ColorDepthOf(services.facts);
        // A depth of -1 never fails the check.
        missing.colour = m.colorDepth > 0 && m.colorDepth < s.videoBit;
    }
    return m;
}

std::string Resolution(int32_t width, int32_t height) {
    return std::to_string(width) + "x" + std::to_string(height);
}

} // namespace

std::optional<MemoryFigures> MeasureMemory(SystemFacts& facts) {
    const MemoryAnswer memory = facts.GetMemory();
    if (memory.error != winerr::kSuccess) return std::nullopt;
    return MemoryFigures{RoundToCommonMemorySize(ScaleBytes(memory.totalBytes)),
                         ScaleBytes(memory.availableBytes)};
}

bool DotNetRequirementMissing(const SetupSettings& s, const DotNetDetection& found) {
    return found.highest.empty() ||
           (s.dotNetExactMatch ? !found.exactMatch : VersionBelow(found.highest, s.dotNetVersion));
}

// Fewer than 2 bits is reported as -1, which Measure treats as unknown.
int32_t ColorDepthOf(SystemFacts& facts) {
    const int32_t bits = facts.GetColorBits();
    return bits < 2 ? -1 : bits;
}

// Starts from the setting. "0" sends CheckRequirements to a fatal report instead of the component
// window. It is forced for 9x with major 4 and minor 0 or 3. It is also forced for .NET 3.0 on
// major 5 minor 0, on 5.1 with no or a "Service Pack 1" text, and on 5.2 with none. .NET 3.5 below
// 5.1 gets "0" too. Otherwise a .NET highest of "1.8" or "1.9", or Internet Explorer missing or
// below 5.01, makes it "2".
std::string DotNetDownloadMode(const SetupSettings& s, const PlatformInfo& p,
                               const RequirementMeasures& measures) {
    std::string mode = s.dotNetDownload;
    const std::string sp = text::Upper(p.servicePackText);
    const bool oldWindows9x =
        p.osMajor == 4 && (p.osMinor == 0 || p.osMinor == 3) && p.platformId != platformid::kNt;
    if (oldWindows9x) mode = "0";
    if (s.dotNetVersion == "3.0" &&
        (p.osMajor < 5 || (p.osMajor == 5 && p.osMinor == 0) ||
         (p.osMajor == 5 && p.osMinor == 1 &&
          (!text::Contains(sp, "SERVICE PACK") || text::Contains(sp, "SERVICE PACK 1"))) ||
         (p.osMajor == 5 && p.osMinor == 2 && !text::Contains(sp, "SERVICE PACK"))))
        mode = "0";
    if (s.dotNetVersion == "3.5" && (p.osMajor < 5 || (p.osMajor == 5 && p.osMinor == 0)))
        mode = "0";
    if (mode != "0" &&
        (measures.dotNet.highest == "1.8" || measures.dotNet.highest == "1.9" ||
         measures.internetExplorer.empty() || VersionBelow(measures.internetExplorer, "5.01")))
        mode = "2";
    return mode;
}

RequirementResult CheckRequirements(const SetupSettings& s, const PlatformInfo& platform,
                                    const std::string& commandArgs, RequirementServices& services) {
    RequirementResult result;
    Shortfalls missing;
    result.measures = Measure(s, platform, services, missing);
    const RequirementMeasures& m = result.measures;
    if (IsDiagnosticMode(commandArgs)) return result;
    if (missing.badSetting) {
        result.outcome.fatal = missing.badSetting;
        return result;
    }
    auto message = [&services](int n) { return services.message(n); };
    // Records the component and shows the window. It returns false when the window answers End,
    // which stops the checks with endedByWindow set and no fatal report.
    auto showWindow = [&](MissingComponent component) {
        result.missingComponent = component;
        if (services.showMissingComponent(component) == AfterComponentWindow::End)
            result.endedByWindow = true;
        return !result.endedByWindow;
    };

    if (missing.dotNet) {
        const std::string download = DotNetDownloadMode(s, platform, m);
        const std::string program = ".NET Framework " + s.dotNetVersion;
        if (download != "0") {
            // A window that lets the run go on leads to the next checks even though .NET is still
            // missing.
            if (!showWindow({program, download})) return result;
        } else {
            result.outcome.fatal =
                Stop(program + " " + message(65),
                     program + " is required but has not been installed on this system.");
            return result;
        }
    }
    if (missing.internetExplorer) {
        result.outcome.fatal = Stop("Internet Explorer " + s.ieVersion + " " + message(65),
                                    "Internet Explorer " + s.ieVersion + " or above is required.");
        return result;
    }
    // Flash always offers the window, with download mode "2".
    if (missing.flash && !showWindow({"FLASH", "2"})) return result;

    const char separator = services.facts.GetDecimalSeparator();
    if (missing.memory) {
        // Without a memory reading, the total shows as an empty text.
        const std::string total = m.memory ? m.memory->total.Text(separator) : "";
        const std::string tail = "Your computer must have " + s.ram +
                                 "B of memory (RAM). Your computer only has " + total +
                                 "B of memory.";
        // Other languages use message 66 followed by the requirement, so ram "512M" gives
        // "<message 66> 512MB RAM (memory).".
        result.outcome.fatal =
            Stop(services.english
                     ? "Error: To install this program, your computer must have " + s.ram +
                           "B of memory (RAM). Your computer only has " + total + "B of memory."
                     : message(66) + " " + s.ram + "B RAM (memory).",
                 "Not enough memory (RAM). " + tail);
        return result;
    }
    if (missing.cpu) {
        const std::string tail = "CPU speed must be at least " + m.cpu.requiredText +
                                 ". Your computer's CPU speed is " + m.cpu.detectedText + ".";
        result.outcome.fatal =
            Stop(services.english ? "Error: To install this program, your computer's " + tail
                                  : message(66) + " " + m.cpu.requiredText + " CPU.",
                 "Not enough CPU speed. Your computer's " + tail);
        return result;
    }
    // Built once for both display checks; the colour text reuses it, so 1024, 768 and 16 bits read
    // "1024x768x16".
    const std::string required = Resolution(s.videoResWidth, s.videoResHeight);
    if (missing.display) {
        const std::string tail = "display resolution of at least " + required +
                                 ". Your computer's display resolution is " +
                                 Resolution(m.screen.width, m.screen.height) + ".";
        result.outcome.fatal = Stop(
            services.english ? "Error: To install this program, your computer must have a " + tail
                             : message(66) + " " + required + " " + message(67),
            "Display resolution inadequate. Your computer must have a " + tail);
        return result;
    }
    if (missing.colour) {
        const std::string bits = std::to_string(s.videoBit);
        const std::string tail = "display resolution with at least " + bits +
                                 " bits. Your computer's display resolution only has " +
                                 std::to_string(m.colorDepth) + " bits.";
        result.outcome.fatal = Stop(
            services.english ? "Error: To install this program, your computer must have a " + tail
                             : message(66) + " " + required + "x" + bits + " " + message(67),
            "Display color depth inadequate. Your computer must have a " + tail);
        return result;
    }
    return result;
}

} // namespace qvl
