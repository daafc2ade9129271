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

#include <algorithm>
#include <cstdio>
#include <ctime>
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

using DigestFn = std::uint32_t (*)(const std::uint8_t*, std::size_t);

double thread_cpu_seconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

template <typename Fn> double seconds_for_buffer(Fn fn) {
    const std::vector<std::uint8_t>& data = buffer();
    const double start = thread_cpu_seconds();
    benchmark::DoNotOptimize(fn(data.data(), data.size()));
    return thread_cpu_seconds() - start;
}

std::uint32_t openssl_digest(EVP_MD* md, const std::uint8_t* p, std::size_t n) {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned len = 0;
    EVP_Digest(p, n, out, &len, md, nullptr);
    return out[0];
}

template <typename Digest, Digest (*Fn)(const std::uint8_t*, std::size_t, pellox::DigestPath)>
std::uint32_t first_byte(const std::uint8_t* p, std::size_t n) {
    return Fn(p, n, pellox::DigestPath::Fastest)[0];
}

std::uint32_t ours_crc32(const std::uint8_t* p, std::size_t n) {
    return pellox::crc32(p, n);
}
std::uint32_t ours_md5(const std::uint8_t* p, std::size_t n) {
    return pellox::md5(p, n)[0];
}
std::uint32_t ours_whirlpool(const std::uint8_t* p, std::size_t n) {
    return pellox::whirlpool(p, n)[0];
}
std::uint32_t zlib_crc32(const std::uint8_t* p, std::size_t n) {
    return static_cast<std::uint32_t>(::crc32(0, p, static_cast<uInt>(n)));
}

// Each digest of the library and its reference; an empty OpenSSL name means
// zlib's crc32.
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

// One benchmark per digest hashes the whole buffer with the library and with
// the reference in turn, so that both meet the same moments of a shared
// machine, and keeps the best time of each side (processor time of this thread).
void run_pair(benchmark::State& state, const Pair& pair) {
    EVP_MD* md = pair.openssl_name[0] ? EVP_MD_fetch(nullptr, pair.openssl_name, nullptr) : nullptr;
    if (pair.openssl_name[0] && !md) {
        state.SkipWithError("OpenSSL lacks this digest");
        return;
    }
    const auto reference = [md](const std::uint8_t* p, std::size_t n) {
        return md ? openssl_digest(md, p, n) : zlib_crc32(p, n);
    };
    double ours = 1e9, theirs = 1e9;
    for (auto _ : state) {
        ours = std::min(ours, seconds_for_buffer(pair.ours));
        theirs = std::min(theirs, seconds_for_buffer(reference));
    }
    EVP_MD_free(md);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(2 * kBufferSize));
    state.counters["pellox_MBps"] = double(kBufferSize) / ours / 1e6;
    state.counters["reference_MBps"] = double(kBufferSize) / theirs / 1e6;
    state.counters["ratio"] = theirs / ours;
}

void register_pairs() {
    for (const Pair& pair : kPairs)
        benchmark::RegisterBenchmark(pair.digest, run_pair, pair)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(8);
}

// Prints the ratio table once every pair has run.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    RatioReporter() : ConsoleReporter(OO_Tabular) {} // plain text, fit for pasting

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (!r.error_occurred) rows_.push_back(r);
    }

    void print_ratios() const {
        std::printf("\n| digest | Pellox MB/s | reference MB/s | ratio |\n|---|---:|---:|---:|\n");
        for (const Run& r : rows_)
            std::printf("| %s | %.0f | %.0f | %.2f |\n", r.run_name.function_name.c_str(),
                        double(r.counters.at("pellox_MBps")),
                        double(r.counters.at("reference_MBps")), double(r.counters.at("ratio")));
    }

  private:
    std::vector<Run> rows_;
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
