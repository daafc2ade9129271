#include "setup/platform/package_overlay.h"

namespace qvl {

namespace {

char Folded(char c) {
    if (c == '/') return '\\';
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool GlobFrom(std::string_view p, std::string_view n) {
    std::size_t i = 0, j = 0, star = std::string_view::npos, resume = 0;
    while (j < n.size()) {
        if (i < p.size() && (p[i] == '?' || Folded(p[i]) == Folded(n[j]))) {
            ++i;
            ++j;
        } else if (i < p.size() && p[i] == '*') {
            star = i++;
            resume = j;
        } else if (star != std::string_view::npos) {
            i = star + 1;
            j = ++resume;
        } else {
            return false;
        }
    }
    while (i < p.size() && p[i] == '*')
        ++i;
    return i == p.size();
}

} // namespace

bool FindPatternMatches(std::string_view pattern, std::string_view name) {
    if (pattern == "*.*") return true;
    return GlobFrom(pattern, name);
}

std::optional<std::string> PackageOverlay::Relative(const std::string& path) const {
    if (path.find_first_of("*?") != std::string::npos) return std::nullopt;
    if (path.size() <= sourceFolder_.size() + 1) return std::nullopt;
    for (std::size_t i = 0; i < sourceFolder_.size(); ++i)
        if (Folded(path[i]) != Folded(sourceFolder_[i])) return std::nullopt;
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
