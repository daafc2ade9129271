/*
 * Works out a wildcard copy from text alone: the pattern, the destination folder, the order of the
 * source folders and the names the pattern takes. None of these functions touches the file system.
 */
#include "setup/engine/copy_wildcard.h"

#include "setup/base/text.h"
#include "setup/platform/name_pattern.h"

#include <algorithm>

namespace qvl {

namespace {

constexpr const char* kRecursiveMarker = "<recursive>";

} // namespace

WildcardPlan PlanWildcardCopy(const std::string& sourceName, const std::string& target,
                              const std::string& targetName) {
    WildcardPlan plan;
    // The marker is found ignoring case but cut from the original text, and everything after it is
    // dropped. Example: "*.dll<RECURSIVE>" gives the pattern "*.dll".
    size_t marker = text::Lower(sourceName).find(kRecursiveMarker);
    plan.recursive = marker != std::string::npos;
    plan.pattern = plan.recursive ? sourceName.substr(0, marker) : sourceName;
    // A target name holding "*." means the target itself is a pattern, so its folder is used:
    // "C:\app\*.dll" gives "C:\app". Otherwise the whole target is the folder.
    if (targetName.find("*.") != std::string::npos) {
        size_t slash = target.rfind('\\');
        plan.destinationFolder = slash == std::string::npos ? target : target.substr(0, slash);
    } else {
        plan.destinationFolder = target;
    }
    if (!plan.destinationFolder.empty() && plan.destinationFolder.back() == '\\')
        plan.destinationFolder.pop_back();
    return plan;
}

std::vector<std::string> WildcardFolderOrder(const std::string& sourceFolder,
                                             std::vector<std::string> subfolders) {
    // The stable sort keeps the given order among names that compare equal ignoring case.
    subfolders.push_back(sourceFolder);
    std::stable_sort(subfolders.begin(), subfolders.end(),
                     [](const std::string& a, const std::string& b) {
                         return text::CompareIgnoringCase(a, b) < 0;
                     });
    return subfolders;
}

std::string SubfolderPart(const std::string& folder, const std::string& sourceFolder) {
    // Only drops as many leading characters as sourceFolder has. Example: "C:\src\a" with "C:\src"
    // gives "\a".
    return folder.size() > sourceFolder.size() ? folder.substr(sourceFolder.size()) : std::string();
}

bool WildcardPatternTakes(const std::string& pattern, const std::string& name) {
    if (pattern == "*.*") return true;
    std::string lowerPattern = text::Lower(pattern);
    std::string lowerName = text::Lower(name);
    if (NamePatternMatches(lowerPattern, lowerName)) return true;
    // The fallback looks for the rest of the pattern anywhere in the name, so "*.txt" also takes
    // "a.txtfile".
    return lowerPattern.size() > 1 && lowerPattern[0] == '*' &&
           lowerName.find(lowerPattern.substr(1)) != std::string::npos;
}

} // namespace qvl
