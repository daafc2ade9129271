#pragma once
// Checks the stored files of a packed program ahead of their copy, on a thread of its own, so
// that hashing and reading the bytes in overlap with the copying of the files before them. A
// copy of a file found whole then writes its bytes without hashing them again.
//
// Sound only while the program's bytes cannot change: the caller holds the file open to
// readers only. Deflated files are left to the copy, which checks them as it inflates them.

#include "packed/byte_source.h"
#include "packed/packed_format.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <thread>

namespace qvl::packed {

class AheadCheck {
  public:
    // Starts at once when the program is one view in memory; otherwise does nothing.
    AheadCheck(const ByteSource& program, const Index& index);
    ~AheadCheck(); // stops the check and waits for it
    AheadCheck(const AheadCheck&) = delete;
    AheadCheck& operator=(const AheadCheck&) = delete;

    // True only when the entry's stored bytes were read and matched its size and SHA-256.
    bool FoundWhole(std::size_t entry) const;
    // True once every stored file has been looked at (never, without a view in memory).
    bool Finished() const { return finished_.load(std::memory_order_acquire); }

  private:
    enum State : std::uint8_t { kUnchecked, kWhole, kDamaged };
    void Run();

    const ByteSource& program_;
    const Index& index_;
    std::unique_ptr<std::atomic<std::uint8_t>[]> states_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> finished_{false};
    std::thread thread_;
};

} // namespace qvl::packed
