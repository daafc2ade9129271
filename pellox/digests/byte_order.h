#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace pellox::bytes {

static_assert(std::endian::native == std::endian::little,
              "the digests assume a little-endian processor");

// Unaligned loads and stores in a fixed byte order; the compilers turn these
// into single moves (with a byte swap where needed).
inline std::uint32_t load_le32(const std::uint8_t* p) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
inline std::uint32_t load_be32(const std::uint8_t* p) {
    return __builtin_bswap32(load_le32(p));
}
inline std::uint64_t load_be64(const std::uint8_t* p) {
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    return __builtin_bswap64(v);
}
inline void store_le32(std::uint8_t* p, std::uint32_t v) {
    std::memcpy(p, &v, 4);
}
inline void store_be32(std::uint8_t* p, std::uint32_t v) {
    store_le32(p, __builtin_bswap32(v));
}
inline void store_be64(std::uint8_t* p, std::uint64_t v) {
    v = __builtin_bswap64(v);
    std::memcpy(p, &v, 8);
}
inline void store_le64(std::uint8_t* p, std::uint64_t v) {
    std::memcpy(p, &v, 8);
}

} // namespace pellox::bytes
