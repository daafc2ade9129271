/*
 * Blank descriptions, or those containing QVL SETUP in any case, keep the default title; one over
 * 39 characters becomes Setup.
 */
#include "setup/base/app_title.h"

#include "setup/base/text.h"

namespace qvl {

std::optional<std::string> ChooseApplicationTitle(const std::string& fileDescription) {
    if (text::Trim(fileDescription).empty() ||
        text::Contains(text::Upper(fileDescription), "QVL SETUP"))
        return std::nullopt;
    if (fileDescription.size() > 39) return std::string("Setup");
    return fileDescription;
}

} // namespace qvl
