#pragma once
// Where the run reads the product's files: the source folder, overlaid by the packed program
// the launcher names with /PACKAGE=. Without it every service is the plain Win32 one.

#include "setup/platform/package_file_system.h"
#include "setup/platform/package_readers.h"
#include "setup/platform/packed_package_source.h"
#include "setup/platform/win32/win32_file_reader.h"
#include "setup/platform/win32/win32_file_sizes.h"
#include "setup/platform/win32/win32_file_system.h"
#include "setup/platform/win32/win32_file_version.h"
#include "setup/platform/win32/win32_packed_program.h"

#include <memory>
#include <string>

namespace qvl::win32 {

class SourcePackage {
  public:
    SourcePackage() = default;
    SourcePackage(const SourcePackage&) = delete;
    SourcePackage& operator=(const SourcePackage&) = delete;

    // Maps the packed program and reads its index, the index's SHA-256 checked; false when
    // the program cannot be read or holds no sound package.
    bool Open(const std::string& programPath, const std::string& sourceFolder);
    bool IsOpen() const { return overlay_ != nullptr; }

    FileSystem& Files() { return overlay_ ? static_cast<FileSystem&>(*files_) : diskFiles_; }
    FileReader& Reader() { return overlay_ ? static_cast<FileReader&>(*reader_) : diskReader_; }
    FileVersionReader& Versions() {
        return overlay_ ? static_cast<FileVersionReader&>(*versions_) : diskVersions_;
    }
    FileSizes& Sizes() { return overlay_ ? static_cast<FileSizes&>(*sizes_) : diskSizes_; }

  private:
    Win32FileSystem diskFiles_;
    Win32FileReader diskReader_;
    Win32FileVersionReader diskVersions_;
    Win32FileSizes diskSizes_;
    Win32NewFiles newFiles_;
    std::unique_ptr<MappedProgram> program_;
    std::unique_ptr<PackedPackageSource> source_;
    std::unique_ptr<PackageOverlay> overlay_;
    std::unique_ptr<PackageFileSystem> files_;
    std::unique_ptr<PackageFileReader> reader_;
    std::unique_ptr<PackageFileVersions> versions_;
    std::unique_ptr<PackageFileSizes> sizes_;
};

} // namespace qvl::win32
