#pragma once
// Programs the system starts on our behalf (under Wine, the shell's helper that follows a saved
// link or a notice of changed file associations) inherit our current folder and keep it as
// their own while they run, for up to a second after we end. Started by the launcher, our
// current folder is the launcher's private one, which it could then not remove.

#include <functional>

namespace qvl::win32 {

// Runs `work` with the system folder as this process's current folder, and puts the current
// folder back afterwards. Where either cannot be done, `work` simply runs.
void WithSystemFolderAsCurrent(const std::function<void()>& work);

} // namespace qvl::win32
