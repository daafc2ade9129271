/*
 * Hashes data given in pieces: update fills a 64-byte pending block and sends whole blocks to the
 * block function chosen at construction, and finish pads the rest with the bit length and writes
 * the state big-endian.
 */
#include "pellox/digests/sha256_stream.h"

#include "pellox/digests/byte_order.h"
#include "pellox/digests/cpu_features.h"
#include "pellox/digests/padding.h"

#include <cstring>

namespace pellox {

Sha256Stream::Sha256Stream(DigestPath path)
    : h_{0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
         0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19} {
    const CpuFeatures& cpu = cpu_features();
    // The SHA extension path is taken only when the CPU reports SHA, SSE4.1 and SSSE3, the targets
    // that function is built for.
    blocks_ = (path == DigestPath::Fastest && cpu.sha && cpu.sse41 && cpu.ssse3)
                  ? detail::sha256_blocks_shani
                  : detail::sha256_blocks_portable;
}

void Sha256Stream::update(const std::uint8_t* data, std::size_t size) {
    total_ += size;
    // A partly filled block is topped up first; for example 40 pending bytes plus 30 new ones hash
    // one block and leave 6 bytes pending.
    if (pendingSize_) {
        const std::size_t take = std::min(size, sizeof pending_ - pendingSize_);
        std::memcpy(pending_ + pendingSize_, data, take);
        pendingSize_ += take;
        data += take;
        size -= take;
        if (pendingSize_ < sizeof pending_) return;
        blocks_(h_, pending_, 1);
        pendingSize_ = 0;
    }
    const std::size_t full = size / 64;
    if (full) blocks_(h_, data, full);
    pendingSize_ = size - full * 64;
    std::memcpy(pending_, data + full * 64, pendingSize_);
}

Sha256Digest Sha256Stream::finish() {
    std::uint8_t length[8];
    encode_bit_length_be(static_cast<std::size_t>(total_), length);
    feed_padded<64>(pending_, pendingSize_, length,
                    [&](const std::uint8_t* p, std::size_t n) { blocks_(h_, p, n); });
    Sha256Digest out;
    for (int i = 0; i < 8; ++i)
        bytes::store_be32(out.data() + 4 * i, h_[i]);
    return out;
}

} // namespace pellox
