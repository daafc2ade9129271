#pragma once

#include "library_state.h"

#include <cstdint>
#include <cstdio>
#include <memory>

namespace pellox::dll {

// One asynchronous operation: runs once on a thread of its own and ends by
// sending its notification.
class Worker {
  public:
    virtual ~Worker() = default;
    virtual void run() = 0;
};

// Starts the worker on a new thread, which then owns it. Returns the thread's
// handle as the 32-bit value callers receive, or 0 when no thread could be
// created (the worker is then discarded with everything it holds).
std::int32_t start_worker(std::unique_ptr<Worker> worker);

// Sends WM_COPYDATA with the code, payload and byte count to the target window
// and waits until it has been handled.
void notify(std::int32_t code, const void* payload, std::uint32_t size);

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FileStream = std::unique_ptr<std::FILE, FileCloser>;

// The workers; each returns null when its own memory cannot be had.
std::unique_ptr<Worker> make_load_worker(FileStream stream, std::shared_ptr<FileBuffer> buffer,
                                         std::uint64_t ticket);
std::unique_ptr<Worker> make_digest_worker(Operation digest, SharedBuffer buffer);
std::unique_ptr<Worker> make_thread_test_worker(DWORD delay_ms);

} // namespace pellox::dll
