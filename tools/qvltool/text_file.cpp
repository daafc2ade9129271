/*
 * Reads definition-format text through the same loader and splitter that definitions use, and
 * writes lines back with CR LF after each one, the last included.
 */
#include "tools/qvltool/text_file.h"

#include <fstream>

#include "setup/definition/definition_file.h"

namespace qvl::tool {

std::optional<std::vector<std::string>> ReadTextLines(const std::string& path) {
    const DefinitionFileBytes file = LoadDefinitionFileBytes(path);
    if (file.failure) return std::nullopt;
    return SplitDefinitionText(file.bytes);
}

bool WriteTextLines(const std::string& path, const std::vector<std::string>& lines) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (const std::string& line : lines)
        out << line << "\r\n";
    // Closing before the test makes a failure on the final flush show in the stream state.
    out.close();
    return static_cast<bool>(out);
}

} // namespace qvl::tool
