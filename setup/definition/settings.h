#pragma once
// The program settings statements: SetupSettings and ParseSettings.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "setup/base/report.h"
#include "setup/base/run_state.h"
#include "setup/definition/definition_lines.h"
#include "setup/definition/language.h"
#include "setup/definition/sections.h"

namespace qvl {

struct UpgradeEntry {
    std::string name;
    std::string externalProgram; // UPGRADETHIS ... <RUN> program; empty for PATCHTHIS
    friend bool operator==(const UpgradeEntry&, const UpgradeEntry&) = default;
};
inline constexpr std::size_t kUpgradeListCapacity = 100;

// One field per key, named after the key. InstallType, DeclaredType, SilentLevel and
// SkipAnimation live in RunState; ParseSettings returns them (SettingsRunFields).
struct SetupSettings {
    // <PROGRAMINFO>
    std::string name;                      // NAME
    std::string version;                   // VERSION, with its own leading blank
    std::string initialFolder;             // INITIALFOLDER
    std::string initialBasePath;           // INITIALBASEPATH
    int16_t uninstallSupport = 1;          // UNINSTALLSUPPORT
    std::string patchInfo;                 // PATCHINFO
    std::string noInstall;                 // NOINSTALL and NOINSTALLOS (one setting)
    bool patchNoUninstallLink = false;     // PATCHNOUNINSTALLLINK
    bool upgradeLeaveOld = false;          // UPGRADELEAVEOLD
    bool upgradeLeaveOldRegistry = false;  // UPGRADELEAVEOLDREGISTRY
    int16_t upgradeFolderMode = 1;         // UPGRADEFOLDERMODE (1, 2 or 3)
    bool installAs64Bit = false;           // INSTALLAS64BIT
    bool processRegistryAs64Bit = false;   // PROCESSREGISTRYAS64BIT
    bool patch5xFormatFlag = false;        // PATCH5XFORMATFLAG
    std::vector<UpgradeEntry> upgradeList; // PATCHTHIS and UPGRADETHIS, in file order, <= 100

    // <PREREQUISITES>
    bool bypassAdminCheck = false;      // BYPASSADMINCHECK
    bool allowNonAdmin = false;         // ALLOWNONADMIN
    bool requiresElevatedAdmin = false; // REQUIRESELEVATEDADMIN
    std::string dotNetVersion;          // DOTNETVERSION
    std::string dotNetDownload = "1";   // DOTNETDOWNLOAD
    bool dotNetExactMatch = false;      // DOTNETEXACTMATCH
    std::string ieVersion;              // IEVERSION
    std::string flashOcxVersion;        // FLASHOCXVERSION (at most 2 characters)
    bool flashExist = false;            // FLASHEXIST
    std::string runCheckExe;            // RUNCHECKEXE
    std::string hd;                     // HD, upper-cased
    std::string ram;                    // RAM, upper-cased
    std::string cpu;                    // CPU, upper-cased
    int16_t videoResWidth = 0;          // VIDEORES, width part
    int16_t videoResHeight = 0;         // VIDEORES, height part
    int16_t videoBit = 0;               // VIDEOBIT
    bool noLimitOs = false;             // NOLIMITOS

    // <GUI>
    std::string guiType = "WIZARD1";    // GUITYPE, upper-cased; WIZARD -> WIZARD1, 4-6 -> WIZARD3
    bool wizardStyle4 = false;          // GUITYPE WIZARD4
    bool wizardStyle5 = false;          // GUITYPE WIZARD5
    bool wizardStyle6 = false;          // GUITYPE WIZARD6
    std::string wizardLeftImage;        // WIZARDLEFTIMAGE, absolute
    std::string wizardSmallImage;       // WIZARDSMALLIMAGE, absolute
    bool showAboutButton = false;       // SHOWABOUTBUTTON
    bool programsCheckVisible = true;   // PROGRAMSCHECKVISIBLE
    bool programsCheckValue = true;     // PROGRAMSCHECKVALUE
    bool desktopCheckVisible = true;    // DESKTOPCHECKVISIBLE
    bool desktopCheckValue = true;      // DESKTOPCHECKVALUE
    bool startMenuCheckVisible = false; // STARTMENUCHECKVISIBLE
    bool startMenuCheckValue = true;    // STARTMENUCHECKVALUE
    bool showLinkChangeOption = false;  // SHOWLINKCHANGEOPTION
    bool showWelcome = false;           // SHOWWELCOME
    bool welcomeVersion = false;        // WELCOMEVERSION
    int16_t hiResolutionScale = 1;      // HIRESOLUTIONSCALE
    int16_t useLanguage = 0;       // USELANGUAGE: 0 none, 1..12 (Languages() order), 999 CHOOSE
    bool showProgressBar = true;   // SHOWPROGRESSBAR
    std::string disableLanguage;   // DISABLELANGUAGE
    std::string msgOnFolderChange; // MSGONFOLDERCHANGE (line or block)
    std::string msgOnStartup;      // MSGONSTARTUP (line or block)
    std::string msgOnSuccessEnd;   // MSGONSUCCESSEND (line or block)
    // SHOWANIMATION has no field: it sets RunState::skipAnimation.

    // <MISCELLANEOUS>
    bool audioLoop = false;             // AUDIOLOOP (pass 0)
    bool audioPlay = false;             // AUDIOPLAY (pass 0)
    std::string openProgram;            // OPENPROGRAM
    bool openProgramChecked = true;     //   its check mark (off with <UNCHECKED>)
    std::string openReadme;             // OPENREADME
    bool openReadmeChecked = true;      //   its check mark
    bool keepLogFile = false;           // KEEPLOGFILE
    bool showSuccessful = true;         // SHOWSUCCESSFUL
    int16_t autoKeepExtraFiles = 0;     // AUTOKEEPEXTRAFILES
    int16_t reboot = 0;                 // REBOOT
    bool forceShellUpdate = true;       // FORCESHELLUPDATE
    std::string arpIcon;                // ARPICON
    int16_t uninstallShellRefresh = 0;  // UNINSTALLSHELLREFRESH
    bool noVirtualStoreProcess = false; // NOVIRTUALSTOREPROCESS
    bool noSystemRestore = false;       // NOSYSTEMRESTORE
    // FILETYPEASSOCIATE lines go to the item reader.

    // DISCLAIMERTYPE: read with the <DISCLAIMER> section by the item reader; 0 at each pass, -1
    // right before pass 1 looks for that section.
    int16_t disclaimerType = 0;

    // <PUBLISHERINFO>
    std::string publisher;    // PUBLISHER
    std::string publisherUrl; // PUBLISHERURL
    std::string supportUrl;   // SUPPORTURL

    // <DISTRIBUTION>
    std::string companyName; // COMPANYNAME
    std::string comments;    // COMMENTS

    // Derived
    std::string uninstallerName; // "Uninstall-" + StripNameForFile() + ".exe" when supported
};

// What the item reader gets at its call point in pass 1.
struct ItemReadContext {
    const DefinitionLines& lines;
    const SectionRanges& sections;
    SetupSettings& settings;
    const RunState& run;
    const std::string& initCurrentDir;
    Outcome& outcome; // append non-fatal notices; set `fatal` for an error with its own text
};

// The item sections have their own reader; pass 1 calls it at these points. A method that
// returns false stops the pass: the error is `outcome.fatal` when the reader set it, the
// generic definition notice otherwise.
class ItemSectionReader {
  public:
    virtual ~ItemSectionReader() = default;
    // A <MISCELLANEOUS> line holding "FILETYPEASSOCIATE:", after the line's other keys.
    virtual bool ReadAssociationLine(ItemReadContext& context, std::string_view trimmedLine) = 0;
    // After <MISCELLANEOUS>, before <PUBLISHERINFO>: files, upgrade files, links, registry,
    // uninstall files, uninstall registry, disclaimer, programs to run, uninstall programs.
    // DISCLAIMERTYPE is already -1 at this call.
    virtual bool ReadItemSections(ItemReadContext& context) = 0;
};

struct SettingsContext {
    // Reads commandArgs, animationUnavailable, and the fields of SettingsRunFields as the run
    // has them; the item reader reads systemFolder.
    const RunState& run;
    std::string initCurrentDir;              // the source folder (Install.InitCurrentDir)
    ItemSectionReader* itemReader = nullptr; // none: pass 1 reads no item sections
};

// The run-state fields that the settings decide: TYPE, the silent switches of an upgrade or
// patch, and SHOWANIMATION.
struct SettingsRunFields {
    std::string installType = kTypeApplication;
    std::string declaredType = kTypeApplication;
    SilentLevel silentLevel = SilentLevel::Interactive;
    bool skipAnimation = true;

    static SettingsRunFields Of(const RunState& state);
    void StoreIn(RunState& state) const;
    friend bool operator==(const SettingsRunFields&, const SettingsRunFields&) = default;
};

// Reports are shown in order (the message-35 warning is one; the caller pauses Timer1 of
// FadeWelcome while a notice shows). On `fatal` the caller stops Timer1, shows it at every
// silent level (message boxes titled "Error" included) and calls CleanupAndExit. `run` holds
// the fields as the pass left them, also when it stopped on an error: the caller stores them
// in the run state before it shows any report, since the silent level decides how.
struct SettingsOutcome : Outcome {
    SettingsRunFields run;
};

// ParseSettings(pass): pass 0 in the first half of start-up, pass 1 in Install Load after the
// folder tokens are resolved.
SettingsOutcome ParseSettings(int16_t pass, const DefinitionLines& lines,
                              const SectionRanges& sections, SetupSettings& settings,
                              SettingsContext& context);

// The keys whose values the publishers' check looks at again.
inline constexpr std::string_view kGuiTypeKey = "GUITYPE:";
inline constexpr std::string_view kUseLanguageKey = "USELANGUAGE:";
inline constexpr std::string_view kPatchThisKey = "PATCHTHIS:";     // an upgrade list entry
inline constexpr std::string_view kUpgradeThisKey = "UPGRADETHIS:"; // an upgrade list entry

// The stored GUITYPE of the classic window.
inline constexpr std::string_view kClassicGuiType = "CLASSIC";

// GUITYPE values (as stored) that show a window when setup runs interactively.
bool GuiTypeShowsWindow(std::string_view guiType);

// What GUITYPE stores for an upper-cased keyword: WIZARD is WIZARD1, WIZARD4 to WIZARD6 are
// WIZARD3 (with their style flag), any other keyword is kept as written.
std::string StoredGuiType(std::string_view keyword);

// NAME as it stands in the names of the log and the uninstaller: without blanks, dots,
// punctuation, control characters and whatever else a file name cannot hold.
std::string StripNameForFile(std::string_view name);

// NAME followed by VERSION as a folder name (the proposed installation folder, the product's
// Programs-menu folder): blanks and punctuation stay, but not what no folder name may hold
// (\ / : * ? " < > | and control characters).
std::string ProductTitleAsFolder(const SetupSettings& settings);

// The folder proposed below the base folder: INITIALFOLDER as the publisher wrote it, or the
// product's title as a folder.
std::string ProductFolderName(const SetupSettings& settings);

} // namespace qvl
