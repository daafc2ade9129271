/*
 * Writes the opening block of the installation log from a LogHeaderFacts bundle: a title and notes
 * about the run, then the preliminary section, then the machine section. It ends with either the
 * diagnostic report or the installation's first timed line. The helpers in the unnamed namespace
 * each write one section through InstallLog::WriteLine, in the order WriteLogHeader calls them.
 * Every line goes into the log's buffer, and the final Flush puts the whole header into the file
 * in one write.
 */
#include "setup/engine/install_log_header.h"

#include "setup/base/text.h"
#include "setup/engine/install_log.h"
#include "setup/platform/clock.h"

#include <string>

namespace qvl {

namespace {

std::string Num(uint64_t value) {
    return std::to_string(value);
}

// The arguments are upper-cased before the search, so a switch typed as /iu is found too; every
// name passed here is already upper case.
bool HasSwitch(const std::string& commandArgs, std::string_view name) {
    return text::Contains(text::Upper(commandArgs), name);
}

// The three style flags are tested in the order 4, 5, 6, and the first one set wins: with both
// wizardStyle5 and wizardStyle6 set, the log says WIZARD5. With none set, the configured guiType
// is written as it stands.
std::string GuiTypeText(const SetupSettings& settings) {
    if (settings.wizardStyle4) return "WIZARD4";
    if (settings.wizardStyle5) return "WIZARD5";
    if (settings.wizardStyle6) return "WIZARD6";
    return settings.guiType;
}

void WritePreliminaryInfo(InstallLog& log, const LogHeaderFacts& facts) {
    const RunState& run = facts.run;
    log.WriteLine("**PRELIMINARY INFO**");
    log.WriteLine("");
    log.WriteLine("Installation Type: " + run.declaredType);
    // The declared type chooses the wording. A patch run declared as a patch logs the found
    // program under Patch labels. One declared as any other non-empty type logs it under Upgrade
    // labels. One with an empty declared type logs neither pair.
    if (run.installType == kTypePatch && run.declaredType == kTypePatch) {
        log.WriteLine("Patch Version FOUND: " + facts.foundProgramName);
        log.WriteLine("Patch Version location: " + facts.previousFolder);
    } else if (run.installType == kTypePatch && !run.declaredType.empty()) {
        log.WriteLine("Upgrade Version FOUND: " + facts.foundProgramName);
        log.WriteLine("Upgrade Version location: " + facts.previousFolder);
    }
    // An application run whose declared type was something other than application gets this line.
    if (run.installType == kTypeApplication && run.declaredType != kTypeApplication)
        log.WriteLine("NO VERSIONS FOUND FOR UPGRADING");
    log.WriteLine("GUI Type: " + GuiTypeText(facts.settings));
    if (!facts.settings.wizardLeftImage.empty())
        log.WriteLine("Wizard Left Image: " + facts.settings.wizardLeftImage);
    if (!facts.settings.wizardSmallImage.empty())
        log.WriteLine("Wizard Small Image: " + facts.settings.wizardSmallImage);
    log.WriteLine("Installation Source: " + run.sourceFolder);
    log.WriteLine("Installation Destination: " + facts.install.programPath);
    log.WriteLine("");
}

void WriteMachine(InstallLog& log, const LogHeaderFacts& facts) {
    const MachineFacts& machine = facts.machine;
    const RunState& run = facts.run;
    const SetupSettings& settings = facts.settings;
    log.WriteLine(OsVersionLine(machine));
    bool nt = machine.platformId == 2;
    log.WriteLine(nt ? "NT-Based OS: YES" : "NT-Based OS: NO");
    // Not tested (BYPASSADMINCHECK, or before the test ran) is said as such.
    if (settings.bypassAdminCheck || (nt && run.isAdmin == AdminRights::Unknown)) {
        log.WriteLine("Admin account: Unknown");
    } else if (nt) {
        const bool admin = run.isAdmin == AdminRights::Present;
        log.WriteLine(std::string("Admin account: ") + (admin ? "True" : "False"));
        if (!admin) log.WriteLine("THIS IS A NON-ADMIN INSTALL!");
    } else {
        log.WriteLine("Admin account: N/A");
    }
    log.WriteLine(machine.is64BitWindows ? "Running Under 64-Bit Windows: Yes"
                                         : "Running Under 64-Bit Windows: No");
    // noInstall is upper-cased before the search, so ALL32BIT written in any case marks the run as
    // 64-bit only.
    if (text::Contains(text::Upper(settings.noInstall), "ALL32BIT"))
        log.WriteLine("THIS IS A 64-BIT OS ONLY INSTALL!");
    log.WriteLine(settings.requiresElevatedAdmin
                      ? "Requires Elevated Admin Priviledges on Vista: YES"
                      : "Requires Elevated Admin Priviledges on Vista: NO or N/A");
    log.WriteLine("Windows folder detected: " + run.windowsFolder);
    // On 64-bit Windows both system folders are logged: the run's own as the 64-bit one and
    // machine.systemWow64Folder as the 32-bit one.
    if (machine.is64BitWindows) {
        log.WriteLine("System folder detected (64-bit): " + run.systemFolder);
        log.WriteLine("System folder detected (32-bit): " + machine.systemWow64Folder);
    } else {
        log.WriteLine("System folder detected: " + run.systemFolder);
    }
    // The detected Program Files folder is preferred. When it is empty, install.progpath stands
    // in, and when that is empty too the line says None detected.
    std::string programFiles =
        !run.programFilesFolder.empty() ? run.programFilesFolder : facts.install.progpath;
    log.WriteLine("Program Files folder detected: " +
                  (programFiles.empty() ? std::string("None detected.") : programFiles));
    log.WriteLine("");
    log.WriteLine(facts.uninstallerName.empty() ? "Uninstall Support: DISABLED"
                                                : "Uninstall Support: ENABLED");
    log.WriteLine("");
}

std::string OrNotInstalled(const std::string& version) {
    return version.empty() ? "Not installed" : version;
}

// Two version strings are mapped to 2.0 beta names before the general rule applies; any other
// non-empty version is written as is, and an empty one becomes Not installed.
std::string DotNetText(const std::string& version) {
    if (version == "1.8") return "2.0 beta 1";
    if (version == "1.9") return "2.0 beta 2";
    return OrNotInstalled(version);
}

std::string FlashText(const std::string& version) {
    if (version == "-1") return "Unknown, but Plugin version is installed";
    if (version == "-2") return "Unknown";
    return OrNotInstalled(version);
}

std::string InstallerText(const std::string& version) {
    if (version == "-1") return "Unknown, but appears to be installed";
    return OrNotInstalled(version);
}

// Existence and size joined by a slash: a present file of 4096 bytes gives True/4096.
std::string FileFactText(const DiagnosticReport::FileFact& fact) {
    return std::string(fact.exists ? "True" : "False") + "/" + Num(fact.size);
}

void WriteDiagnosticReport(InstallLog& log, const DiagnosticReport& report) {
    log.WriteLine("Video resolution: " + std::to_string(report.screenWidth) + "x" +
                  std::to_string(report.screenHeight));
    log.WriteLine("Video bit depth: " +
                  (report.colorDepth > 0 ? std::to_string(report.colorDepth) : "Unknown"));
    log.WriteLine("CPU speed: " + report.cpuSpeed.value_or("Unknown"));
    std::string letter(1, report.driveLetter);
    log.WriteLine("Disk space total (" + letter + "): " + report.diskTotal);
    log.WriteLine("Disk space free (" + letter + "): " + report.diskFree);
    log.WriteLine("Physical memory total: " + report.memoryTotal);
    log.WriteLine("Physical memory free: " + report.memoryFree);
    log.WriteLine("");
    log.WriteLine(".NET VERSION detected: " + DotNetText(report.dotNetVersion));
    log.WriteLine("IE VERSION detected: " + OrNotInstalled(report.ieVersion));
    log.WriteLine("FLASH VERSION detected: " + FlashText(report.flashVersion));
    log.WriteLine("Windows Installer version detected: " +
                  InstallerText(report.windowsInstallerVersion));
    log.WriteLine("");
    log.WriteLine("*DLL INFORMATION*");
    log.WriteLine("GIF89.DLL in System Folder: " + FileFactText(report.gif89InSystem));
    log.WriteLine("psapi.dll in System Folder: " + FileFactText(report.psapiInSystem));
    log.WriteLine("psapi.dll in Source Folder: " + FileFactText(report.psapiInSource));
    log.WriteLine("");
    log.WriteLine("END DIAGNOSTIC MODE LOG FILE");
}

} // namespace

std::string OsVersionLine(const MachineFacts& machine) {
    std::string line = "OS Version: " + Num(machine.osMajor) + "." + Num(machine.osMinor) + "." +
                       Num(machine.osBuild) + " " +
                       std::string(text::Trim(machine.servicePackText));
    if (machine.osMajor < 5) return line;
    // A suffix is added only from major version 5 up. Service pack major 2 with minor 1 gives
    // (SP2.1), major 2 with minor 0 gives (SP2), and a zero major gives (RTM) whatever the minor
    // is.
    if (machine.servicePackMajor != 0 && machine.servicePackMinor != 0)
        return line + " (SP" + Num(machine.servicePackMajor) + "." + Num(machine.servicePackMinor) +
               ")";
    if (machine.servicePackMajor != 0) return line + " (SP" + Num(machine.servicePackMajor) + ")";
    return line + " (RTM)";
}

// report doubles as the mode switch: non-null means diagnostic mode. That mode adds the banner,
// drops the bootstrapper warning, and ends the header with the report instead of the
// installation's first step.
void WriteLogHeader(InstallLog& log, const LogHeaderFacts& facts, const DiagnosticReport* report) {
    const RunState& run = facts.run;
    bool diagnostic = report != nullptr;
    log.WriteLine("INSTALLATION LOG FILE FOR " + facts.settings.name + facts.settings.version);
    if (diagnostic) log.WriteLine("***DIAGNOSTIC MODE***");
    log.WriteLine("");
    log.WriteLine("Date and time log file started: " + log.TimeSource().NowText());
    const std::string& runtime = facts.machine.runtimeLibraryVersion;
    // An empty runtime version, or the value -1, is logged as Unknown.
    log.WriteLine("Run-time library version: " +
                  (runtime.empty() || runtime == "-1" ? std::string("Unknown") : runtime));
    log.WriteLine("");
    if (HasSwitch(run.commandArgs, "/IU"))
        log.WriteLine("Started by the QVL Setup Internet Update Module");
    if (HasSwitch(run.commandArgs, "/PS")) {
        log.WriteLine("Run via the patch setup stub");
        log.WriteLine("");
    }
    if (!HasSwitch(run.commandArgs, "/BS") && !diagnostic) {
        log.WriteLine("Not using the main setup bootstrapper!");
        log.WriteLine("WARNING: Not using the bootstrapper may cause incorrect or inconsistent "
                      "operation, particularly on Windows Vista!");
        log.WriteLine("");
    }
    // Any level other than Interactive is logged; any level that is not Silent reads as very
    // silent.
    if (run.silentLevel != SilentLevel::Interactive) {
        log.WriteLine(run.silentLevel == SilentLevel::Silent ? "SILENT INSTALL!"
                                                             : "VERY SILENT INSTALL!");
        log.WriteLine("");
    }
    WritePreliminaryInfo(log, facts);
    WriteMachine(log, facts);
    if (diagnostic) {
        WriteDiagnosticReport(log, *report);
    } else {
        log.WriteLine("**PROGRAM INSTALLATION**");
        log.WriteLine("");
        log.LogStep(" - BEGIN Program Installation");
        log.WriteLine("");
    }
    // Flushed at once, so the header reaches the file even if the run ends before the log's next
    // flush.
    log.Flush();
}

} // namespace qvl
