#pragma once
// Every file and folder of a package folder in packing order: a folder before what it holds,
// names in a fixed order, so that packing the same folder twice gives the same file.

#include <filesystem>
#include <string>
#include <vector>

namespace qvl::tool {

struct PackageItem {
    std::filesystem::path diskPath;
    std::string packedPath; // relative, '\' between names
    bool folder = false;
};

struct PackageWalk {
    std::vector<PackageItem> items;
    std::string error; // set when the folder could not be read whole
};

// The path as UTF-8, the form packed paths and messages use.
std::string Utf8(const std::filesystem::path& path);

// Items that are the same disk item as one of skipped (the output being written) are left out.
PackageWalk WalkPackageFolder(const std::filesystem::path& root,
                              const std::vector<std::filesystem::path>& skipped);

} // namespace qvl::tool
