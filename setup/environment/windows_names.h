#pragma once
// The names a definition file uses to exclude versions of Windows (the
// NOINSTALLOS list): 95, 95A, 95BC, 98, 98ORIG, 98SE, ME, NT4, 2000, XP,
// 2003, VISTA, 2008, each optionally with "SP" and a number, and the words
// ALL64BIT and ALL32BIT for the whole list.

#include <string>

#include "setup/environment/platform_info.h"

namespace qvl {

// True when one list item (or the list as a whole) names this machine. An
// Itanium machine matches every non-empty list. An empty list, or a machine
// whose version could not be read, matches nothing.
bool MatchesExclusionList(const std::string& list, const PlatformInfo& platform);

// One item, trimmed or not, any case.
bool MatchesWindowsName(const std::string& item, const PlatformInfo& platform);

} // namespace qvl
