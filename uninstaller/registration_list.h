#pragma once
// QVLregisf.dat: system files that were in use during the install and must be
// registered after the restart, one full path a line, "<64BIT>" after the
// path of a 64-bit component.

#include <string>
#include <string_view>
#include <vector>

namespace qvl::uninstaller {

struct ComponentToRegister {
    std::string path;
    bool is64Bit = false;
};

std::vector<ComponentToRegister> ReadRegistrationList(std::string_view text);

} // namespace qvl::uninstaller
