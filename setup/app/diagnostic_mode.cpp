/*
 * Runs diagnostic mode. It measures the machine into a report through Win32 services, writes the
 * log from that report and a header of settings and install facts, then closes the log, cleans the
 * temporary folder and follows the outcome of showing the log.
 */
#include "setup/app/diagnostic_mode.h"

#include "setup/app/machine_facts.h"
#include "setup/app/system_calls.h"
#include "setup/base/registry_view.h"
#include "setup/engine/diagnostic_log.h"
#include "setup/environment/diagnostic_report.h"
#include "setup/platform/win32/win32_engine_services.h"
#include "setup/platform/win32/win32_file_sizes.h"
#include "setup/platform/win32/win32_file_system.h"
#include "setup/platform/win32/win32_lifecycle_services.h"
#include "setup/platform/win32/win32_registry.h"
#include "setup/platform/win32/win32_system_facts.h"

namespace qvl::win32 {

namespace {

// Gathers the report inputs: the platform, the 64-bit install flag, the registry access flag, the
// system and source folders, the offered folder and the Windows Installer version.
DiagnosticReport MeasureMachine(const SetupProgram& program, const StartupData& data) {
    Win32SystemFacts facts;
    Win32Registry registry;
    Win32FileSystem files;
    Win32FileSizes sizes;
    DiagnosticServices services{facts, registry, files, sizes};
    const SetupSettings& settings = data.settings;
    // The view depends on the product's two 64-bit settings and on whether Windows itself is
    // 64-bit.
    const RegistryViewPolicy view{settings.installAs64Bit, settings.processRegistryAs64Bit,
                                  Is64BitWindows()};
    const DiagnosticInputs inputs{data.platform,
                                  settings.installAs64Bit,
                                  view.InstallUses64BitView() ? regaccess::kWow64_64Key : 0u,
                                  program.state.systemFolder,
                                  program.state.sourceFolder,
                                  program.install.initText1,
                                  program.install.windowsInstallerVersion};
    return MeasureDiagnosticReport(services, inputs);
}

} // namespace

void RunDiagnosticMode(SetupProgram& program, const StartupData& data) {
    const DiagnosticReport report = MeasureMachine(program, data);
    const MachineFacts machine = MachineFactsOf(data.platform, program.state);
    const LogHeaderFacts header{data.settings,
                                program.state,
                                program.install,
                                machine,
                                program.previousInstall.foundProgramName,
                                program.previousInstall.previousFolder,
                                data.settings.uninstallerName};
    Win32FileSystem files;
    Win32OutputFiles outputs;
    Win32Clock clock;
    // The log and its services refer to these local objects, so all of them must stay in this
    // scope until WriteAndShowDiagnosticLog returns.
    InstallLog log{files, outputs, clock};
    Win32ProgramStarter starter;
    DiagnosticLogServices services{log, files, starter};
    const Outcome outcome = WriteAndShowDiagnosticLog(services, header, report);
    // The log is closed and the temporary folder cleaned before Follow, because following the
    // outcome is how the program ends.
    program.CloseLogAndCleanTemp();
    program.Follow(outcome);
}

} // namespace qvl::win32
