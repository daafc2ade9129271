#pragma once
// Paths inside a packed package: which ones may be extracted safely, and how they are
// compared (as Windows compares names).

#include <string>
#include <string_view>

namespace qvl::packed {

// A relative path of names separated by '\': not empty, no drive or stream (':'), no '/',
// no empty, "." or ".." name, no name ending in a dot or a space (Windows would drop them,
// so "..\x20" means ".."), no device name (CON, NUL, COM1...), no control characters or
// characters Windows refuses in names.
bool IsSafePackagePath(std::string_view path);

// The form two paths are compared in: '/' taken as '\', ASCII letters folded to lower case.
// Letters beyond ASCII are compared as they are.
std::string PathKey(std::string_view path);

// The folder holding the path ("" for a name at the top).
std::string_view ParentPath(std::string_view path);

} // namespace qvl::packed
