// Every setting with the value it has when the package does not mention it, and
// whether a pass of the reader puts it back or keeps what an earlier pass left.
// One row per key: a changed default, or a reset that goes missing, shows here.

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "setup/definition/sections.h"
#include "setup/definition/settings.h"

namespace qvl {
namespace {

using Field = std::variant<bool SetupSettings::*, int16_t SetupSettings::*,
                           std::string SetupSettings::*, std::vector<UpgradeEntry> SetupSettings::*,
                           std::string RunState::*, bool RunState::*, SilentLevel RunState::*>;
using Value = std::variant<bool, int16_t, std::string, std::vector<UpgradeEntry>, SilentLevel>;

// Decides what the second test expects: Kept rows keep `earlier`, while EachPass and Written rows
// must show `byDefault`. The two differ only in how the value gets back, not in what is checked.
enum class Renewal {
    Kept,     // written only by its statement: what an earlier pass left stays
    EachPass, // back to its default at every pass (or at the pass that reads it)
    Written,  // every pass writes it, from the package or from other settings
};

// `key` only labels failures and need not be a real statement; several rows, such as the VIDEORES
// width and height, come from one statement.
struct Row {
    const char* key;
    Field field;
    Value byDefault; // after both passes of a package that only names the product
    Value earlier;   // a value left from an earlier pass, different from the default
    Renewal renewal;
};

// Write takes values out with std::get of the field's own type, so a row must hold exactly int16_t
// or std::string. Int and Text make that type explicit.
const Value kOn = true;
const Value kOff = false;
Value Int(int v) {
    return static_cast<int16_t>(v);
}
Value Text(const char* v) {
    return std::string(v);
}

const std::vector<UpgradeEntry> kNoUpgrades;
// Show prints only the number of entries, so one entry is enough to tell it apart from the empty
// default.
const std::vector<UpgradeEntry> kOneUpgrade{{"Old Tool 1.0", ""}};

using S = SetupSettings;
using R = RunState;
using enum Renewal;

// Each `earlier` differs from `byDefault`, so a reset that goes missing shows as a failure.
// FLASHEXIST is the one exception, and the comment above its row gives the reason.
const Row kRows[] = {
    // <PROGRAMINFO>
    {"NAME", &S::name, Text("Tool"), Text("Earlier"), Written},
    {"VERSION", &S::version, Text(""), Text(" 2.0"), Kept},
    {"INITIALFOLDER", &S::initialFolder, Text(""), Text("Tool"), Kept},
    {"INITIALBASEPATH", &S::initialBasePath, Text(""), Text("D:\\Apps"), Kept},
    {"UNINSTALLSUPPORT", &S::uninstallSupport, Int(1), Int(0), EachPass},
    {"TYPE", &R::installType, Text(kTypeApplication), Text(kTypePatch), EachPass},
    {"TYPE as declared", &R::declaredType, Text(kTypeApplication), Text(kTypePatch), Written},
    // Raised by /SILENT or /VERYSILENT for some types, never lowered.
    {"TYPE with /SILENT", &R::silentLevel, SilentLevel::Interactive, SilentLevel::VerySilent, Kept},
    {"PATCHINFO", &S::patchInfo, Text(""), Text("Fixes"), Kept},
    {"PATCHTHIS and UPGRADETHIS", &S::upgradeList, kNoUpgrades, kOneUpgrade, Written},
    {"NOINSTALL and NOINSTALLOS", &S::noInstall, Text(""), Text("95,98"), Kept},
    {"PATCHNOUNINSTALLLINK", &S::patchNoUninstallLink, kOff, kOn, Kept},
    {"UPGRADELEAVEOLD", &S::upgradeLeaveOld, kOff, kOn, Kept},
    {"UPGRADELEAVEOLDREGISTRY", &S::upgradeLeaveOldRegistry, kOff, kOn, Kept},
    {"UPGRADEFOLDERMODE", &S::upgradeFolderMode, Int(1), Int(3), EachPass},
    {"INSTALLAS64BIT", &S::installAs64Bit, kOff, kOn, Kept},
    {"PROCESSREGISTRYAS64BIT", &S::processRegistryAs64Bit, kOff, kOn, Kept},
    {"PATCH5XFORMATFLAG", &S::patch5xFormatFlag, kOff, kOn, Kept},

    // <PREREQUISITES>
    {"BYPASSADMINCHECK", &S::bypassAdminCheck, kOff, kOn, Kept},
    {"ALLOWNONADMIN", &S::allowNonAdmin, kOff, kOn, Kept},
    {"REQUIRESELEVATEDADMIN", &S::requiresElevatedAdmin, kOff, kOn, Kept},
    {"DOTNETVERSION", &S::dotNetVersion, Text(""), Text("2.0"), Kept},
    {"DOTNETDOWNLOAD", &S::dotNetDownload, Text("1"), Text("0"), EachPass},
    {"DOTNETEXACTMATCH", &S::dotNetExactMatch, kOff, kOn, Kept},
    {"IEVERSION", &S::ieVersion, Text(""), Text("6"), Kept},
    {"FLASHOCXVERSION", &S::flashOcxVersion, Text(""), Text("7"), Kept},
    // Left off, as on together with FLASHOCXVERSION it would end the pass.
    {"FLASHEXIST", &S::flashExist, kOff, kOff, Kept},
    {"RUNCHECKEXE", &S::runCheckExe, Text(""), Text("check.exe"), Kept},
    {"HD", &S::hd, Text(""), Text("5M"), Kept},
    {"RAM", &S::ram, Text(""), Text("64M"), Kept},
    {"CPU", &S::cpu, Text(""), Text("1G"), Kept},
    {"VIDEORES width", &S::videoResWidth, Int(0), Int(800), Kept},
    {"VIDEORES height", &S::videoResHeight, Int(0), Int(600), Kept},
    {"VIDEOBIT", &S::videoBit, Int(0), Int(16), Kept},
    {"NOLIMITOS", &S::noLimitOs, kOff, kOn, Kept},

    // <GUI>
    {"GUITYPE", &S::guiType, Text("WIZARD1"), Text("CLASSIC"), EachPass},
    {"GUITYPE WIZARD4", &S::wizardStyle4, kOff, kOn, EachPass},
    {"GUITYPE WIZARD5", &S::wizardStyle5, kOff, kOn, EachPass},
    {"GUITYPE WIZARD6", &S::wizardStyle6, kOff, kOn, EachPass},
    {"WIZARDLEFTIMAGE", &S::wizardLeftImage, Text(""), Text("C:\\SOURCE\\LEFT.BMP"), Kept},
    {"WIZARDSMALLIMAGE", &S::wizardSmallImage, Text(""), Text("C:\\SOURCE\\SMALL.BMP"), Kept},
    {"SHOWABOUTBUTTON", &S::showAboutButton, kOff, kOn, EachPass},
    {"PROGRAMSCHECKVISIBLE", &S::programsCheckVisible, kOn, kOff, EachPass},
    {"PROGRAMSCHECKVALUE", &S::programsCheckValue, kOn, kOff, EachPass},
    {"DESKTOPCHECKVISIBLE", &S::desktopCheckVisible, kOn, kOff, EachPass},
    {"DESKTOPCHECKVALUE", &S::desktopCheckValue, kOn, kOff, EachPass},
    {"STARTMENUCHECKVISIBLE", &S::startMenuCheckVisible, kOff, kOn, EachPass},
    {"STARTMENUCHECKVALUE", &S::startMenuCheckValue, kOn, kOff, EachPass},
    {"SHOWLINKCHANGEOPTION", &S::showLinkChangeOption, kOff, kOn, Kept},
    {"SHOWWELCOME", &S::showWelcome, kOff, kOn, Kept},
    {"WELCOMEVERSION", &S::welcomeVersion, kOff, kOn, Kept},
    {"HIRESOLUTIONSCALE", &S::hiResolutionScale, Int(1), Int(3), EachPass},
    {"USELANGUAGE", &S::useLanguage, Int(0), Int(kUseLanguageChoose), EachPass},
    {"SHOWANIMATION", &R::skipAnimation, kOn, kOff, EachPass},
    {"SHOWPROGRESSBAR", &S::showProgressBar, kOn, kOff, EachPass},
    {"DISABLELANGUAGE", &S::disableLanguage, Text(""), Text("GERMAN"), EachPass},
    {"MSGONFOLDERCHANGE", &S::msgOnFolderChange, Text(""), Text("Folder"), Kept},
    {"MSGONSTARTUP", &S::msgOnStartup, Text(""), Text("Hello"), Kept},
    {"MSGONSUCCESSEND", &S::msgOnSuccessEnd, Text(""), Text("Done"), Kept},

    // <MISCELLANEOUS>
    {"AUDIOLOOP", &S::audioLoop, kOff, kOn, Kept},
    {"AUDIOPLAY", &S::audioPlay, kOff, kOn, Kept},
    {"OPENPROGRAM", &S::openProgram, Text(""), Text("run.exe"), EachPass},
    {"OPENPROGRAM <UNCHECKED>", &S::openProgramChecked, kOn, kOff, EachPass},
    {"OPENREADME", &S::openReadme, Text(""), Text("readme.txt"), EachPass},
    {"OPENREADME <UNCHECKED>", &S::openReadmeChecked, kOn, kOff, EachPass},
    {"KEEPLOGFILE", &S::keepLogFile, kOff, kOn, EachPass},
    {"SHOWSUCCESSFUL", &S::showSuccessful, kOn, kOff, EachPass},
    {"AUTOKEEPEXTRAFILES", &S::autoKeepExtraFiles, Int(0), Int(2), EachPass},
    {"REBOOT", &S::reboot, Int(0), Int(1), Kept},
    {"FORCESHELLUPDATE", &S::forceShellUpdate, kOn, kOff, EachPass},
    {"ARPICON", &S::arpIcon, Text(""), Text("icon.ico"), Kept},
    {"UNINSTALLSHELLREFRESH", &S::uninstallShellRefresh, Int(0), Int(3), Kept},
    {"NOVIRTUALSTOREPROCESS", &S::noVirtualStoreProcess, kOff, kOn, Kept},
    {"NOSYSTEMRESTORE", &S::noSystemRestore, kOff, kOn, Kept},
    // -1 when no DISCLAIMERTYPE line follows the reset right before <DISCLAIMER>.
    {"DISCLAIMERTYPE", &S::disclaimerType, Int(-1), Int(2), Written},

    // <PUBLISHERINFO> and <DISTRIBUTION>
    {"PUBLISHER", &S::publisher, Text(""), Text("Maker"), Kept},
    {"PUBLISHERURL", &S::publisherUrl, Text(""), Text("http://m"), Kept},
    {"SUPPORTURL", &S::supportUrl, Text(""), Text("http://s"), Kept},
    {"COMPANYNAME", &S::companyName, Text(""), Text("Co"), Kept},
    {"COMMENTS", &S::comments, Text(""), Text("None"), Kept},

    // Derived from NAME and UNINSTALLSUPPORT.
    {"UNINSTALLSUPPORT uninstaller", &S::uninstallerName, Text("Uninstall-Tool.exe"),
     Text("old.exe"), Written},
};

// Both objects the reader fills. RunState is separate from SetupSettings, and start-up copies it
// in after each pass.
struct Subject {
    SetupSettings settings;
    RunState run;
};

// Takes the class out of a pointer-to-member type; for example, bool RunState::* gives RunState.
template <typename Member> struct OwnerOf;
template <typename T, typename Owner> struct OwnerOf<T Owner::*> { using type = Owner; };

// if constexpr keeps the wrong branch from being compiled, since a RunState member cannot be
// applied to SetupSettings. The result is a reference, so Write assigns into the real field.
template <typename Member> auto& Slot(Subject& subject, Member member) {
    if constexpr (std::is_same_v<typename OwnerOf<Member>::type, RunState>)
        return subject.run.*member;
    else
        return subject.settings.*member;
}

// Copies the field into a Value, whose alternative then matches the field's type.
Value Read(Subject& subject, const Field& field) {
    return std::visit([&](auto member) -> Value { return Slot(subject, member); }, field);
}

void Write(Subject& subject, const Field& field, const Value& value) {
    std::visit(
        [&](auto member) {
            auto& slot = Slot(subject, member);
            // Throws std::bad_variant_access when a row's value type does not match its field,
            // before the ASSERT in the test can report it.
            slot = std::get<std::remove_reference_t<decltype(slot)>>(value);
        },
        field);
}

// Turns values into readable text, so a failing EXPECT_EQ shows both sides. Upgrade lists are
// compared only by their size.
std::string Show(const Value& value) {
    struct {
        std::string operator()(bool v) const { return v ? "on" : "off"; }
        std::string operator()(int16_t v) const { return std::to_string(v); }
        std::string operator()(const std::string& v) const { return "\"" + v + "\""; }
        std::string operator()(const std::vector<UpgradeEntry>& v) const {
            return std::to_string(v.size()) + " entries";
        }
        std::string operator()(SilentLevel v) const {
            return "level " + std::to_string(static_cast<int>(v));
        }
    } show;
    return std::visit(show, value);
}

// Both passes over a package that names the product and says nothing else.
void ReadNamedPackage(Subject& subject) {
    // The smallest package the reader accepts: a NAME line and one install line. The sections are
    // located once, and both passes use the same ranges.
    const DefinitionLines lines(std::vector<std::string>{"<PROGRAMINFO>", "NAME:Tool",
                                                         "</PROGRAMINFO>", "<INSTALL>",
                                                         "a.exe<TO><PROGRAMFOLDER>", "</INSTALL>"});
    const SectionsResult located = LocateSections(lines);
    ASSERT_FALSE(located.fatal);
    // Each pass gets a new context over subject.run. An ASSERT failing here only returns from this
    // helper, but the test is still marked as failed.
    for (int16_t pass : {0, 1}) {
        SettingsContext context{subject.run, "C:\\Source", nullptr};
        const SettingsOutcome outcome =
            ParseSettings(pass, lines, located.ranges, subject.settings, context);
        ASSERT_TRUE(outcome.ok()) << "pass " << pass;
        ASSERT_TRUE(outcome.reports.empty()) << "pass " << pass;
        outcome.run.StoreIn(subject.run); // as start-up does after each pass
    }
}

TEST(SettingsDefaults, EveryKeyHasItsDefault) {
    Subject subject;
    ReadNamedPackage(subject);
    for (const Row& row : kRows)
        EXPECT_EQ(Show(Read(subject, row.field)), Show(row.byDefault)) << row.key;
}

// Every field is given its `earlier` value first. The ASSERT checks that Write and Read round-trip
// before any pass can change the value.
TEST(SettingsDefaults, APassResetsWhatItShouldAndKeepsTheRest) {
    Subject subject;
    for (const Row& row : kRows) {
        Write(subject, row.field, row.earlier);
        ASSERT_EQ(Read(subject, row.field), row.earlier) << row.key;
    }
    ReadNamedPackage(subject);
    for (const Row& row : kRows) {
        const Value& expected = row.renewal == Kept ? row.earlier : row.byDefault;
        EXPECT_EQ(Show(Read(subject, row.field)), Show(expected)) << row.key;
    }
}

} // namespace
} // namespace qvl
