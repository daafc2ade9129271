/*
 * Gathers the diagnostic figures by calling the same detectors the requirement checks use, each on
 * its own, and stores their texts in one report. A measurement that fails leaves its field at its
 * default rather than stopping the others.
 */
#include "setup/environment/diagnostic_report.h"

#include "setup/base/file_helpers.h"
#include "setup/environment/component_detection.h"
#include "setup/environment/cpu_speed.h"
#include "setup/environment/requirement_checks.h"

namespace qvl {

namespace {

// The smallest requirements: only the measured texts are wanted.
constexpr const char* kAnySpeed = "1M";

DiagnosticReport::FileFact FileFactOf(DiagnosticServices& services, const std::string& path) {
    // Existence and size are read separately, so a file that exists but whose size cannot be read
    // has exists true and size 0.
    return {PathExists(services.files, path), services.sizes.SizeOf(path).value_or(0)};
}

void MeasureDisk(DiagnosticServices& services, char separator, DiagnosticReport& report) {
    const DiskSpaceAnswer disk = services.facts.GetDiskSpace(report.driveLetter);
    // A failed query leaves both disk texts empty.
    if (disk.error != winerr::kSuccess) return;
    report.diskTotal = ScaleBytes(disk.totalBytes).Text(separator);
    report.diskFree = ScaleBytes(disk.freeBytes).Text(separator);
}

} // namespace

DiagnosticReport MeasureDiagnosticReport(DiagnosticServices& services,
                                         const DiagnosticInputs& inputs) {
    DiagnosticReport report;
    SystemFacts& facts = services.facts;
    const char separator = facts.GetDecimalSeparator();

    const ScreenAnswer screen = facts.GetScreenSize();
    report.screenWidth = screen.width;
    report.screenHeight = screen.height;
    report.colorDepth = ColorDepthOf(facts);
    // With the "1M" requirement the pass or fail result is ignored; the detected text is empty
    // when no clock was read, and then cpuSpeed stays unset.
    const CpuSpeedCheck cpu = CheckCpuSpeed(
        kAnySpeed,
        TotalProcessorSpeed(ReadProcessorClocks(services.registry, inputs.installViewFlag)),
        separator);
    if (!cpu.detectedText.empty()) report.cpuSpeed = cpu.detectedText;

    // The drive letter must be set before MeasureDisk reads it; an empty proposed folder keeps the
    // default C.
    if (!inputs.proposedFolder.empty()) report.driveLetter = inputs.proposedFolder[0];
    MeasureDisk(services, separator, report);
    if (const std::optional<MemoryFigures> memory = MeasureMemory(facts)) {
        report.memoryTotal = memory->total.Text(separator);
        report.memoryFree = memory->available.Text(separator);
    }

    // An empty wanted version only rules out an exact match; the highest in search order is what
    // is kept.
    report.dotNetVersion =
        DetectDotNet(services.registry, inputs.platform, inputs.installAs64Bit, "").highest;
    report.ieVersion = DetectInternetExplorer(services.registry, inputs.installViewFlag);
    report.flashVersion =
        DetectFlash(services.files, services.registry, facts, inputs.systemFolder);
    // Windows Installer is not detected again; the text recorded at start-up is copied.
    report.windowsInstallerVersion = inputs.windowsInstallerVersion;

    report.gif89InSystem = FileFactOf(services, inputs.systemFolder + "\\Gif89.dll");
    report.psapiInSystem = FileFactOf(services, inputs.systemFolder + "\\psapi.dll");
    report.psapiInSource = FileFactOf(services, inputs.sourceFolder + "\\psapi.dll");
    return report;
}

} // namespace qvl
