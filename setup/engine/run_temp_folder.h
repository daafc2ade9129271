#pragma once
// The run's private temporary folder (the uninstaller's temporary copy, the
// upgrade's saved files), made the first time a step needs it.

#include "setup/platform/win_errors.h"

namespace qvl {

struct InstallContext;

// Makes context.paths.runTempFolder when it is not made yet, journalled so
// that a rollback (or the next run, after this one was ended) removes it.
WinError EnsureRunTempFolder(InstallContext& context);

} // namespace qvl
