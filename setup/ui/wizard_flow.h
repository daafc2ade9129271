#pragma once
// What the wizard's Next and Cancel clicks decide, page by page.

#include <cstdint>
#include <string>

#include "setup/definition/item_lists.h"
#include "setup/platform/file_system.h"
#include "setup/ui/wizard_layout.h"

namespace qvl {

struct NextDecision {
    enum class Action {
        Nothing,       // Next is locked until the agreement is accepted
        ShowAgreement, // agreementText holds the disclaimer
        Install,       // hand the request to the host
        EndWithNotice, // the disclaimer file is missing or unreadable: notice, then the end
    };
    Action action = Action::Nothing;
    std::string agreementText;
    std::string notice;
};

struct NextInput {
    WizardPage page = WizardPage::Folder;
    bool nextLocked = false;
    const Disclaimer* disclaimer = nullptr;
    int16_t languageBase = 100;
    std::string sourceFolder; // where disclaimer files are looked for
};

NextDecision DecideNext(const NextInput& input, FileSystem& files);

enum class CancelAction {
    EndProgram,    // nothing installed yet: end at once, without a question
    RequestCancel, // the running install reads the request and rolls back
    Ignore,        // the install cannot be cancelled at this point
};

CancelAction DecideCancel(bool installing, bool cancelAllowed);

} // namespace qvl
