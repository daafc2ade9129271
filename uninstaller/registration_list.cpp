// Blank lines and lines that are no full path are passed over.

#include "uninstaller/registration_list.h"

#include "setup/base/text.h"
#include "setup/steps/uninstall_file_reader.h"

namespace qvl::uninstaller {

// Each line is trimmed and loses a trailing \r. When it ends in <64BIT>, in any case, that mark is
// cut too: "  C:\Win\a.dll <64bit>\r" gives the path "C:\Win\a.dll" with is64Bit set. Lines that
// are then not a full path, including a bare mark, are dropped.
std::vector<ComponentToRegister> ReadRegistrationList(std::string_view text) {
    constexpr std::string_view k64BitMark = "<64BIT>";
    std::vector<ComponentToRegister> list;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text::TrimBlanksTabs(text.substr(0, end));
        if (line.ends_with('\r')) line = text::TrimBlanksTabs(line.substr(0, line.size() - 1));
        text = end == text::npos ? std::string_view() : text.substr(end + 1);
        ComponentToRegister component;
        if (text::Upper(line).ends_with(k64BitMark)) {
            component.is64Bit = true;
            line = text::TrimBlanksTabs(line.substr(0, line.size() - k64BitMark.size()));
        }
        if (!IsFullPath(line)) continue;
        component.path = std::string(line);
        list.push_back(std::move(component));
    }
    return list;
}

} // namespace qvl::uninstaller
