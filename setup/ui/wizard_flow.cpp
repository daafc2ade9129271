/*
 * Turns the wizard's Next and Cancel clicks into actions for the caller to carry out. DecideNext
 * checks the lock first and otherwise defaults to Install. Only on the folder page with a
 * disclaimer does it look the disclaimer up through FindDisclaimer and the file system, returning
 * its text or a notice instead.
 */
#include "setup/ui/wizard_flow.h"

#include "setup/ui/disclaimer_source.h"

namespace qvl {

NextDecision DecideNext(const NextInput& input, FileSystem& files) {
    NextDecision decision;
    // A locked Next returns the default Nothing action with both texts empty.
    if (input.nextLocked) return decision;
    decision.action = NextDecision::Action::Install;
    // Any page other than the folder page, or no disclaimer at all, goes straight to Install.
    if (input.page != WizardPage::Folder || !input.disclaimer) return decision;

    const DisclaimerSource source =
        FindDisclaimer(*input.disclaimer, input.languageBase, input.sourceFolder, files);
    switch (source.kind) {
    case DisclaimerSource::Kind::None:
        break;
    case DisclaimerSource::Kind::Inline:
        decision.action = NextDecision::Action::ShowAgreement;
        decision.agreementText = source.text;
        break;
    case DisclaimerSource::Kind::File:
        if (auto text = ReadDisclaimerText(files, source.path)) {
            decision.action = NextDecision::Action::ShowAgreement;
            decision.agreementText = std::move(*text);
        } else {
            decision.action = NextDecision::Action::EndWithNotice;
            decision.notice = DisclaimerUnreadableText(source.path);
        }
        break;
    case DisclaimerSource::Kind::MissingFile:
        decision.action = NextDecision::Action::EndWithNotice;
        decision.notice = kDisclaimerFileMissingText;
        break;
    }
    return decision;
}

CancelAction DecideCancel(bool installing, bool cancelAllowed) {
    // Before installing starts, Cancel ends the program whatever cancelAllowed says.
    if (!installing) return CancelAction::EndProgram;
    return cancelAllowed ? CancelAction::RequestCancel : CancelAction::Ignore;
}

} // namespace qvl
