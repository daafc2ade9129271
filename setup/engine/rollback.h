#pragma once
// RollbackInstall: undoes what the run changed, as far as it can, walking the
// undo journal from the last change to the first. Every failure is logged
// and passed over; nothing here ends the program.

namespace qvl {

struct InstallContext;

// Undoes the journal's entries (product files and links deleted, backups put
// back, folders and registry changes removed, parked files dropped; shared
// system files and their registrations stay), then removes the run's
// temporary files and, when this setup made it, the installation folder with
// whatever it still holds that can be deleted. Entries that could not be
// undone stay in the journal for a second call.
void RollbackInstall(InstallContext& context);

} // namespace qvl
