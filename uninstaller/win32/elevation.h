#pragma once
// Products installed for all users need an administrator to be removed.

#include <optional>
#include <string>

namespace qvl::uninstaller::win32 {

// True before Vista and for elevated or administrator processes.
bool RunsElevated();

// Runs this program again elevated with the same arguments and returns its
// exit code; empty when the user declined or it could not start.
std::optional<int> RunElevated(const std::string& arguments);

} // namespace qvl::uninstaller::win32
