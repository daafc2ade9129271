#pragma once
// The question before an upgrade or a patch ends the programs that block it: its caption,
// text and buttons.

#include <cstdint>
#include <functional>
#include <string>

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

} // namespace qvl
