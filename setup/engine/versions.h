#pragma once
// File versions: the reader of a file's version resource and the comparison
// of two version texts that every version decision uses.

#include "setup/platform/file_version.h"

#include <cstdint>
#include <string>

namespace qvl {

// One file's file version. Setting the file name reads it at once; the four
// numbers are 0 when it cannot be read.
class cVersion {
  public:
    explicit cVersion(FileVersionReader& reader) : reader_(reader) {}

    void SetFileName(const std::string& fileName);
    const std::string& FileName() const { return fileName_; }

    bool VersionInfoSuccess() const { return success_; }
    int32_t FileMajor() const { return major_; }
    int32_t FileMinor() const { return minor_; }
    int32_t FileRevision() const { return revision_; }
    int32_t FileBuild() const { return build_; }

    // "major.minor.revision.build", as shown and compared everywhere.
    std::string VersionText() const;

  private:
    FileVersionReader& reader_;
    std::string fileName_;
    bool success_ = false;
    int32_t major_ = 0, minor_ = 0, revision_ = 0, build_ = 0;
};

inline constexpr int16_t kVersionsEqual = -1;
inline constexpr int16_t kSourceOlder = 0;
inline constexpr int16_t kSourceNewer = 1;

// Both versions as the numbers the comparison decided on, for the log.
struct VersionComparison {
    int16_t result = kVersionsEqual; // kVersionsEqual, kSourceNewer or kSourceOlder
    double sourceNumber = 0;
    double targetNumber = 0;
};

// Each version is cut into four parts, each pair of parts is padded with
// leading zeros to the same width, and the joined digits compare as numbers,
// so 1.10 is newer than 1.9 and 2.0 older than 10.0.
VersionComparison CompareVersionTexts(const std::string& source, const std::string& target);

// The comparison without its numbers, for callers that log nothing.
inline int16_t CompareVersions(const std::string& source, const std::string& target) {
    return CompareVersionTexts(source, target).result;
}

// A compared number as the log shows it: up to 15 significant digits, in
// exponent form when it needs more.
std::string FormatVersionNumber(double number);

} // namespace qvl
