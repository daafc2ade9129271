/*
 * Turns settings, message lookups and text lengths into the texts, font sizes and placement that
 * the small install windows show, without touching any form. PresentDisclaimer counts characters
 * through the lead-byte test and passes the disclaimer's length to PlaceDisclaimer.
 * PresentInstallMessage picks the window height from the animation flag, which
 * MinimumDisplayWaitMs also reads once the install is done. No function here keeps state.
 */
#include "setup/ui/install_dialogs.h"

namespace qvl {

CreateFolderView PresentCreateFolder(const MessageLookup& message) {
    return {message(16), message(17), message(18), message(19)};
}

// A disclaimer file goes to the text box unless disclaimerType is 0 and the text fits the label.
// Typed text of up to 525 characters takes the box only with type 1; longer typed text takes it
// with any nonzero type. For example, 600 typed characters with type 0 stay in the label.
DisclaimerPlace PlaceDisclaimer(size_t characters, bool fromFile, int16_t disclaimerType) {
    const bool fitsLabel = characters <= kDisclaimerLabelCharacters;
    bool textBox = false;
    if (fromFile)
        textBox = disclaimerType != 0 || !fitsLabel;
    else if (fitsLabel)
        textBox = disclaimerType == 1;
    else
        textBox = disclaimerType != 0;
    return textBox ? DisclaimerPlace::TextBox : DisclaimerPlace::Label;
}

DisclaimerView PresentDisclaimer(const SetupSettings& settings, int16_t languageBase,
                                 const std::string& text, bool fromFile,
                                 const MessageLookup& message, LeadByteTest isLeadByte) {
    DisclaimerView v;
    const size_t nameLength = CharacterCount(settings.name, isLeadByte);
    v.caption = settings.name + settings.version + " " + message(25);
    v.title = v.caption;
    // nameLength counts characters through isLeadByte, so a double-byte character counts once; a
    // name longer than 18 characters drops the title from 24 to 18 points.
    if (nameLength > 18) v.titlePoints = 18;
    v.agreement = message(27);
    if (languageBase == 1000) v.agreementPoints = 16;
    v.cancel = message(28);
    v.install = message(29) + " " + settings.name;
    // Only language bases of 700 or less shrink the button, and only for a name over 15
    // characters.
    if (languageBase <= 700 && nameLength > 15) v.installPoints = 14;
    v.text = text;
    v.place = PlaceDisclaimer(CharacterCount(text, isLeadByte), fromFile, settings.disclaimerType);
    // Bases 800 to 1200 inclusive get the adapted fonts, the same range PresentInstallMessage
    // uses.
    v.adaptLanguageFonts = languageBase >= 800 && languageBase <= 1200;
    return v;
}

InstallMessageView PresentInstallMessage(const SetupSettings& settings, int16_t languageBase,
                                         bool noAnimation, const MessageLookup& message) {
    InstallMessageView v;
    v.caption = message(20) + " " + settings.name;
    v.text = v.caption + message(21);
    v.animation = !noAnimation;
    v.formHeight = noAnimation ? kInstallMessageHeightPlain : kInstallMessageHeightAnimated;
    v.adaptLanguageFonts = languageBase >= 800 && languageBase <= 1200;
    return v;
}

int MinimumDisplayWaitMs(double installSeconds, bool noAnimation) {
    // Only a quick install with the animation waits. Under 1.5 seconds it waits 4000 ms; from 1.5
    // up to under 3 seconds it waits 3000 ms. For example, 2.0 seconds gives 3000.
    if (noAnimation || installSeconds >= 3.0) return 0;
    return installSeconds < 1.5 ? 4000 : 3000;
}

std::string AboutText(const std::string& ownVersion, const MessageLookup& message) {
    // The text ends with two CRLF pairs.
    return message(69) + " " + ownVersion + "\r\n\r\n";
}

std::string KeepLogText(const std::string& name) {
    return "The installation log file will be kept. It will be named Install Log-" + name +
           ".txt.  It will likely be written in one of the following locations (in order of most "
           "likely to least likely): (1) folder where Setup.exe is, unless running via "
           "Self-extracting EXE in which case the user's temp folder, (2) folder user installs "
           "to, (3) user's temp folder, (4) Windows folder.";
}

} // namespace qvl
