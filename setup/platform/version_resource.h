#pragma once
// The file version of a Windows program or library read from its bytes: the fixed part
// of its version resource, as the system's version API finds it in a file on disk.

#include "setup/platform/file_version.h"

#include <string_view>

namespace qvl {

// ERROR_RESOURCE_TYPE_NOT_FOUND without a version resource (a file that is no Windows
// program has none), ERROR_RESOURCE_DATA_NOT_FOUND when the resource holds no fixed part.
FileVersionResult FileVersionFromBytes(std::string_view image);

} // namespace qvl
