#pragma once
// qvlpatch.dat lists the patches applied in a folder, one line each. A patch
// that is removed takes its line out; the file goes with its last line.

#include "setup/platform/file_system.h"
#include "uninstaller/removal_report.h"

#include <string>

namespace qvl::uninstaller {

// The record's text without the first line equal to recordLine.
std::string WithoutPatchRecord(const std::string& recordText, const std::string& recordLine);

// Rewrites (or deletes) the record file, keeping its attributes. No file, no line: nothing to do.
void RemovePatchRecord(FileSystem& files, const std::string& recordFile,
                       const std::string& recordLine, RemovalReport& report);

} // namespace qvl::uninstaller
