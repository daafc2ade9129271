#pragma once
// RollbackInstall: undoes what the run changed, as far as it can, walking the
// undo journal from the last change to the first. Every failure is logged
// and passed over; nothing here ends the program.

#include "setup/engine/undo_journal.h"

#include <vector>

namespace qvl {

struct InstallContext;

// Undoes the entries from the last to the first, logging each one that could
// not be undone; answers those, in their order.
std::vector<undo::Entry> UndoEntries(InstallContext& context,
                                     const std::vector<undo::Entry>& entries);

// Undoes the journal's entries (product files and links deleted, backups put
// back, folders and registry changes removed, parked files dropped; shared
// system files and their registrations stay), then removes the run's
// temporary files and, when this setup made it, the installation folder with
// whatever it still holds that can be deleted. Entries that could not be
// undone stay in the journal for a second call.
void RollbackInstall(InstallContext& context);

} // namespace qvl

namespace qvl {

// After the run's own uninstaller has removed a committed install (a cancel
// late in the run): the user's files an upgrade had carried over go back
// where they were before the upgrade, and the saved copies go.
void RestoreSavedUserFiles(InstallContext& context);

} // namespace qvl
