#include "packed/package_path.h"
#include "packed/packed_format.h"

namespace qvl::packed {

const Entry* Index::Find(std::string_view path) const {
    const std::string key = PathKey(path);
    if (!lookup.empty()) {
        const auto found = lookup.find(key);
        if (found != lookup.end() && found->second < entries.size()) return &entries[found->second];
        return nullptr;
    }
    for (const Entry& entry : entries)
        if (PathKey(entry.path) == key) return &entry;
    return nullptr;
}

void Index::BuildLookup() {
    lookup.clear();
    lookup.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i)
        lookup.emplace(PathKey(entries[i].path), i);
}

} // namespace qvl::packed
