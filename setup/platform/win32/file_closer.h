#pragma once
// Closes files on a thread of its own. Under Wine each close is a round trip to the
// wineserver, which serves one request at a time; a copy that hands its finished files here
// creates and writes the next one meanwhile. A file handed over stays open, to no one else,
// until the thread gets to it: Settle waits for that.

#include "setup/platform/win32/win32_handle.h"

#include <windows.h>

#include <cstddef>
#include <deque>

namespace qvl::win32 {

class FileCloser {
  public:
    FileCloser() = default;
    ~FileCloser(); // closes what is left, then ends the thread
    FileCloser(const FileCloser&) = delete;
    FileCloser& operator=(const FileCloser&) = delete;

    // Takes the file and closes it soon; at once, on this thread, when no thread can start or
    // the thread is kMostQueued files behind.
    void Close(FileHandle file);
    // Returns once every file handed over is closed.
    void Settle();

    static constexpr std::size_t kMostQueued = 16;

  private:
    static DWORD WINAPI Run(void* self);
    void CloseQueued();
    // With the lock held: closes the first file queued, the lock let go meanwhile; false when
    // none is queued.
    bool CloseNextQueued();
    bool StartThread();

    SRWLOCK lock_ = SRWLOCK_INIT;
    CONDITION_VARIABLE queued_ = CONDITION_VARIABLE_INIT;
    CONDITION_VARIABLE settled_ = CONDITION_VARIABLE_INIT;
    std::deque<FileHandle> queue_;
    std::size_t open_ = 0; // handed over and not yet closed
    bool stopping_ = false;
    bool threadFailed_ = false;
    KernelHandle thread_;
};

} // namespace qvl::win32
