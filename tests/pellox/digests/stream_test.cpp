// SHA-256 and CRC-32 fed in pieces give the one-pass results, whatever the piece sizes.
#include "pellox/digests/crc32.h"
#include "pellox/digests/crc32_stream.h"
#include "pellox/digests/sha256_stream.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <random>
#include <vector>

namespace pellox::testing {
namespace {

std::vector<std::uint8_t> RandomBytes() {
    std::mt19937 random(7);
    std::vector<std::uint8_t> data(70000);
    for (auto& byte : data)
        byte = static_cast<std::uint8_t>(random());
    return data;
}

// Every length cut into every piece size, on either path, against the portable one-pass result.
template <typename Stream, typename OnePass>
void ExpectPiecesGiveTheOnePassResult(std::initializer_list<std::size_t> lengths,
                                      std::initializer_list<std::size_t> pieces, OnePass onePass) {
    const std::vector<std::uint8_t> data = RandomBytes();
    for (std::size_t length : lengths) {
        for (std::size_t piece : pieces) {
            for (DigestPath path : {DigestPath::Portable, DigestPath::Fastest}) {
                Stream stream(path);
                for (std::size_t at = 0; at < length; at += piece)
                    stream.update(data.data() + at, std::min(piece, length - at));
                EXPECT_EQ(stream.finish(), onePass(data.data(), length))
                    << "length " << length << ", pieces of " << piece;
            }
        }
    }
}

TEST(Sha256Stream, PiecesOfAnySizeGiveTheOnePassDigest) {
    ExpectPiecesGiveTheOnePassResult<Sha256Stream>(
        {0u, 1u, 55u, 56u, 63u, 64u, 65u, 127u, 128u, 1000u, 70000u},
        {1u, 3u, 63u, 64u, 65u, 4096u}, [](const std::uint8_t* data, std::size_t size) {
            return sha256(data, size, DigestPath::Portable);
        });
}

// The folded path takes runs of 16 bytes from 64 up; pieces of other sizes end in the table
// path, which must carry on from the same register.
TEST(Crc32Stream, PiecesOfAnySizeGiveTheOnePassChecksum) {
    ExpectPiecesGiveTheOnePassResult<Crc32Stream>(
        {0u, 1u, 15u, 16u, 63u, 64u, 65u, 100u, 1000u, 70000u}, {1u, 3u, 17u, 64u, 80u, 4096u},
        [](const std::uint8_t* data, std::size_t size) {
            return crc32(data, size, DigestPath::Portable);
        });
}

} // namespace
} // namespace pellox::testing
