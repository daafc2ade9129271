#pragma once
// SHA-256 over data that arrives in pieces (a file read in chunks), with the
// same block functions as the one-pass digest.

#include "pellox/digests/sha2.h"

#include <cstddef>
#include <cstdint>

namespace pellox {

class Sha256Stream {
  public:
    explicit Sha256Stream(DigestPath path = DigestPath::Fastest);

    void update(const std::uint8_t* data, std::size_t size);
    // The digest of everything given so far; the stream is spent afterwards.
    Sha256Digest finish();

  private:
    void (*blocks_)(std::uint32_t (&)[8], const std::uint8_t*, std::size_t);
    std::uint32_t h_[8];
    std::uint8_t pending_[64] = {};
    std::size_t pendingSize_ = 0;
    std::uint64_t total_ = 0;
};

} // namespace pellox
