#include "setup/ui/install_question.h"

namespace qvl {

InstallQuestionTexts InstallQuestionOnLoad(int16_t languageBase, bool patch,
                                           const std::function<std::string(int)>& message) {
    InstallQuestionTexts texts;
    std::string first;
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
    texts.wide = texts.label.size() > 40;
    return texts;
}

} // namespace qvl
