// SHA-256 fed in pieces gives the one-pass digest, whatever the piece sizes.
#include "pellox/digests/sha256_stream.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace pellox::testing {
namespace {

TEST(Sha256Stream, PiecesOfAnySizeGiveTheOnePassDigest) {
    std::mt19937 random(7);
    std::vector<std::uint8_t> data(70000);
    for (auto& byte : data)
        byte = static_cast<std::uint8_t>(random());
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

} // namespace
} // namespace pellox::testing
