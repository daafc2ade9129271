#pragma once

#include "pellox/digests/digest_path.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace pellox {

// The SHA-2 variants of FIPS 180-2, named by their digest length in bytes.
enum class Sha2Variant : std::size_t { Sha256 = 32, Sha384 = 48, Sha512 = 64 };

// One engine for the whole family: the digest length chosen at the start fixes
// the initial values, the block size (64 bytes with 32-bit words for SHA-256,
// 128 bytes with 64-bit words otherwise) and how much of the state is output.
class Sha2Engine {
  public:
    explicit Sha2Engine(Sha2Variant variant, DigestPath path = DigestPath::Fastest);

    std::size_t digest_length() const { return static_cast<std::size_t>(variant_); }
    // Hashes the whole message in one pass and writes digest_length() bytes.
    void digest(const std::uint8_t* data, std::size_t size, std::uint8_t* out);

  private:
    bool wide_words() const { return variant_ != Sha2Variant::Sha256; }

    Sha2Variant variant_;
    DigestPath path_;
    std::uint32_t h32_[8] = {};
    std::uint64_t h64_[8] = {};
};

using Sha256Digest = std::array<std::uint8_t, 32>;
using Sha384Digest = std::array<std::uint8_t, 48>;
using Sha512Digest = std::array<std::uint8_t, 64>;

Sha256Digest sha256(const std::uint8_t* data, std::size_t size,
                    DigestPath path = DigestPath::Fastest);
Sha384Digest sha384(const std::uint8_t* data, std::size_t size,
                    DigestPath path = DigestPath::Fastest);
Sha512Digest sha512(const std::uint8_t* data, std::size_t size,
                    DigestPath path = DigestPath::Fastest);

namespace detail {
// Block functions: advance the state over count whole blocks.
void sha256_blocks_portable(std::uint32_t (&h)[8], const std::uint8_t* p, std::size_t count);
void sha256_blocks_shani(std::uint32_t (&h)[8], const std::uint8_t* p, std::size_t count);
void sha512_blocks_portable(std::uint64_t (&h)[8], const std::uint8_t* p, std::size_t count);
void sha512_blocks_bmi2(std::uint64_t (&h)[8], const std::uint8_t* p, std::size_t count);
void sha512_blocks_vector_schedule(std::uint64_t (&h)[8], const std::uint8_t* p, std::size_t count);

extern const std::uint32_t kSha256Rounds[64];
extern const std::uint64_t kSha512Rounds[80];
} // namespace detail

} // namespace pellox
