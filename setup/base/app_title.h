#pragma once
// The application title from the program's own FileDescription.

#include <optional>
#include <string>

namespace qvl {

// A new title, or nothing when the default one stays.
std::optional<std::string> ChooseApplicationTitle(const std::string& fileDescription);

} // namespace qvl
