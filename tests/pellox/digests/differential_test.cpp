// The library's digests against OpenSSL's EVP digests (Whirlpool through the
// legacy provider) and zlib's crc32, over every length up to a few thousand
// bytes, from unaligned starts, on both paths.
#include "digest_catalog.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/provider.h>
#include <zlib.h>

namespace pellox::testing {
namespace {

// Fixture whose reference digests come from OpenSSL and zlib; both providers are loaded once for
// the whole suite and kept in the static pointers shared by its two tests.
class OpenSslReference : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // Loading any provider explicitly into the default library context stops OpenSSL from
        // loading the default provider on its own, so it is loaded here too: legacy supplies
        // Whirlpool, default supplies MD5 and the SHA-2 digests.
        legacy_ = OSSL_PROVIDER_load(nullptr, "legacy");
        default_ = OSSL_PROVIDER_load(nullptr, "default");
    }
    static void TearDownTestSuite() {
        // Only a provider that actually loaded is unloaded; a null legacy_ is reported by the
        // first test's assertion instead.
        if (legacy_) OSSL_PROVIDER_unload(legacy_);
        if (default_) OSSL_PROVIDER_unload(default_);
    }

    static Bytes reference(const std::string& name, const std::uint8_t* p, std::size_t n) {
        // zlib's crc32 seeded with 0 gives the one-pass CRC, split most significant byte first
        // exactly as crc32_bytes does, so the comparison is byte for byte.
        if (name == "crc32") {
            const auto v = static_cast<std::uint32_t>(::crc32(0, p, static_cast<uInt>(n)));
            return {std::uint8_t(v >> 24), std::uint8_t(v >> 16), std::uint8_t(v >> 8),
                    std::uint8_t(v)};
        }
        // The catalog's name is passed straight to OpenSSL, so every entry other than crc32 needs
        // an OpenSSL algorithm of that name; a missing one throws and fails the test instead of
        // skipping it.
        EVP_MD* md = EVP_MD_fetch(nullptr, name.c_str(), nullptr);
        if (!md) throw std::runtime_error("OpenSSL lacks " + name);
        Bytes out(EVP_MD_get_size(md));
        unsigned len = 0;
        EVP_Digest(p, n, out.data(), &len, md, nullptr);
        EVP_MD_free(md);
        out.resize(len);
        return out;
    }

    static inline OSSL_PROVIDER* legacy_ = nullptr;
    static inline OSSL_PROVIDER* default_ = nullptr;
};

TEST_F(OpenSslReference, EveryDigestOverManyLengthsAndOffsets) {
    ASSERT_NE(legacy_, nullptr) << "OpenSSL's legacy provider (Whirlpool) is missing";
    // The stepped lengths stop at 2111 + 28 * 97 = 4827, and 4827 plus the largest offset of 9 is
    // 4836, so no case is skipped within these 5000 bytes.
    const Bytes data = pattern(5000, 3);
    std::vector<std::size_t> lengths;
    for (std::size_t n = 0; n <= 2100; ++n)
        lengths.push_back(n);
    for (std::size_t n = 2111; n <= 4900; n += 97)
        lengths.push_back(n);

    for (const CatalogEntry& digest : catalog()) {
        for (std::size_t offset : {0, 1, 2, 3, 7, 9}) {
            for (std::size_t n : lengths) {
                if (offset + n > data.size()) continue;
                const std::uint8_t* p = data.data() + offset;
                const Bytes want = reference(digest.name, p, n);
                for (DigestPath path : {DigestPath::Portable, DigestPath::Fastest})
                    ASSERT_EQ(digest.run(p, n, path), want)
                        << digest.name << ", " << n << " bytes at +" << offset
                        << (path == DigestPath::Fastest ? ", fastest" : ", portable");
            }
        }
    }
}

TEST_F(OpenSslReference, LargeInputSpanningManyFoldsAndBlocks) {
    // 3 MiB plus 77 bytes leaves a partial final block for every digest, since 77 is not a
    // multiple of 64 or 128; only the fastest path is compared here.
    const Bytes data = pattern(3 * 1024 * 1024 + 77, 11);
    for (const CatalogEntry& digest : catalog())
        EXPECT_EQ(digest.run(data.data(), data.size(), DigestPath::Fastest),
                  reference(digest.name, data.data(), data.size()))
            << digest.name;
}

} // namespace
} // namespace pellox::testing
