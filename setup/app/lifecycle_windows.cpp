/*
 * Shows the two modal windows around an install's life. One is the question before blocking
 * programs are ended, which is skipped with a yes for every non-interactive level. The other is
 * the success window, reached only when ChooseAfterInstall picks it. Its returned choices go
 * straight to FinishAfterInstall. The other two outcomes return at once or just open the product's
 * program.
 */
#include "setup/app/lifecycle_windows.h"

#include <windows.h>

#include "setup/app/install_run.h"
#include "setup/app/language_font.h"
#include "setup/ui/win32/install_question_form.h"
#include "setup/ui/win32/install_success_form.h"

namespace qvl::win32 {

bool AskInstallQuestion(const SetupProgram& program, bool patch) {
    if (program.state.silentLevel != SilentLevel::Interactive) return true;
    const InstallQuestionTexts texts = InstallQuestionOnLoad(
        program.state.languageBase, patch, [&program](int n) { return program.Message(n); });
    InstallQuestionForm form;
    return form.ShowModal(texts, GetActiveWindow(), ActiveLanguageFontIfNeeded(program.state));
}

void FinishSuccessfulInstall(SetupProgram& program, const SetupSettings& settings,
                             const PlatformInfo& platform) {
    // Only the success-window case falls through to the code below the switch.
    switch (ChooseAfterInstall(settings, program.state)) {
    case AfterInstall::Nothing:
        return;
    case AfterInstall::OpenProgram:
        OpenProgramAfterSilentInstall(program, settings, platform);
        return;
    case AfterInstall::SuccessWindow:
        break;
    }
    const InstallSuccessView view = PresentInstallSuccess(
        settings, program.state.languageBase, [&program](int n) { return program.Message(n); });
    HWND owner = GetActiveWindow();
    // The plain message box comes before the success window, which opens regardless.
    if (view.labelLacksPlaceholder) MessageBoxA(owner, "Error!!", "", MB_OK);
    InstallSuccessForm form;
    // The form's checkbox states come back as FinishingChoices and decide what FinishAfterInstall
    // does.
    const FinishingChoices choices =
        form.ShowModal(view, owner, LoadIconA(GetModuleHandleA(nullptr), "INFOGRAPHIC"),
                       ActiveLanguageFontIfNeeded(program.state));
    FinishAfterInstall(program, settings, platform, choices);
}

} // namespace qvl::win32
