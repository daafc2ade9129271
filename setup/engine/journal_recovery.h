#pragma once
// The journal kept across runs: a run records its changes in a file the next
// run of setup for the same product looks for. Finding one means a run was
// ended (a crash, the process ended, the power cut) before it could finish or
// undo what it did; the next run undoes it first.

#include <string>

namespace qvl {

struct InstallContext;

// Undoes what the unfinished run recorded in the product's journal file, last
// change first, logs it, and deletes the file. Nothing when there is none.
void RecoverUnfinishedRun(InstallContext& context);

// From now on the run's journal is also written to the product's journal
// file, entry by entry, until the run finishes or is rolled back.
void StartJournalFile(InstallContext& context);

} // namespace qvl
