#pragma once
// The file system as the installer sees it: Windows paths in the ANSI code
// page, Windows attribute bits and Windows error numbers. One implementation
// calls Win32; tests use an in-memory one or wrap either to inject faults.

#include "setup/platform/win_errors.h"

#include <cstdint>
#include <functional>
#include <string>

namespace qvl {

namespace fileattr {
inline constexpr uint32_t kReadOnly = 0x01;
inline constexpr uint32_t kHidden = 0x02;
inline constexpr uint32_t kSystem = 0x04;
inline constexpr uint32_t kDirectory = 0x10;
inline constexpr uint32_t kArchive = 0x20;
inline constexpr uint32_t kNormal = 0x80;
inline constexpr uint32_t kInvalid = 0xFFFFFFFF; // what GetFileAttributes answers on failure
} // namespace fileattr

struct AttributesResult {
    WinError error = winerr::kSuccess; // 0 when attributes holds the answer
    uint32_t attributes = fileattr::kInvalid;
};

// One entry of a directory listing, as FindFirstFile/FindNextFile report it.
struct FindEntry {
    std::string name; // the long name, without its folder
    uint32_t attributes = 0;
    uint64_t size = 0; // bytes; 0 for folders
    bool IsFolder() const { return (attributes & fileattr::kDirectory) != 0; }
};

// Return false from the visitor to end the listing early.
using FindVisitor = std::function<bool(const FindEntry&)>;

struct TextFileResult {
    WinError error = winerr::kSuccess;
    std::string text; // the file's bytes as they stand
};

// GetTempPath's answer: with a buffer too small, length is the size needed
// (terminating NUL included) and text is empty.
struct TempPathResult {
    uint32_t length = 0;
    std::string text;
};

class FileSystem {
  public:
    virtual ~FileSystem() = default;

    virtual AttributesResult GetAttributes(const std::string& path) = 0;
    virtual WinError SetAttributes(const std::string& path, uint32_t attributes) = 0;

    // One folder level; the parent must exist. An existing folder gives
    // ERROR_ALREADY_EXISTS.
    virtual WinError CreateFolder(const std::string& path) = 0;
    virtual WinError RemoveFolder(const std::string& path) = 0; // empty folders only

    // The system's file copy; with failIfExists an existing target gives
    // ERROR_FILE_EXISTS and is left alone.
    virtual WinError Copy(const std::string& source, const std::string& target,
                          bool failIfExists) = 0;
    // A plain byte copy: open the source for reading, create or truncate the
    // target, copy every byte. Attributes and times are not carried over.
    virtual WinError CopyBytes(const std::string& source, const std::string& target) = 0;
    // Returns once every target a copy wrote is closed. A copy may leave the close of its
    // target to another thread; every other call here waits for it by itself, but what
    // opens a placed file some other way (loads it, starts it) calls this first.
    virtual void Settle() {}
    virtual WinError Delete(const std::string& path) = 0;
    // Makes the file's data reach the disk (FlushFileBuffers): what must
    // survive a power cut before something else is deleted. Doing nothing is
    // right where there is no disk.
    virtual WinError FlushToDisk(const std::string& path) {
        static_cast<void>(path);
        return 0;
    }

    // The path of a file that the system itself can open (a program to start, a sound to
    // play, a text another program shows): here every file is one already.
    virtual std::string AsFile(const std::string& path) { return path; }

    virtual TextFileResult ReadText(const std::string& path) = 0;
    // Creates or truncates the file and writes text as it stands.
    virtual WinError WriteText(const std::string& path, const std::string& text) = 0;

    // Lists the entries matching pattern (a folder and a last component that
    // may hold * and ?), "." and ".." included, in the order the system gives
    // them. Returns the error of the first request (ERROR_FILE_NOT_FOUND or
    // ERROR_PATH_NOT_FOUND when nothing matches), 0 otherwise.
    virtual WinError FindFiles(const std::string& pattern, const FindVisitor& visit) = 0;

    virtual TempPathResult GetTempPathText(uint32_t bufferLength) = 0;
    virtual std::string GetCurrentFolder() = 0;
    virtual WinError SetCurrentFolder(const std::string& path) = 0;
};

} // namespace qvl
