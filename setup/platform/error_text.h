#pragma once
// The system's own English description of a Windows error number, for logs
// and notices written by portable code.

#include "setup/platform/win_errors.h"

#include <string>

namespace qvl {

std::string DescribeWinError(WinError error);

} // namespace qvl
