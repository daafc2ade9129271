#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <mutex>

namespace pellox::dll {

// Operation codes recorded in the state; loads and digests reuse theirs as the
// notification code.
enum Operation : std::int32_t {
    kWhirlpool = 1,
    kSha512 = 2,
    kSha256 = 4,
    kMd5 = 5,
    kCrc32 = 6,
    kThreadTest = 99,
    kInitialised = 101,
    kLoading = 103,
    kBufferReleased = 107,
    kClosed = 997,
};

// The bytes of a loaded file: byte count + 6 allocated, byte count covered.
struct FileBuffer {
    std::unique_ptr<std::uint8_t[]> bytes;
    std::size_t size = 0;
};

using SharedBuffer = std::shared_ptr<const FileBuffer>;

// The one state record of the process. Workers hold their own reference to the
// buffer they read, so releasing it while one runs cannot pull memory from
// under it; a short lock covers the fields, never held across a notification.
class LibraryState {
  public:
    static LibraryState& instance();

    HWND target() const;
    void set_target(HWND window, std::int32_t operation);
    void set_operation(std::int32_t operation);

    // The loaded buffer, or null while nothing is loaded (also during a load).
    SharedBuffer loaded() const;
    // Drops the loaded buffer and any load still running; returns the ticket a
    // new load must present to publish its buffer.
    std::uint64_t release_buffer(std::int32_t operation);
    // Publishes a finished load unless the buffer was released meanwhile.
    void publish(SharedBuffer buffer, std::uint64_t ticket);

  private:
    mutable std::mutex mutex_;
    HWND target_ = nullptr;
    std::int32_t operation_ = 0;
    SharedBuffer loaded_;
    std::uint64_t ticket_ = 0;
};

} // namespace pellox::dll
