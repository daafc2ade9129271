#pragma once
// Reading a file front to back in pieces, for inputs that may be too large to hold at once.

#include "setup/platform/win_errors.h"

#include <cstddef>
#include <memory>
#include <span>
#include <string>

namespace qvl {

struct FileReadResult {
    WinError error = winerr::kSuccess;
    std::size_t count = 0; // 0 without an error: the end of the file
};

class ReadableFile {
  public:
    virtual ~ReadableFile() = default;
    // Fills at most buffer.size() bytes from where the last read stopped.
    virtual FileReadResult Read(std::span<char> buffer) = 0;
};

struct OpenedFile {
    WinError error = winerr::kSuccess;
    std::unique_ptr<ReadableFile> file; // set when error is 0
};

class FileReader {
  public:
    virtual ~FileReader() = default;
    // Shared for reading, so that a file another program has open can still be read.
    virtual OpenedFile OpenForReading(const std::string& path) = 0;
};

} // namespace qvl
