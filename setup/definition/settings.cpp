/*
 * Reads the settings sections of the definition file into SetupSettings and the run fields, in two
 * passes. ParseSettings builds a SettingsReader that resets defaults, then reads <PROGRAMINFO>,
 * <PREREQUISITES>, <GUI> and the message blocks. Pass 0 stops after the two audio flags of
 * <MISCELLANEOUS>. Pass 1 goes on to check the name, read <MISCELLANEOUS>, hand the item sections
 * to the context's item reader, and read publisher and distribution. The first failure stops the
 * read and becomes the Outcome's fatal report; the run fields are changed in a copy that is
 * returned for StoreIn.
 */
#include "setup/definition/settings.h"

#include <string_view>
#include <utility>

#include "setup/base/text.h"
#include "setup/definition/conversions.h"
#include "setup/definition/language.h"
#include "setup/definition/settings_statements.h"

namespace qvl {
namespace {

// Blanks, dots and punctuation, and with them every printable character Windows refuses in a
// file name; | among them, or a name holding it would give no log and no uninstaller.
constexpr std::string_view kStripCharacters = " .<>{}[]()!@#$%^&*;:,?/\\'+~`\"|";

// Control characters below 0x20 and every character of kStripCharacters are dropped; bytes 0x80
// and above stay.
bool StaysInFileName(unsigned char c) {
    return c >= 0x20 && kStripCharacters.find(static_cast<char>(c)) == std::string_view::npos;
}

// Serves a single Run call: settings are written in place through s_, while run fields and reports
// collect in run_ and outcome_ until Done moves them out.
class SettingsReader {
  public:
    SettingsReader(int16_t pass, const DefinitionLines& lines, const SectionRanges& sections,
                   SetupSettings& settings, SettingsContext& context)
        : pass_(pass), lines_(lines), sections_(sections), s_(settings), ctx_(context),
          run_(SettingsRunFields::Of(context.run)) {}

    // Each reader returns false after recording a fatal report, and no later section is read after
    // that.
    SettingsOutcome Run() {
        ResetDefaults();
        if (!ReadProgramInfo()) return Done();
        if (!ReadPrerequisites()) return Done();
        // ReadMessageBlocks runs only when <GUI> read without error; the ok() check after it stops
        // on a <GUI> failure.
        ReadGui() && ReadMessageBlocks();
        if (!outcome_.ok()) return Done();
        // Pass 0 reads only the two audio flags from <MISCELLANEOUS> and skips the name check, the
        // items and the publisher and distribution sections.
        if (pass_ == 0) {
            ReadSection(Block::Miscellaneous,
                        {FlagKey("AUDIOLOOP:", s_.audioLoop), FlagKey("AUDIOPLAY:", s_.audioPlay)});
            return Done();
        }
        if (!CheckNameAndUninstaller()) return Done();
        ReadMiscellaneous() && ReadItems() && ReadPublisherAndDistribution();
        return Done();
    }

  private:
    SettingsOutcome Done() { return {std::move(outcome_), std::move(run_)}; }

    // Keeps a more specific report that a key's apply already set, and adds the generic notice
    // only when there is none.
    bool Fail() {
        if (!outcome_.fatal) outcome_.fatal = Report::Notice(kGenericDefinitionErrorText);
        return false;
    }
    // Overwrites any earlier fatal report.
    bool Fail(Report report) {
        outcome_.fatal = std::move(report);
        return false;
    }

    bool ReadSection(Block block, const std::vector<StatementKey>& keys) {
        int failedLine = 0;
        if (MatchStatements(lines_, StatementLines(sections_, block), keys, &failedLine))
            return true;
        // The failing line reported by MatchStatements is then passed to SetLineIfUnset on
        // whichever report is now fatal.
        Fail();
        SetLineIfUnset(*outcome_.fatal, failedLine);
        return false;
    }

    // ---- defaults -----------------------------------------------------------------------

    void ResetDefaults() {
        // The fields listed here are reset on every pass before any section is read; guiType and
        // the wizard styles are reset in pass 0 only.
        run_.installType = kTypeApplication;
        s_.programsCheckVisible = true;
        s_.desktopCheckVisible = true;
        s_.startMenuCheckVisible = false;
        s_.programsCheckValue = true;
        s_.desktopCheckValue = true;
        s_.startMenuCheckValue = true;
        s_.keepLogFile = false;
        s_.showSuccessful = true;
        s_.disclaimerType = 0;
        s_.useLanguage = 0;
        s_.autoKeepExtraFiles = 0;
        s_.showProgressBar = true;
        // Animation is skipped by default; the branch below turns it on for the classic GUI in
        // pass 1, and SHOWANIMATION may still change it later.
        run_.skipAnimation = true;
        s_.forceShellUpdate = true;
        s_.hiResolutionScale = 1;
        s_.disableLanguage.clear();
        s_.upgradeFolderMode = 1;
        s_.uninstallerName.clear();
        s_.uninstallSupport = 1;
        s_.openProgramChecked = true;
        s_.openReadmeChecked = true;
        s_.showAboutButton = false;
        if (pass_ == 0) {
            s_.guiType = "WIZARD1";
            s_.wizardStyle4 = s_.wizardStyle5 = s_.wizardStyle6 = false;
        } else if (s_.guiType == kClassicGuiType && !ctx_.run.animationUnavailable) {
            run_.skipAnimation = false;
        }
    }

    // ---- <PROGRAMINFO> ------------------------------------------------------------------

    bool AppendUpgrade(UpgradeEntry entry) {
        // When the list is full the apply returns false, which fails <PROGRAMINFO> with the
        // generic notice.
        if (s_.upgradeList.size() >= kUpgradeListCapacity) return false;
        s_.upgradeList.push_back(std::move(entry));
        return true;
    }

    bool ReadProgramInfo() {
        // The list is counted afresh by each pass, so pass 1 does not add to pass 0's entries.
        s_.upgradeList.clear();
        const std::vector<StatementKey> keys = {
            {"NAME:", true,
             [this](const Statement& st) {
                 s_.name = std::string(st.value);
                 return true;
             }},
            {"VERSION:", true,
             [this](const Statement& st) {
                 // A value of "2.0" is stored as " 2.0", so name + version reads "Tool 2.0"; a
                 // blank value is stored unchanged.
                 s_.version = text::Trim(st.value).empty() ? std::string(st.value)
                                                           : " " + std::string(st.value);
                 return true;
             }},
            {"INITIALFOLDER:", false,
             [this](const Statement& st) {
                 std::string_view v = st.value;
                 // Only one leading backslash is removed: "\Tools\App" gives "Tools\App".
                 if (!v.empty() && v.front() == '\\') v.remove_prefix(1);
                 s_.initialFolder = std::string(v);
                 return true;
             }},
            {"INITIALBASEPATH:", false,
             [this](const Statement& st) {
                 std::string_view v = st.value;
                 // Only one trailing backslash is removed: "C:\Apps\" gives "C:\Apps".
                 if (!v.empty() && v.back() == '\\') v.remove_suffix(1);
                 s_.initialBasePath = std::string(v);
                 return true;
             }},
            Int16Key("UNINSTALLSUPPORT:", s_.uninstallSupport),
            {"TYPE:", false,
             [this](const Statement& st) {
                 // An unknown TYPE word leaves the type unchanged and is not an error.
                 const std::string kw = text::Upper(st.value);
                 if (kw == "PATCH")
                     run_.installType = kTypePatch;
                 else if (kw == "APPLICATION")
                     run_.installType = kTypeApplication;
                 else if (kw == "APPWITHUPGRADE")
                     run_.installType = kTypeWithUpgrade;
                 else if (kw == "UPGRADEONLY")
                     run_.installType = kTypeUpgradeOnly;
                 return true;
             }},
            TextKey("PATCHINFO:", s_.patchInfo),
            {kPatchThisKey, false,
             [this](const Statement& st) {
                 // PATCHTHIS entries carry no external program, only the trimmed name.
                 return AppendUpgrade({std::string(text::Trim(st.value)), {}});
             }},
            TextKey("NOINSTALL:", s_.noInstall),
            {kUpgradeThisKey, false, [this](const Statement& st) { return ReadUpgradeThis(st); }},
            FlagKey("PATCHNOUNINSTALLLINK:", s_.patchNoUninstallLink),
            FlagKey("UPGRADELEAVEOLD:", s_.upgradeLeaveOld),
            FlagKey("UPGRADELEAVEOLDREGISTRY:", s_.upgradeLeaveOldRegistry),
            {"UPGRADEFOLDERMODE:", false,
             [this](const Statement& st) {
                 const auto v = Int16(st.value);
                 if (!v) return false;
                 // A whole number outside 1 to 3 becomes 1; a value that is not a number fails the
                 // statement.
                 s_.upgradeFolderMode = (*v >= 1 && *v <= 3) ? *v : int16_t{1};
                 return true;
             }},
            {"INSTALLAS64BIT:", false,
             [this](const Statement& st) {
                 const auto v = Flag(st.value);
                 if (!v) return false;
                 s_.installAs64Bit = *v;
                 // Turning INSTALLAS64BIT on also sets processRegistryAs64Bit; turning it off
                 // leaves that field alone.
                 if (*v) s_.processRegistryAs64Bit = true;
                 return true;
             }},
            FlagKey("PROCESSREGISTRYAS64BIT:", s_.processRegistryAs64Bit),
            FlagKey("PATCH5XFORMATFLAG:", s_.patch5xFormatFlag),
        };
        if (!ReadSection(Block::ProgramInfo, keys)) return false;

        // declaredType records the type as it was read from the file.
        run_.declaredType = run_.installType;
        // For a patch in this format the version text, trimmed of the space added above, becomes
        // the name, and the version is emptied.
        if (s_.patch5xFormatFlag && run_.installType == kTypePatch) {
            s_.name = std::string(text::Trim(s_.version));
            s_.version.clear();
        }
        const std::string& type = run_.installType;
        // Only patch and upgrade types honour /SILENT and /VERYSILENT; /VERYSILENT is tested
        // second, so it wins when both are given.
        if (type == kTypePatch || type == kTypeWithUpgrade || type == kTypeUpgradeOnly) {
            const std::string args = text::Upper(ctx_.run.commandArgs);
            if (text::Contains(args, "/SILENT")) run_.silentLevel = SilentLevel::Silent;
            if (text::Contains(args, "/VERYSILENT")) run_.silentLevel = SilentLevel::VerySilent;
        }
        // The administrators' switch is very silent for every type of package.
        if (ctx_.run.quiet) run_.silentLevel = SilentLevel::VerySilent;
        return true;
    }

    bool ReadUpgradeThis(const Statement& st) {
        UpgradeEntry entry;
        // "<RUN>" is looked for after the key, so that one in front of it cannot cut the name.
        const std::size_t r = st.upper.find("<RUN>", st.valueStart());
        if (r == text::npos) {
            entry.name = std::string(text::Trim(st.value));
        } else {
            entry.name = std::string(text::Trim(text::Between(st.line, st.valueStart(), r)));
            // r + 5 skips "<RUN>": "Old App <RUN> \fix.exe" gives the name "Old App" and the
            // program "fix.exe", while "\\srv\fix.exe" keeps both backslashes.
            std::string_view program = text::Trim(text::From(st.line, r + 5));
            if (program.size() >= 1 && program[0] == '\\' &&
                !(program.size() >= 2 && program[1] == '\\')) {
                program.remove_prefix(1);
            }
            entry.externalProgram = std::string(program);
        }
        return AppendUpgrade(std::move(entry));
    }

    // ---- <PREREQUISITES> ----------------------------------------------------------------

    static bool ContainsAnyOf(std::string_view s, std::string_view letters) {
        return s.find_first_of(letters) != text::npos;
    }

    // The value is stored upper-cased, and any B, K, M or G anywhere in it passes: "500mb" is
    // stored as "500MB"; "500" fails with an error box.
    StatementKey SizeKey(std::string_view key, std::string& field, std::string_view label) {
        return {key, false, [this, &field, label](const Statement& st) {
                    field = text::Upper(st.value);
                    if (ContainsAnyOf(field, "BKMG")) return true;
                    return Fail(Report::ErrorBox(
                        std::string(label) +
                        ": setting must specify B,K,M, or G (for bytes, kilobytes, megabytes, "
                        "gigabytes) after number"));
                }};
    }

    // The key, also noting the line of its last statement in `line`.
    static StatementKey NotingLine(StatementKey key, int& line) {
        // The line is noted before the wrapped apply runs, so a statement that then fails still
        // leaves its line number behind.
        key.apply = [apply = std::move(key.apply), &line](const Statement& st) {
            line = st.lineNumber;
            return apply(st);
        };
        return key;
    }

    bool ReadPrerequisites() {
        // The default is set on each pass before the section may replace it.
        s_.dotNetDownload = "1";
        int flashLine = 0; // the last FLASH statement, where the two flags meet
        const std::vector<StatementKey> keys = {
            FlagKey("BYPASSADMINCHECK:", s_.bypassAdminCheck),
            FlagKey("ALLOWNONADMIN:", s_.allowNonAdmin),
            FlagKey("REQUIRESELEVATEDADMIN:", s_.requiresElevatedAdmin),
            TextKey("NOINSTALLOS:", s_.noInstall),
            TextKey("DOTNETVERSION:", s_.dotNetVersion),
            TextKey("DOTNETDOWNLOAD:", s_.dotNetDownload),
            FlagKey("DOTNETEXACTMATCH:", s_.dotNetExactMatch),
            TextKey("IEVERSION:", s_.ieVersion),
            NotingLine({"FLASHOCXVERSION:", false,
                        [this](const Statement& st) {
                            s_.flashOcxVersion = std::string(st.value);
                            // At most two characters pass: "7" and "10" do, "7.0" does not.
                            if (s_.flashOcxVersion.size() <= 2) return true;
                            return Fail(Report::Notice(
                                "Flash version should only be the MAJOR version (i.e. "
                                "7).  You cannot set a full version to check for."));
                        }},
                       flashLine),
            NotingLine(FlagKey("FLASHEXIST:", s_.flashExist), flashLine),
            TextKey("RUNCHECKEXE:", s_.runCheckExe),
            SizeKey("HD:", s_.hd, "HD"),
            SizeKey("RAM:", s_.ram, "RAM"),
            {"CPU:", false,
             [this](const Statement& st) {
                 s_.cpu = text::Upper(st.value);
                 if (ContainsAnyOf(s_.cpu, "MG")) return true;
                 return Fail(Report::ErrorBox("CPU: setting must specify M or G (for megahertz or "
                                              "gigahertz) after number"));
             }},
            {"VIDEORES:", false,
             [this](const Statement& st) {
                 const std::string v = text::Upper(st.value);
                 // "800x600" is split at the first X into 800 and 600; a part that is not a whole
                 // number fails with the generic notice rather than the format box.
                 const std::size_t x = v.find('X');
                 if (x == text::npos) {
                     return Fail(Report::ErrorBox(
                         "VIDEORES: setting must be in format like 800x600, etc."));
                 }
                 const auto w = Int16(text::Trim(std::string_view(v).substr(0, x)));
                 const auto h = Int16(text::Trim(std::string_view(v).substr(x + 1)));
                 if (!w || !h) return false;
                 s_.videoResWidth = *w;
                 s_.videoResHeight = *h;
                 return true;
             }},
            Int16Key("VIDEOBIT:", s_.videoBit),
            FlagKey("NOLIMITOS:", s_.noLimitOs),
        };
        if (!ReadSection(Block::Prerequisites, keys)) return false;
        // Checked after the whole section, so the order of the two lines does not matter; the
        // report points at whichever FLASH line came last.
        if (s_.flashExist && !s_.flashOcxVersion.empty()) {
            Report both = Report::Notice(
                "You cannot use both FLASH flags at the same time for prerequisite checking.  You "
                "must either check for the presence of FLASH OR check for a version of the OCX.");
            both.line = flashLine;
            return Fail(std::move(both));
        }
        return true;
    }

    // ---- <GUI> and the message blocks ---------------------------------------------------

    StatementKey ImageKey(std::string_view key, std::string& field) {
        return {key, false, [this, &field](const Statement& st) {
                    // The value is upper-cased and joined to the start-up folder: "pics\a.bmp"
                    // gives initCurrentDir + "\PICS\A.BMP", and a value starting with "\" gets no
                    // extra separator.
                    const std::string v = text::Upper(st.value);
                    const std::string_view trimmed = text::Trim(st.value);
                    const bool rooted = !trimmed.empty() && trimmed.front() == '\\';
                    field = ctx_.initCurrentDir + (rooted ? "" : "\\") + v;
                    return true;
                }};
    }

    // A later GUITYPE line wins, style flag included.
    void SetGuiType(const std::string& keyword) {
        // The style flags come from the raw word and the stored type from StoredGuiType, so
        // WIZARD5 stores "WIZARD3" with wizardStyle5 set.
        s_.wizardStyle4 = keyword == "WIZARD4";
        s_.wizardStyle5 = keyword == "WIZARD5";
        s_.wizardStyle6 = keyword == "WIZARD6";
        s_.guiType = StoredGuiType(keyword);
    }

    bool ReadGui() {
        std::vector<StatementKey> keys;
        // GUITYPE is read in pass 0 only and SHOWABOUTBUTTON in pass 1 only; the other keys are
        // read in both passes.
        if (pass_ == 0) {
            keys.push_back({kGuiTypeKey, false, [this](const Statement& st) {
                                SetGuiType(text::Upper(st.value));
                                return true;
                            }});
        }
        keys.push_back(ImageKey("WIZARDLEFTIMAGE:", s_.wizardLeftImage));
        keys.push_back(ImageKey("WIZARDSMALLIMAGE:", s_.wizardSmallImage));
        if (pass_ != 0) keys.push_back(FlagKey("SHOWABOUTBUTTON:", s_.showAboutButton));
        keys.push_back(FlagKey("PROGRAMSCHECKVISIBLE:", s_.programsCheckVisible));
        keys.push_back(FlagKey("PROGRAMSCHECKVALUE:", s_.programsCheckValue));
        keys.push_back(FlagKey("DESKTOPCHECKVISIBLE:", s_.desktopCheckVisible));
        keys.push_back(FlagKey("DESKTOPCHECKVALUE:", s_.desktopCheckValue));
        keys.push_back(FlagKey("STARTMENUCHECKVISIBLE:", s_.startMenuCheckVisible));
        keys.push_back(FlagKey("STARTMENUCHECKVALUE:", s_.startMenuCheckValue));
        keys.push_back(FlagKey("SHOWLINKCHANGEOPTION:", s_.showLinkChangeOption));
        keys.push_back(FlagKey("SHOWWELCOME:", s_.showWelcome));
        keys.push_back(FlagKey("WELCOMEVERSION:", s_.welcomeVersion));
        keys.push_back(Int16Key("HIRESOLUTIONSCALE:", s_.hiResolutionScale));
        keys.push_back({kUseLanguageKey, false, [this](const Statement& st) {
                            const int16_t index = UseLanguageIndex(text::Upper(st.value));
                            // An unknown value (index 0) leaves the earlier setting in place.
                            if (index != 0) s_.useLanguage = index;
                            return true;
                        }});
        keys.push_back({"SHOWANIMATION:", false, [this](const Statement& st) {
                            // With no animation available the line is ignored without being
                            // checked as a number; otherwise only a value of 1 shows the
                            // animation.
                            if (ctx_.run.animationUnavailable) return true;
                            const auto v = Number(st.value);
                            if (!v) return false;
                            run_.skipAnimation = *v != 1;
                            return true;
                        }});
        keys.push_back(BoolKey("SHOWPROGRESSBAR:", s_.showProgressBar));
        keys.push_back(TextKey("DISABLELANGUAGE:", s_.disableLanguage));
        // These single-line statements are read before ReadMessageBlocks, whose block text
        // replaces them whenever a complete block is found.
        keys.push_back(TextKey("MSGONFOLDERCHANGE:", s_.msgOnFolderChange));
        keys.push_back(TextKey("MSGONSTARTUP:", s_.msgOnStartup));
        keys.push_back(TextKey("MSGONSUCCESSEND:", s_.msgOnSuccessEnd));
        return ReadSection(Block::Gui, keys);
    }

    bool ReadMessageBlocks() {
        if (auto t = ReadMessageBlock(lines_, sections_, Block::MsgOnStartup)) s_.msgOnStartup = *t;
        if (auto t = ReadMessageBlock(lines_, sections_, Block::MsgOnFolderChange)) {
            s_.msgOnFolderChange = *t;
        }
        if (auto t = ReadMessageBlock(lines_, sections_, Block::MsgOnSuccessEnd)) {
            s_.msgOnSuccessEnd = *t;
        }
        return true;
    }

    // ---- pass 1 -------------------------------------------------------------------------

    bool CheckNameAndUninstaller() {
        // The report points at the <PROGRAMINFO> start line.
        if (s_.name.empty()) {
            Report missing = Report::Notice(kMissingNameText);
            missing.line = sections_[Block::ProgramInfo].start;
            return Fail(std::move(missing));
        }
        if (s_.uninstallSupport == 1) {
            // "My App 2.0" gives "Uninstall-MyApp20.exe", since blanks and dots are stripped.
            s_.uninstallerName = "Uninstall-" + StripNameForFile(s_.name) + ".exe";
        } else {
            s_.uninstallerName.clear();
            // With no uninstaller, a package other than a patch gets a non-fatal warning report,
            // and the read goes on.
            if (run_.installType != kTypePatch) {
                outcome_.reports.push_back(Report::Message(kMessageNoUninstaller));
            }
        }
        return true;
    }

    StatementKey OpenKey(std::string_view key, std::string& field, bool& checked) {
        return {key, false, [&field, &checked](const Statement& st) {
                    // <UNCHECKED> is searched after the key: "OPENPROGRAM: app.exe <UNCHECKED>"
                    // stores "app.exe" and clears the checked flag that ResetDefaults set.
                    const std::size_t u = st.upper.find("<UNCHECKED>", st.valueStart());
                    if (u == text::npos) {
                        field = std::string(text::Trim(st.value));
                    } else {
                        field = std::string(text::Trim(text::Between(st.line, st.valueStart(), u)));
                        checked = false;
                    }
                    return true;
                }};
    }

    // outcome_ is part of the context, and ReadItems checks it after the item reader returns.
    ItemReadContext ItemContext() {
        return {lines_, sections_, s_, ctx_.run, ctx_.initCurrentDir, outcome_};
    }

    bool ReadMiscellaneous() {
        // Both are cleared first, so a file without these statements leaves them empty in pass 1.
        s_.openProgram.clear();
        s_.openReadme.clear();
        std::vector<StatementKey> keys = {
            OpenKey("OPENPROGRAM:", s_.openProgram, s_.openProgramChecked),
            OpenKey("OPENREADME:", s_.openReadme, s_.openReadmeChecked),
            FlagKey("KEEPLOGFILE:", s_.keepLogFile),
            FlagKey("SHOWSUCCESSFUL:", s_.showSuccessful),
            Strict16Key("AUTOKEEPEXTRAFILES:", s_.autoKeepExtraFiles),
            Int16Key("REBOOT:", s_.reboot),
            FlagKey("FORCESHELLUPDATE:", s_.forceShellUpdate),
            TextKey("ARPICON:", s_.arpIcon),
            Int16Key("UNINSTALLSHELLREFRESH:", s_.uninstallShellRefresh),
            FlagKey("NOVIRTUALSTOREPROCESS:", s_.noVirtualStoreProcess),
            FlagKey("NOSYSTEMRESTORE:", s_.noSystemRestore),
            {"FILETYPEASSOCIATE:", false,
             [this](const Statement& st) {
                 // Without an item reader the statement is accepted and nothing is read.
                 if (ctx_.itemReader == nullptr) return true;
                 ItemReadContext context = ItemContext();
                 return ctx_.itemReader->ReadAssociationLine(context, st.line);
             }},
        };
        return ReadSection(Block::Miscellaneous, keys);
    }

    bool ReadItems() {
        s_.disclaimerType = -1; // its value when no DISCLAIMERTYPE line follows
        if (ctx_.itemReader == nullptr) return true;
        ItemReadContext context = ItemContext();
        // A false result with no report gets the generic notice; a true result can still leave a
        // fatal report in outcome_, which ok() turns into a stop.
        if (!ctx_.itemReader->ReadItemSections(context)) return Fail();
        return outcome_.ok();
    }

    bool ReadPublisherAndDistribution() {
        // Distribution is read only when the publisher section succeeds.
        return ReadSection(Block::PublisherInfo, {TextKey("PUBLISHER:", s_.publisher),
                                                  TextKey("PUBLISHERURL:", s_.publisherUrl),
                                                  TextKey("SUPPORTURL:", s_.supportUrl)}) &&
               ReadSection(Block::Distribution, {TextKey("COMPANYNAME:", s_.companyName),
                                                 TextKey("COMMENTS:", s_.comments)});
    }

    const int16_t pass_;
    const DefinitionLines& lines_;
    const SectionRanges& sections_;
    SetupSettings& s_;
    SettingsContext& ctx_;
    // A copy of the run fields taken at construction; it reaches a RunState only through StoreIn.
    SettingsRunFields run_;
    Outcome outcome_;
};

} // namespace

SettingsOutcome ParseSettings(int16_t pass, const DefinitionLines& lines,
                              const SectionRanges& sections, SetupSettings& settings,
                              SettingsContext& context) {
    return SettingsReader(pass, lines, sections, settings, context).Run();
}

// Of and StoreIn copy the same four fields, one in each direction.
SettingsRunFields SettingsRunFields::Of(const RunState& state) {
    return {state.installType, state.declaredType, state.silentLevel, state.skipAnimation};
}

void SettingsRunFields::StoreIn(RunState& state) const {
    state.installType = installType;
    state.declaredType = declaredType;
    state.silentLevel = silentLevel;
    state.skipAnimation = skipAnimation;
}

// Stored types only: StoredGuiType has already turned WIZARD4 to WIZARD6 into WIZARD3, and any
// word not listed gives false.
bool GuiTypeShowsWindow(std::string_view guiType) {
    return guiType == "WIZARD1" || guiType == "WIZARD2" || guiType == "WIZARD3" ||
           guiType == kClassicGuiType;
}

// "WIZARD" becomes "WIZARD1", "WIZARD4" to "WIZARD6" become "WIZARD3", and any other word is kept
// as it is.
std::string StoredGuiType(std::string_view keyword) {
    if (keyword == "WIZARD") return "WIZARD1";
    if (keyword == "WIZARD4" || keyword == "WIZARD5" || keyword == "WIZARD6") return "WIZARD3";
    return std::string(keyword);
}

// Only control characters and the characters listed are dropped, and blanks and dots stay: name
// "My:App" with version " 2.0" gives "MyApp 2.0".
std::string ProductTitleAsFolder(const SetupSettings& settings) {
    constexpr std::string_view kNotInFolderNames = "\\/:*?\"<>|";
    std::string out;
    for (char c : settings.name + settings.version)
        if (static_cast<unsigned char>(c) >= 0x20 &&
            kNotInFolderNames.find(c) == std::string_view::npos)
            out += c;
    return out;
}

// A non-empty INITIALFOLDER wins; otherwise the product title is used.
std::string ProductFolderName(const SetupSettings& settings) {
    return settings.initialFolder.empty() ? ProductTitleAsFolder(settings) : settings.initialFolder;
}

// Reserves the full length, since the result is never longer than the input.
std::string StripNameForFile(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    for (char c : name)
        if (StaysInFileName(static_cast<unsigned char>(c))) out += c;
    return out;
}

} // namespace qvl
