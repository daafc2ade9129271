/*
 * Builds the texts and the twip layout of the question asked before closing the programs that
 * block an upgrade or a patch. The wide flag from InstallQuestionOnLoad chooses the label width
 * LayoutInstallQuestion uses; the caller measures the label's height in between.
 */
#include "setup/ui/install_question.h"

namespace qvl {

namespace {
constexpr int kMargin = 240;
constexpr int kImageSize = 480;
constexpr int kLabelLeft = kMargin + kImageSize + 240;
constexpr int kButtonWidth = 1500, kButtonHeight = 420, kButtonGap = 240;
} // namespace

InstallQuestionTexts InstallQuestionOnLoad(int16_t languageBase, bool patch,
                                           const std::function<std::string(int)>& message) {
    InstallQuestionTexts texts;
    std::string first;
    // Base 100 uses a built-in English caption and first paragraph that differ for patch and
    // upgrade; other bases take messages 22 and 83.
    if (languageBase == 100) {
        texts.caption = "Question";
        first = patch ? "In order to patch this program, it is important that one or more of "
                        "your open programs be closed."
                      : "In order to upgrade this program, it is important that one or more of "
                        "your open programs be closed.";
    } else {
        texts.caption = message(22);
        first = message(83);
    }
    texts.label = first + "\r\n\r\n" + message(84) + "\r\n\r\n" + message(85);
    texts.yes = message(18);
    texts.no = message(19);
    // Counts bytes of the whole label, the two CRLF pairs included, which add 8 on their own.
    texts.wide = texts.label.size() > 40;
    return texts;
}

InstallQuestionLayout LayoutInstallQuestion(bool wide, int labelHeight) {
    InstallQuestionLayout layout;
    layout.image = {kMargin, kMargin, kImageSize, kImageSize};
    const int labelWidth = wide ? kQuestionWideLabelWidth : kQuestionLabelWidth;
    layout.label = {kLabelLeft, kMargin, labelWidth, labelHeight};
    layout.formWidth = kLabelLeft + labelWidth + 200;
    const int buttonsTop = kMargin + labelHeight + 200;
    // Centres both buttons. Narrow: formWidth is 960 + 4200 + 200 = 5360, the buttons span 3240,
    // so they start at 1060.
    const int buttonsLeft = (layout.formWidth - 2 * kButtonWidth - kButtonGap) / 2;
    layout.yes = {buttonsLeft, buttonsTop, kButtonWidth, kButtonHeight};
    layout.no = {buttonsLeft + kButtonWidth + kButtonGap, buttonsTop, kButtonWidth, kButtonHeight};
    layout.formHeight = buttonsTop + kButtonHeight + 600;
    return layout;
}

} // namespace qvl
