#pragma once
// Files in use: the new file is parked in the installation folder and the
// system is asked to move it over the old one at the next restart; a system
// file that needs registering is listed for registration after that restart.

#include "setup/platform/file_system.h"
#include "setup/platform/restart_replacement.h"

#include <cstdint>
#include <string>

namespace qvl {

struct InstallContext;

inline constexpr const char* kRegisterAfterRestartList = "QVLregisf.dat";
inline constexpr const char* kRegistrationProgram = "QVLExtraProc.exe";
inline constexpr const char* kRunOnceKey = "SOFTWARE\\MICROSOFT\\WINDOWS\\CURRENTVERSION\\RUNONCE";
inline constexpr const char* kRunOnceValue = "QVLRegMod";

// installation folder\qvlprocren<counter>.dat
std::string ParkedFileName(int32_t counter);

// Asks the system to move source over target at the next restart, or to
// delete source then when target is empty. The NT family (platformId 2) keeps
// a list of pending moves; older systems read windowsFolder\WinInit.ini.
// Errors are ignored: the file then stays old.
void ScheduleReplaceAtRestart(RestartReplacement& restart, FileSystem& files, uint32_t platformId,
                              const std::string& windowsFolder, const std::string& source,
                              const std::string& target);

struct InUseFile {
    int32_t counter = 0; // InUseCounter, already raised
    std::string source;
    std::string target;
    bool registerAfterRestart = false;
    bool is64 = false;
};

// Parks the file, schedules the move, sets REBOOT and, for a system file,
// lists it for registration with the RunOnce command that does it.
void ScheduleInUseReplacement(InstallContext& context, RestartReplacement& restart,
                              const InUseFile& file);

} // namespace qvl
