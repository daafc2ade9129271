#pragma once

// Every digest of the library behind one signature, so that tests can walk
// them in a table: name, output bytes, and the function on a chosen path.
#include "pellox/digests/crc32.h"
#include "pellox/digests/md5.h"
#include "pellox/digests/sha2.h"
#include "pellox/digests/whirlpool.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace pellox::testing {

using Bytes = std::vector<std::uint8_t>;
using DigestFn = Bytes (*)(const std::uint8_t*, std::size_t, DigestPath);

struct CatalogEntry {
    std::string name;
    DigestFn run;
};

template <typename Array> Bytes to_bytes(const Array& a) {
    return Bytes(a.begin(), a.end());
}

inline Bytes crc32_bytes(const std::uint8_t* p, std::size_t n, DigestPath path) {
    const std::uint32_t v = crc32(p, n, path);
    return {std::uint8_t(v >> 24), std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v)};
}

// MD5 and Whirlpool have a single implementation; the path does not apply.
inline const std::vector<CatalogEntry>& catalog() {
    static const std::vector<CatalogEntry> entries = {
        {"crc32", crc32_bytes},
        {"md5",
         [](const std::uint8_t* p, std::size_t n, DigestPath) { return to_bytes(md5(p, n)); }},
        {"sha256", [](const std::uint8_t* p, std::size_t n,
                      DigestPath path) { return to_bytes(sha256(p, n, path)); }},
        {"sha384", [](const std::uint8_t* p, std::size_t n,
                      DigestPath path) { return to_bytes(sha384(p, n, path)); }},
        {"sha512", [](const std::uint8_t* p, std::size_t n,
                      DigestPath path) { return to_bytes(sha512(p, n, path)); }},
        {"whirlpool", [](const std::uint8_t* p, std::size_t n,
                         DigestPath) { return to_bytes(whirlpool(p, n)); }},
    };
    return entries;
}

inline const CatalogEntry& digest_named(const std::string& name) {
    for (const CatalogEntry& e : catalog())
        if (e.name == name) return e;
    throw std::out_of_range(name);
}

// Deterministic, non-repeating test input.
inline Bytes pattern(std::size_t size, std::uint32_t seed = 1) {
    Bytes out(size);
    std::uint32_t x = seed * 2654435761u + 1;
    for (auto& b : out) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        b = std::uint8_t(x >> 24);
    }
    return out;
}

} // namespace pellox::testing
