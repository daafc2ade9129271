#pragma once
// Files kept open for writing: the installation log and the index files that
// grow line by line while the install runs.

#include "setup/platform/win_errors.h"

#include <memory>
#include <string>
#include <string_view>

namespace qvl {

class OutputFile {
  public:
    virtual ~OutputFile() = default;

    // Appends the bytes as they stand; the caller adds the line ends.
    virtual WinError Write(std::string_view bytes) = 0;
    // Closing twice does nothing.
    virtual WinError Close() = 0;
    // Makes what was written reach the disk; nothing to do where there is none.
    virtual WinError FlushToDisk() { return 0; }
};

enum class OutputMode {
    Create, // a new file; any old content is dropped
    Append, // writes go to the end; a missing file is created
    // A new file written through a view of its mapping: a write is a copy into
    // the system's file cache with no system call, and what was written stays
    // when the process is ended. Until it is closed the file may be longer,
    // padded with NUL bytes; closing cuts it to what was written.
    Mapped,
};

struct OpenOutputResult {
    WinError error = winerr::kSuccess;
    std::unique_ptr<OutputFile> file; // set when error is 0
};

class OutputFiles {
  public:
    virtual ~OutputFiles() = default;

    // Others may read the file while it is open, not write it.
    virtual OpenOutputResult OpenOutput(const std::string& path, OutputMode mode) = 0;
};

} // namespace qvl
