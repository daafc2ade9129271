// Hashes one 256 MiB buffer with each digest of the library and with its
// reference (OpenSSL's EVP digests, Whirlpool through the legacy provider, and
// zlib's crc32), then prints library speed / reference speed for each.
#include "pellox/digests/crc32.h"
#include "pellox/digests/md5.h"
#include "pellox/digests/sha2.h"
#include "pellox/digests/whirlpool.h"

#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <openssl/provider.h>
#include <zlib.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kBufferSize = std::size_t(256) << 20;

const std::vector<std::uint8_t>& buffer() {
    static const std::vector<std::uint8_t> data = [] {
        std::vector<std::uint8_t> d(kBufferSize);
        std::uint32_t x = 2463534242u;
        for (auto& b : d) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            b = std::uint8_t(x);
        }
        return d;
    }();
    return data;
}

template <typename Fn> void run(benchmark::State& state, Fn fn) {
    const std::vector<std::uint8_t>& data = buffer();
    for (auto _ : state) benchmark::DoNotOptimize(fn(data.data(), data.size()));
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(data.size()));
}

void openssl(benchmark::State& state, const char* name) {
    EVP_MD* md = EVP_MD_fetch(nullptr, name, nullptr);
    if (!md) {
        state.SkipWithError("OpenSSL lacks this digest");
        return;
    }
    run(state, [md](const std::uint8_t* p, std::size_t n) {
        unsigned char out[EVP_MAX_MD_SIZE];
        unsigned len = 0;
        EVP_Digest(p, n, out, &len, md, nullptr);
        return out[0];
    });
    EVP_MD_free(md);
}

using DigestFn = std::uint32_t (*)(const std::uint8_t*, std::size_t);

template <typename Digest, Digest (*Fn)(const std::uint8_t*, std::size_t, pellox::DigestPath)>
std::uint32_t first_byte(const std::uint8_t* p, std::size_t n) {
    return Fn(p, n, pellox::DigestPath::Fastest)[0];
}

std::uint32_t ours_crc32(const std::uint8_t* p, std::size_t n) { return pellox::crc32(p, n); }
std::uint32_t ours_md5(const std::uint8_t* p, std::size_t n) { return pellox::md5(p, n)[0]; }
std::uint32_t ours_whirlpool(const std::uint8_t* p, std::size_t n) {
    return pellox::whirlpool(p, n)[0];
}
std::uint32_t zlib_crc32(const std::uint8_t* p, std::size_t n) {
    return static_cast<std::uint32_t>(::crc32(0, p, static_cast<uInt>(n)));
}

// Each digest of the library next to its reference: "<digest>/pellox" and
// "<digest>/reference". An empty OpenSSL name means zlib's crc32.
struct Pair {
    const char* digest;
    DigestFn ours;
    const char* openssl_name;
};

const Pair kPairs[] = {
    {"crc32", ours_crc32, ""},
    {"md5", ours_md5, "MD5"},
    {"sha256", first_byte<pellox::Sha256Digest, pellox::sha256>, "SHA256"},
    {"sha384", first_byte<pellox::Sha384Digest, pellox::sha384>, "SHA384"},
    {"sha512", first_byte<pellox::Sha512Digest, pellox::sha512>, "SHA512"},
    {"whirlpool", ours_whirlpool, "WHIRLPOOL"},
};

void register_pairs() {
    for (const Pair& pair : kPairs) {
        const std::string digest = pair.digest;
        const auto ours = [fn = pair.ours](benchmark::State& s) { run(s, fn); };
        const auto reference = [name = std::string(pair.openssl_name)](benchmark::State& s) {
            if (name.empty()) run(s, zlib_crc32);
            else openssl(s, name.c_str());
        };
        for (benchmark::internal::Benchmark* b :
             {benchmark::RegisterBenchmark((digest + "/pellox").c_str(), ours),
              benchmark::RegisterBenchmark((digest + "/reference").c_str(), reference)})
            b->Unit(benchmark::kMillisecond)->MinTime(1.5);
    }
}

// Keeps each run's throughput to print the ratios once every pair has run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(OO_Tabular) {} // plain text, fit for pasting
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.error_occurred) continue;
            const std::string name = r.benchmark_name();
            const auto slash = name.find('/');
            const std::string kind = name.substr(slash + 1, name.find('/', slash + 1) - slash - 1);
            // Processor time of the hashing thread: on a shared machine it is
            // steadier than wall time, and both sides are measured the same way.
            const double seconds = r.GetAdjustedCPUTime() / 1e3; // reported in milliseconds
            speeds_[name.substr(0, slash)][kind] = double(kBufferSize) / seconds / 1e6;
        }
    }

    void print_ratios() const {
        std::printf("\n| digest | Pellox MB/s | reference MB/s | ratio |\n|---|---:|---:|---:|\n");
        for (const auto& [digest, speed] : speeds_) {
            const auto ours = speed.find("pellox"), ref = speed.find("reference");
            if (ours == speed.end() || ref == speed.end()) continue;
            std::printf("| %s | %.0f | %.0f | %.2f |\n", digest.c_str(), ours->second, ref->second,
                        ours->second / ref->second);
        }
    }

private:
    std::map<std::string, std::map<std::string, double>> speeds_;
};

} // namespace

int main(int argc, char** argv) {
    OSSL_PROVIDER* legacy = OSSL_PROVIDER_load(nullptr, "legacy");
    OSSL_PROVIDER* standard = OSSL_PROVIDER_load(nullptr, "default");
    buffer(); // fill it before anything is timed
    register_pairs();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.print_ratios();
    if (legacy) OSSL_PROVIDER_unload(legacy);
    if (standard) OSSL_PROVIDER_unload(standard);
    benchmark::Shutdown();
    return 0;
}
