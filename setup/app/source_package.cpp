/*
 * Opens a packed program as the run's file source: the mapped program feeds a packed source, an
 * overlay lays it over the source folder, and each file service wraps its disk counterpart with
 * that overlay.
 */
#include "setup/app/source_package.h"

namespace qvl::win32 {

bool SourcePackage::Open(const std::string& programPath, const std::string& sourceFolder) {
    std::unique_ptr<MappedProgram> program = MappedProgram::Open(programPath);
    // A failure here or at the index returns before any member changes, so IsOpen stays false and
    // the plain disk services stay in use.
    if (!program) return false;
    std::optional<packed::Index> index = ReadIndexInAnsiPaths(*program, nullptr);
    if (!index) return false;
    // The program is stored before the packed source is built, because that source refers to the
    // mapped program.
    program_ = std::move(program);
    source_ = std::make_unique<PackedPackageSource>(*program_, std::move(*index), newFiles_);
    overlay_ = std::make_unique<PackageOverlay>(sourceFolder, *source_);
    files_ = std::make_unique<PackageFileSystem>(diskFiles_, *overlay_);
    reader_ = std::make_unique<PackageFileReader>(diskReader_, *overlay_);
    versions_ = std::make_unique<PackageFileVersions>(diskVersions_, *overlay_);
    sizes_ = std::make_unique<PackageFileSizes>(diskSizes_, *overlay_);
    return true;
}

} // namespace qvl::win32
