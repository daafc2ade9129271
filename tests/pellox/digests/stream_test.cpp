// SHA-256 and CRC-32 fed in pieces give the one-pass results, whatever the piece sizes.
#include "pellox/digests/crc32.h"
#include "pellox/digests/crc32_stream.h"
#include "pellox/digests/sha256_stream.h"

#include <gtest/gtest.h>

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

TEST(Sha256Stream, PiecesOfAnySizeGiveTheOnePassDigest) {
    const std::vector<std::uint8_t> data = RandomBytes();
    for (std::size_t length : {0u, 1u, 55u, 56u, 63u, 64u, 65u, 127u, 128u, 1000u, 70000u}) {
        for (std::size_t piece : {1u, 3u, 63u, 64u, 65u, 4096u}) {
            for (DigestPath path : {DigestPath::Portable, DigestPath::Fastest}) {
                Sha256Stream stream(path);
                for (std::size_t at = 0; at < length; at += piece)
                    stream.update(data.data() + at, std::min(piece, length - at));
                EXPECT_EQ(stream.finish(), sha256(data.data(), length, DigestPath::Portable))
                    << "length " << length << ", pieces of " << piece;
            }
        }
    }
}

TEST(Crc32Stream, PiecesOfAnySizeGiveTheOnePassChecksum) {
    const std::vector<std::uint8_t> data = RandomBytes();
    for (std::size_t length : {0u, 1u, 15u, 16u, 63u, 64u, 65u, 100u, 1000u, 70000u}) {
        for (std::size_t piece : {1u, 3u, 17u, 64u, 80u, 4096u}) {
            for (DigestPath path : {DigestPath::Portable, DigestPath::Fastest}) {
                Crc32Stream stream(path);
                for (std::size_t at = 0; at < length; at += piece)
                    stream.update(data.data() + at, std::min(piece, length - at));
                EXPECT_EQ(stream.finish(), crc32(data.data(), length, DigestPath::Portable))
                    << "length " << length << ", pieces of " << piece;
            }
        }
    }
}

} // namespace
} // namespace pellox::testing
