#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace pellox {

// Feeds a whole message to a block function in one pass, the way MD5, SHA-2 and
// Whirlpool pad it: the full blocks straight from the caller's memory, then one
// or two final blocks holding the tail, a 0x80 byte, zeros and the encoded
// message length in the last LengthBytes bytes.
template <std::size_t BlockBytes, std::size_t LengthBytes, typename CompressBlocks>
void feed_padded(const std::uint8_t* data, std::size_t size,
                 const std::uint8_t (&encoded_length)[LengthBytes], CompressBlocks compress) {
    static_assert(LengthBytes < BlockBytes);
    const std::size_t full_blocks = size / BlockBytes;
    if (full_blocks) compress(data, full_blocks);
    const std::size_t tail = size - full_blocks * BlockBytes;

    std::uint8_t last[2 * BlockBytes] = {};
    if (tail) std::memcpy(last, data + full_blocks * BlockBytes, tail);
    last[tail] = 0x80;
    const std::size_t blocks = (tail + 1 + LengthBytes <= BlockBytes) ? 1 : 2;
    std::memcpy(last + blocks * BlockBytes - LengthBytes, encoded_length, LengthBytes);
    compress(last, blocks);
}

// The message length in bits, big-endian, in a field of N bytes (N >= 9 keeps
// the bits that a 64-bit byte count shifts out).
template <std::size_t N> void encode_bit_length_be(std::size_t size, std::uint8_t (&out)[N]) {
    static_assert(N >= 8);
    const std::uint64_t bytes = size;
    const std::uint64_t low_bits = bytes << 3;
    const std::uint64_t carried = bytes >> 61;
    std::memset(out, 0, N);
    for (std::size_t i = 0; i < 8; ++i)
        out[N - 1 - i] = std::uint8_t(low_bits >> (8 * i));
    if constexpr (N > 8) out[N - 9] = std::uint8_t(carried);
}

} // namespace pellox
