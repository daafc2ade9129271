#pragma once
// CRC-32 over data that arrives in pieces, with the same update functions as the one-pass
// checksum.

#include "pellox/digests/digest_path.h"

#include <cstddef>
#include <cstdint>

namespace pellox {

class Crc32Stream {
  public:
    explicit Crc32Stream(DigestPath path = DigestPath::Fastest);

    void update(const std::uint8_t* data, std::size_t size);
    // The checksum of everything given so far.
    std::uint32_t finish() const { return ~register_; }

  private:
    bool folded_ = false;
    std::uint32_t register_ = 0xFFFFFFFFu;
};

} // namespace pellox
