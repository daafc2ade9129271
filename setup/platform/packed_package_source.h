#pragma once
// The package source over a packed program's bytes and its index: look-ups from tables
// built once, copies streamed out of the stored bytes with each file's SHA-256 checked (for a
// stored file, ahead of its copy where the check got there first). The program's bytes must
// not change while the source lives.

#include "packed/ahead_check.h"
#include "packed/byte_source.h"
#include "packed/packed_format.h"
#include "setup/platform/new_files.h"
#include "setup/platform/package_source.h"

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

namespace qvl {

class PackedPackageSource final : public PackageSource {
  public:
    // index: as read from program, its paths in the installer's code page.
    PackedPackageSource(const packed::ByteSource& program, packed::Index index, NewFiles& newFiles);

    std::optional<PackagedFile> Find(std::string_view path) const override;
    bool List(std::string_view folder, const PackagedFileVisitor& visit) const override;
    PackagedBytes Read(std::string_view path) const override;
    WinError CopyOut(std::string_view path, const std::string& target, bool failIfExists,
                     bool withAttributes) override;
    void Settle() override { newFiles_.Settle(); }

  private:
    const packed::Entry* FileAt(std::string_view path) const;
    PackagedFile Describe(const packed::Entry& entry) const;

    const packed::ByteSource& program_;
    packed::Index index_;
    NewFiles& newFiles_;
    std::unordered_map<std::string, std::size_t> byPath_;                // folded path
    std::unordered_map<std::string, std::vector<std::size_t>> byFolder_; // folded folder
    packed::AheadCheck ahead_{program_, index_}; // last: it reads index_ until it is gone
};

// A path as the package's tables hold it: '/' read as '\', no backslash at either end,
// letters of the ASCII range in upper case.
std::string FoldedPackagePath(std::string_view path);

} // namespace qvl
