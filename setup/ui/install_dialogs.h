#pragma once
// The small windows around an install: the Create Folder question, the
// disclaimer, the "Installing ..." window, the About text and the two
// keyboard switches' message boxes. What each shows; the forms show it.

#include <cstddef>
#include <cstdint>
#include <string>

#include "setup/base/text_length.h"
#include "setup/definition/settings.h"
#include "setup/ui/classic_layout.h"

namespace qvl {

struct CreateFolderView {
    std::string caption, question, yes, no;
};
CreateFolderView PresentCreateFolder(const MessageLookup& message);

// Where a disclaimer's text goes: the plain label or the scrolling text box.
enum class DisclaimerPlace { Label, TextBox };
inline constexpr size_t kDisclaimerLabelCharacters = 525;

// fromFile: the text came from a disclaimer file (DisclaimerUseBy 1).
DisclaimerPlace PlaceDisclaimer(size_t characters, bool fromFile, int16_t disclaimerType);

struct DisclaimerView {
    std::string caption;      // product title + " " + message 25
    std::string title;        // lblDisclaimerTitle repeats the caption
    int titlePoints = 24;     // 18 when NAME is longer than 18 characters
    std::string agreement;    // Label1, message 27
    int agreementPoints = 12; // 16 in traditional Chinese
    std::string cancel;       // message 28
    std::string install;      // message 29 + " " + NAME
    int installPoints = 18;   // 14 for a long NAME in the languages up to 700
    std::string text;
    DisclaimerPlace place = DisclaimerPlace::Label;
    bool adaptLanguageFonts = false;
};

DisclaimerView PresentDisclaimer(const SetupSettings& settings, int16_t languageBase,
                                 const std::string& text, bool fromFile,
                                 const MessageLookup& message, LeadByteTest isLeadByte);

struct InstallMessageView {
    std::string caption; // message 20 + " " + NAME
    std::string text;    // message 20 + " " + NAME + message 21
    int formHeight = 0;  // outer height, twips
    bool animation = false;
    bool adaptLanguageFonts = false;
};
inline constexpr int kInstallMessageWidth = 6390;
inline constexpr int kInstallMessageHeightPlain = 1575;
inline constexpr int kInstallMessageHeightAnimated = 2250;

// noAnimation: the animation is off or the run is very silent.
InstallMessageView PresentInstallMessage(const SetupSettings& settings, int16_t languageBase,
                                         bool noAnimation, const MessageLookup& message);

// The milliseconds the progress window stays up after a quick install, so the
// user can read it: none without the animation or after 3 seconds or more.
int MinimumDisplayWaitMs(double installSeconds, bool noAnimation);

// The About entry of the system menu.
inline constexpr unsigned kAboutCommandId = 2003;
inline constexpr const char* kAboutMenuText = "About This Install";
std::string AboutText(const std::string& ownVersion, const MessageLookup& message);

// Alt+F12 and Alt+F11, each with a message box titled "Information".
inline constexpr const char* kInformationTitle = "Information";
std::string KeepLogText(const std::string& name);
inline constexpr const char* kRestorePointText = "A system restore point will be created.";

} // namespace qvl
