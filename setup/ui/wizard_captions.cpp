/*
 * Builds the wizard's texts from NAME, VERSION and numbered messages of the active language.
 * English (base 100) gets built-in sentences in several places, Russian (base 1200) reorders
 * parts, and other languages use messages as they are. MakeWizardCaptions fills the main page and
 * then lets upgrade settings override its instructions and folder-link flags. The other functions
 * each serve one page or control, plus the progress page's extra display time.
 */
#include "setup/ui/wizard_captions.h"

#include <cctype>

namespace qvl {

namespace {

constexpr int16_t kEnglish = 100;
constexpr int16_t kRussian = 1200;

std::string ProductTitle(const WizardCaptionInput& input) {
    // The version carries its own leading blank, so no separator is added.
    return input.name + input.version;
}

std::string Upper(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Modes 1 and 2 share the sentence from messages 48 and 49, and only mode 1 keeps the change link.
// Mode 3 shows the earlier folder instead. Other modes leave the captions unchanged.
void ApplyUpgradeCaptions(const WizardCaptionInput& input, const MessageLookup& message,
                          WizardCaptions& captions) {
    const UpgradeCaptionInput& upgrade = input.upgrade;
    if (!upgrade.isUpgrade) return;
    switch (upgrade.folderMode) {
    case 1:
    case 2:
        captions.mainInstructions = message(48) + " " + upgrade.foundName + " " + message(49);
        captions.changeLinkShown = upgrade.folderMode == 1;
        break;
    case 3:
        captions.changeLinkShown = false;
        captions.showPreviousFolder = true;
        captions.mainInstructions =
            input.languageBase == kEnglish
                ? "This wizard found " + upgrade.foundName +
                      " on your computer in the following folder. It will be upgraded."
                : message(48) + " " + upgrade.foundName + ". " + message(50);
        break;
    default:
        break;
    }
}

} // namespace

WizardCaptions MakeWizardCaptions(const WizardCaptionInput& input, const MessageLookup& message) {
    WizardCaptions c;
    const std::string title = ProductTitle(input);
    if (input.languageBase == kEnglish) {
        c.mainInstructions =
            "The wizard will install " + title + " on your computer in the following folder:";
        c.mainTitle = "Welcome to the install wizard for " + title;
        c.windowCaption = title + " Install";
    } else {
        c.mainInstructions = message(42);
        c.windowCaption = title + " " + message(2);
        c.mainTitle = input.languageBase == kRussian ? message(3) + " " + input.name
                                                     : input.name + " " + message(3);
    }
    // Small type applies only to language bases below 701 whose title is longer than 30
    // characters.
    c.mainTitleSmallType = input.languageBase < 701 && title.size() > 30;
    c.moreInstructions = input.languageBase == kEnglish && input.wizard3Family
                             ? "When you are ready to install, click the 'Next' button"
                             : message(43);
    c.changeLink = message(44);
    c.programs = message(12);
    c.startMenu = message(13);
    c.desktop = message(14);
    c.currentUser = message(81);
    c.allUsers = message(82);
    c.agree = message(45);
    c.disagree = message(46);
    c.restartLabel = message(47);
    c.rebootBox = message(41);
    c.readmeBox = message(63);
    ApplyUpgradeCaptions(input, message, c);
    return c;
}

std::string ShortenFolderLabel(const std::string& folder) {
    const std::string marker = "DOCUMENTS AND SETTINGS";
    // The search is case-insensitive through an upper-cased copy. The cut at 21 is fixed, not
    // counted from where the marker was found.
    const size_t at = Upper(folder).find(marker);
    if (at == std::string::npos) return folder;
    // The part before it, then "Doc...", then the text from its 22nd character on:
    // C:\Documents and Settings\x becomes C:\Doc...ings\x.
    const std::string rest = folder.size() > 21 ? folder.substr(21) : std::string();
    return folder.substr(0, at) + "Doc..." + rest;
}

// For example, with message 61 as "Next", scale 0 gives "Next ->" and other scales give "Next >".
// textButtons adds two trailing blanks to OK.
ButtonCaptions MakeButtonCaptions(const WizardStyle& style, int scale,
                                  const MessageLookup& message) {
    ButtonCaptions b;
    b.cancel = message(11);
    if (style.arrowCaptions) {
        b.back = (scale == 0 ? "<- " : "< ") + message(62);
        b.next = message(61) + (scale == 0 ? " ->" : " >");
        b.ok = message(33);
    } else {
        b.back = message(62);
        b.next = message(61);
        b.ok = style.textButtons ? message(33) + "  " : message(33);
    }
    return b;
}

std::vector<size_t> ChooseAccessKeys(const std::vector<std::string>& captions,
                                     LeadByteTest isLeadByte) {
    // Keys are chosen greedily in caption order. For example, "Next" then "No" gives index 0 then
    // 1, because N is already in taken.
    std::vector<size_t> keys;
    std::string taken;
    for (const std::string& caption : captions) {
        size_t key = std::string::npos;
        for (size_t i = 0; i < caption.size(); ++i) {
            const auto c = static_cast<unsigned char>(caption[i]);
            if (isLeadByte(c)) {
                ++i; // its second byte may look like a letter
                continue;
            }
            // Bytes of 0x80 and above are never keys, so captions with no ASCII letter or digit
            // get npos.
            if (c >= 0x80 || !std::isalnum(c)) continue;
            const char letter = static_cast<char>(std::toupper(c));
            if (taken.find(letter) != std::string::npos) continue;
            taken += letter;
            key = i;
            break;
        }
        keys.push_back(key);
    }
    return keys;
}

std::string AgreementTitle(const WizardCaptionInput& input, const MessageLookup& message) {
    return ProductTitle(input) + " " + message(25);
}

std::string ProgressTitle(const std::string& name, const MessageLookup& message) {
    const std::string wait = message(21);
    // Message 21 loses its first two characters; if it has two or fewer, the second line is empty.
    return message(20) + " " + name + "\r\n" + (wait.size() > 2 ? wait.substr(2) : std::string());
}

FinishTitle MakeFinishTitle(const WizardCaptionInput& input, const MessageLookup& message) {
    FinishTitle result;
    const std::string title = ProductTitle(input);
    const std::string done = message(31);
    if (input.languageBase != kRussian) {
        result.text = title + " " + done;
        return result;
    }
    // Here the message holds "..." where the product goes.
    const size_t at = done.find("...");
    if (at == std::string::npos) {
        result.messageLacksPlaceholder = true;
        result.text = title + " " + done;
        return result;
    }
    // The character just before "..." is dropped as its blank, and the rest after the dots follows
    // the title after one more blank. A message starting with "..." gives text that begins with a
    // blank.
    const std::string before = at > 0 ? done.substr(0, at - 1) : std::string();
    result.text = before + " " + title + " " + done.substr(at + 3);
    return result;
}

FinishOptions MakeFinishOptions(const FinishOptionsInput& input, const MessageLookup& message) {
    FinishOptions o;
    // REBOOT 1 shows only the restart option, never the open-program or readme boxes.
    if (input.reboot == 1) {
        o.restartShown = true;
        return o;
    }
    if (!input.openProgram.empty()) {
        o.openProgramShown = true;
        o.openProgramChecked = input.openProgramChecked;
        o.openProgramCaption = input.languageBase == kEnglish
                                   ? "Open the " + input.name + " program when you click OK"
                                   : message(32);
    }
    if (!input.openReadme.empty()) {
        o.readmeShown = true;
        o.readmeChecked = input.openReadmeChecked;
    }
    return o;
}

// For example, 1000 ms elapsed with animation and a progress bar gives 3000 + 1000 + 1000 = 5000.
// An install of 3 seconds or more gets nothing extra.
int ExtraDisplayMilliseconds(int elapsedMs, bool animationOn, bool progressBar) {
    if (elapsedMs >= 3000) return 0;
    int extra = animationOn ? 3000 : 1000;
    if (elapsedMs < 1500) extra += 1000;
    if (progressBar) extra += 1000;
    return extra;
}

} // namespace qvl
