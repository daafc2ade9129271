/*
 * Computes SHA-256, SHA-384 and SHA-512 with one engine. The constructor loads the variant's
 * initial state, and digest pads the whole message through feed_padded using a block routine
 * chosen for the processor. The 32-bit branch uses 64-byte blocks with an 8-byte length. The
 * 64-bit branch uses 128-byte blocks with a 16-byte length and truncates its 64-byte state to
 * digest_length(). digest leaves the state advanced, so one_pass builds a fresh engine for each
 * message.
 */
#include "pellox/digests/sha2.h"

#include "pellox/digests/byte_order.h"
#include "pellox/digests/cpu_features.h"
#include "pellox/digests/padding.h"

#include <algorithm>

namespace pellox {
namespace {

constexpr std::uint32_t kInit256[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                       0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
constexpr std::uint64_t kInit384[8] = {0xcbbb9d5dc1059ed8, 0x629a292a367cd507, 0x9159015a3070dd17,
                                       0x152fecd8f70e5939, 0x67332667ffc00b31, 0x8eb44a8768581511,
                                       0xdb0c2e0d64f98fa7, 0x47b5481dbefa4fa4};
constexpr std::uint64_t kInit512[8] = {0x6a09e667f3bcc908, 0xbb67ae8584caa73b, 0x3c6ef372fe94f82b,
                                       0xa54ff53a5f1d36f1, 0x510e527fade682d1, 0x9b05688c2b3e6c1f,
                                       0x1f83d9abfb41bd6b, 0x5be0cd19137e2179};

using Blocks256 = void (*)(std::uint32_t (&)[8], const std::uint8_t*, std::size_t);
using Blocks512 = void (*)(std::uint64_t (&)[8], const std::uint8_t*, std::size_t);

// The SHA-extensions routine is chosen only when SHA, SSE4.1 and SSSE3 are all present; otherwise
// the portable routine runs.
Blocks256 pick256(DigestPath path) {
    const CpuFeatures& cpu = cpu_features();
    if (path == DigestPath::Fastest && cpu.sha && cpu.sse41 && cpu.ssse3)
        return detail::sha256_blocks_shani;
    return detail::sha256_blocks_portable;
}

// Preference order: the vector-schedule routine, which needs AVX-512VL, SSSE3 and BMI2; then the
// BMI2 routine; then the portable one. The Portable path always gets the portable routine.
Blocks512 pick512(DigestPath path) {
    const CpuFeatures& cpu = cpu_features();
    if (path != DigestPath::Fastest) return detail::sha512_blocks_portable;
    if (cpu.avx512vl && cpu.ssse3 && cpu.bmi2) return detail::sha512_blocks_vector_schedule;
    if (cpu.bmi2) return detail::sha512_blocks_bmi2;
    return detail::sha512_blocks_portable;
}

template <typename Digest>
Digest one_pass(Sha2Variant variant, const std::uint8_t* data, std::size_t size, DigestPath path) {
    Digest out;
    Sha2Engine(variant, path).digest(data, size, out.data());
    return out;
}

} // namespace

Sha2Engine::Sha2Engine(Sha2Variant variant, DigestPath path) : variant_(variant), path_(path) {
    // SHA-256 fills only h32_, while SHA-384 and SHA-512 fill only h64_. Each branch of digest
    // uses only the matching array.
    switch (variant) {
    case Sha2Variant::Sha256:
        std::copy(kInit256, kInit256 + 8, h32_);
        break;
    case Sha2Variant::Sha384:
        std::copy(kInit384, kInit384 + 8, h64_);
        break;
    case Sha2Variant::Sha512:
        std::copy(kInit512, kInit512 + 8, h64_);
        break;
    }
}

void Sha2Engine::digest(const std::uint8_t* data, std::size_t size, std::uint8_t* out) {
    if (wide_words()) {
        std::uint8_t length[16];
        // The 16-byte field keeps the bits that size << 3 would shift out of 64 bits.
        encode_bit_length_be(size, length);
        const Blocks512 blocks = pick512(path_);
        feed_padded<128>(data, size, length,
                         [&](const std::uint8_t* p, std::size_t n) { blocks(h64_, p, n); });
        // All eight words are stored big-endian, then only the leading digest_length() bytes are
        // copied to out.
        std::uint8_t full[64];
        for (int i = 0; i < 8; ++i)
            bytes::store_be64(full + 8 * i, h64_[i]);
        std::copy(full, full + digest_length(), out);
    } else {
        std::uint8_t length[8];
        encode_bit_length_be(size, length);
        const Blocks256 blocks = pick256(path_);
        feed_padded<64>(data, size, length,
                        [&](const std::uint8_t* p, std::size_t n) { blocks(h32_, p, n); });
        // Writes all 32 bytes straight to out.
        for (int i = 0; i < 8; ++i)
            bytes::store_be32(out + 4 * i, h32_[i]);
    }
}

Sha256Digest sha256(const std::uint8_t* data, std::size_t size, DigestPath path) {
    return one_pass<Sha256Digest>(Sha2Variant::Sha256, data, size, path);
}
Sha384Digest sha384(const std::uint8_t* data, std::size_t size, DigestPath path) {
    return one_pass<Sha384Digest>(Sha2Variant::Sha384, data, size, path);
}
Sha512Digest sha512(const std::uint8_t* data, std::size_t size, DigestPath path) {
    return one_pass<Sha512Digest>(Sha2Variant::Sha512, data, size, path);
}

} // namespace pellox
