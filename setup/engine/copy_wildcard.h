#pragma once
// The plan of a wildcard copy: its pattern, where the files go, the order of
// the source folders, and which names the pattern takes.

#include <string>
#include <vector>

namespace qvl {

inline constexpr size_t kMaxWildcardSubfolders = 32760;

struct WildcardPlan {
    bool recursive = false;
    std::string pattern;           // the source name without "<RECURSIVE>"
    std::string destinationFolder; // no trailing backslash
};

// sourceName and targetName are the texts after the last backslash of the
// item's Source and Target.
WildcardPlan PlanWildcardCopy(const std::string& sourceName, const std::string& target,
                              const std::string& targetName);

// The source folder and its subfolders in the order they are copied:
// ascending, ignoring case, so a folder comes before the folders inside it.
std::vector<std::string> WildcardFolderOrder(const std::string& sourceFolder,
                                             std::vector<std::string> subfolders);

// The part of folder below sourceFolder ("\sub\deeper"), empty for the
// source folder itself.
std::string SubfolderPart(const std::string& folder, const std::string& sourceFolder);

// The system's * and ? matching, ignoring case, where "*.*" takes every name;
// a pattern that starts with "*" also takes every name that holds the rest
// of the pattern, so "*.txt" takes "a.txt.bak" as the folder scan does.
bool WildcardPatternTakes(const std::string& pattern, const std::string& name);

} // namespace qvl
