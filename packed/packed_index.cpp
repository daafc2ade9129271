/*
 * Finds an entry by comparing the PathKey of the wanted path with each entry's; the first match
 * wins.
 */
#include "packed/package_path.h"
#include "packed/packed_format.h"

namespace qvl::packed {

const Entry* Index::Find(std::string_view path) const {
    const std::string key = PathKey(path);
    for (const Entry& entry : entries)
        if (PathKey(entry.path) == key) return &entry;
    return nullptr;
}

} // namespace qvl::packed
