#pragma once
// Files created and written in one go, for a copy whose source is not a file: create,
// write the bytes, stamp the date, close. A file dropped before it is finished is removed.

#include "setup/platform/win_errors.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace qvl {

class NewFile {
  public:
    // Closes and removes the file unless Finish succeeded.
    virtual ~NewFile() = default;
    virtual WinError Write(const std::uint8_t* data, std::size_t size) = 0;
    // Sets the last-write time (FILETIME; 0 keeps the time of writing) and closes the file,
    // or hands it over to be closed soon (see NewFiles::Settle).
    virtual WinError Finish(std::uint64_t lastWrite) = 0;
};

struct NewFileResult {
    WinError error = winerr::kSuccess;
    std::unique_ptr<NewFile> file; // set when error is 0
};

class NewFiles {
  public:
    virtual ~NewFiles() = default;
    // Creates path (or truncates it) with the attribute bits given, as the system's copy
    // does; with failIfExists an existing file gives ERROR_FILE_EXISTS and is left alone.
    virtual NewFileResult Create(const std::string& path, std::uint32_t attributes,
                                 bool failIfExists) = 0;
    // Returns once every finished file is closed: until then one may still be open to
    // nothing else.
    virtual void Settle() = 0;
};

} // namespace qvl
