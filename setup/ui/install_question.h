#pragma once
// The question before an upgrade or a patch ends the programs that block it: its caption,
// text, buttons and layout.

#include <cstdint>
#include <functional>
#include <string>

#include "setup/ui/notice_layout.h"

namespace qvl {

struct InstallQuestionTexts {
    std::string caption;
    std::string label; // Label1
    std::string yes;   // Command1, the default button
    std::string no;    // Command2
    bool wide = false; // a label over 40 characters: 6300 twips wide
};

InstallQuestionTexts InstallQuestionOnLoad(int16_t languageBase, bool patch,
                                           const std::function<std::string(int)>& message);

inline constexpr int kQuestionLabelWidth = 4200;
inline constexpr int kQuestionWideLabelWidth = 6300;

struct InstallQuestionLayout {
    TwipRect image, label, yes, no;
    int formWidth = 0, formHeight = 0; // outer size
};

// labelHeight: the word-wrapped height of the label at its width, in twips. The buttons stand
// 200 twips below the label, the window ends 600 twips below them and 200 right of the label.
InstallQuestionLayout LayoutInstallQuestion(bool wide, int labelHeight);

} // namespace qvl
