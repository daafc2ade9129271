#pragma once
// The installer's windows as start-up shows them: the classic window and the
// wizard, wired to the program's host, notices and end.

namespace qvl::win32 {

// GUITYPE CLASSIC: the classic window, shown; the message loop runs it.
void ShowClassicInstaller();

// GUITYPE WIZARD1 .. WIZARD6: the wizard, shown; the message loop runs it.
void ShowWizardInstaller();

} // namespace qvl::win32
