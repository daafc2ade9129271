#pragma once
// Whether setup is started with the rights its own manifest asks for (highestAvailable:
// an administrator is asked to confirm) or with the caller's rights as they are.

#include <string_view>

namespace qvl::launcher {

// A definition that lets a user without administrator rights install for himself
// (ALLOWNONADMIN:1) asks for no elevation, unless it also skips the administrator test
// (BYPASSADMINCHECK:1), which makes every install one for all users. A definition that cannot
// be read is left to setup, started as its manifest asks, to report.
bool SetupNeedsElevation(std::string_view definitionBytes);

} // namespace qvl::launcher
