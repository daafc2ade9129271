#pragma once
// Writing a packed program to disk: the launcher, then every item of a package folder. The
// file is written under a temporary name beside the output, read back and checked, and only
// then renamed; on any failure nothing is left.

#include "packed/byte_source.h"
#include "tools/qvltool/package_walk.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace qvl::tool {

struct PackSummary {
    std::size_t files = 0;
    std::size_t folders = 0;
    std::uint64_t bytes = 0;      // the files' own sizes, added up
    std::uint64_t outputSize = 0; // launcher included
    std::string error;            // set on failure
};

PackSummary PackToFile(const packed::ByteSource& launcher, const std::vector<PackageItem>& items,
                       const std::filesystem::path& output);

} // namespace qvl::tool
