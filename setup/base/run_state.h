#pragma once
// The program-wide run state, filled during start-up and read by every step.
// Texts are in the system's ANSI code page; folders carry no trailing backslash.

#include <cstdint>
#include <string>

namespace qvl {

// Booleans kept in 16-bit integers hold -1 for true and 0 for false where a
// stored file or a caller depends on it; in memory we use bool.
enum class SilentLevel : int16_t { Interactive = 0, Silent = 1, VerySilent = 2 };

// Whether the user has administrator rights. Unknown until the administrator test has run,
// so that nothing takes an administrator for a user without rights (or the other way round)
// by accident; not a bool, so that no test of it can forget the unknown case.
enum class AdminRights : int8_t { Unknown, Present, Absent };

inline constexpr const char* kTypeApplication = "Application";
inline constexpr const char* kTypeWithUpgrade = "ApplicationWithUpgradeSupport";
inline constexpr const char* kTypeUpgradeOnly = "UpgradeOnly";
inline constexpr const char* kTypePatch = "Patch";

struct RunState {
    std::string commandArgs;     // the arguments; switches are searched in its upper-cased copy
    bool quiet = false;          // /QUIET: no window at all, installs every type, exit codes
    std::string dirSwitchFolder; // /DIR=: the installation folder instead of the proposal
    std::string exeFolder; // setup's folder, only when the definition path came on the command line
    std::string sourceFolder; // folder of the definition file and the product files
    SilentLevel silentLevel = SilentLevel::Interactive;
    int16_t languageBase = 100; // 100 .. 1200
    std::string installType = kTypeApplication;
    std::string declaredType = kTypeApplication;
    int16_t installScope = 0; // 1 all users, 2 current user, 0 undecided
    uint32_t scopeRoot = 0;   // HKEY value of the product's own registrations
    AdminRights isAdmin = AdminRights::Unknown;
    std::string tempFolder, windowsFolder, systemFolder;
    std::string programFilesFolder, commonFilesFolder;
    bool cdFlagPresent = false;
    bool skipAnimation = true;
    bool animationUnavailable = false;
    int16_t audioState = 0; // 0 none, 1 playing, 2 start after the checks
};

// Public members of the classic window that other steps read and write.
struct InstallMembers {
    std::string theCaptionLine; // text of the next notice
    std::string initCurrentDir; // the source folder
    std::string qvlVersion;
    std::string iType;
    std::string za, zb, thelet, progpath, dlpath, initText1;
    std::string requirementProgram, requirementDownload, windowsInstallerVersion;
    std::string programPath; // the confirmed installation folder
    bool patchReboot = false;
    bool doingTheInstall = false;
    bool programPathMade = false;
    // QVLIU.exe in the temporary folder is this run's own copy. A file found there that could
    // not be replaced (stale, or put there by someone else) is never run nor installed.
    bool downloaderPlaced = false;
};

} // namespace qvl
