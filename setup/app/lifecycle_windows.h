#pragma once
// The windows around an install's life cycle, shown the program's way: the question before
// blocking programs are ended, and what follows a successful install.

namespace qvl::win32 {

// InstallQuestion, modal; true when the user lets setup end the programs. The silent levels
// never ask: their answer is yes.
bool AskInstallQuestion(bool patch);

// After a successful install: the success window and the finishing actions the user chose
// there, or for a silent run the product's program.
void FinishSuccessfulInstall();

} // namespace qvl::win32
