/*
 * Maps paths under the source folder to package paths, comparing them as Windows compares names:
 * ASCII letter case is ignored and / is read as \.
 */
#include "setup/platform/package_overlay.h"

#include "setup/platform/name_pattern.h"

namespace qvl {

namespace {

char Folded(char c) {
    if (c == '/') return '\\';
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string Folded(std::string_view text) {
    std::string folded(text);
    for (char& c : folded)
        c = Folded(c);
    return folded;
}

} // namespace

bool FindPatternMatches(std::string_view pattern, std::string_view name) {
    // This is checked before folding because "*.*" must also match names without a dot, which
    // NamePatternMatches alone would reject.
    if (pattern == "*.*") return true;
    return NamePatternMatches(Folded(pattern), Folded(name));
}

std::optional<std::string> PackageOverlay::Relative(const std::string& path) const {
    if (path.find_first_of("*?") != std::string::npos) return std::nullopt;
    if (path.size() <= sourceFolder_.size() + 1) return std::nullopt;
    for (std::size_t i = 0; i < sourceFolder_.size(); ++i)
        if (Folded(path[i]) != Folded(sourceFolder_[i])) return std::nullopt;
    // The next character must be a separator. With source "C:\Src", "c:/src/Files/a.exe" gives
    // "Files/a.exe" in its own case, while "C:\Source\x" gives none.
    if (Folded(path[sourceFolder_.size()]) != '\\') return std::nullopt;
    std::string rest = path.substr(sourceFolder_.size() + 1);
    if (rest.find_first_not_of("\\/") == std::string::npos) return std::nullopt;
    return rest;
}

std::optional<PackagedFile> PackageOverlay::Find(const std::string& path) const {
    const std::optional<std::string> relative = Relative(path);
    if (!relative) return std::nullopt;
    return package_.Find(*relative);
}

} // namespace qvl
