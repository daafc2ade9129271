// Cost of deciphering (and, for publishers, enciphering) a definition file at
// both benchmark sizes.

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "bench_sizes.h"
#include "setup/definition/decipher.h"
#include "setup/definition/encipher.h"

namespace qvl::bench {
namespace {

// Builds a plain definition of exactly lineCount lines when lineCount is at least 6: five header
// lines, numbered install lines while one more line still fits, then the closing tag. At 800 that
// gives 794 file lines.
std::vector<std::string> PlainDefinition(std::int64_t lineCount) {
    std::vector<std::string> lines{"<PROGRAMINFO>", "NAME:Bench Product", "VERSION: 1.0",
                                   "</PROGRAMINFO>", "<INSTALL>"};
    for (std::int64_t i = 0; static_cast<std::int64_t>(lines.size()) + 1 < lineCount; ++i)
        lines.push_back("<PROGRAMFILES>\\Bench Product\\data\\file" + std::to_string(i) +
                        ".dat\t0\t1");
    lines.push_back("</INSTALL>");
    return lines;
}

std::vector<std::string> EncipheredDefinition(std::int64_t lineCount) {
    // Seeding with the line count makes each size's enciphered file come out the same on every
    // run.
    std::mt19937 random(static_cast<std::uint32_t>(lineCount));
    return EncipherDefinitionLines(PlainDefinition(lineCount), {cipher::TripleId::C, true}, random)
        .lines.value();
}

void DecipherDefinition(benchmark::State& state) {
    // The file is built once, outside the timed loop, so only DecipherDefinitionFile is measured.
    const std::vector<std::string> file = EncipheredDefinition(state.range(0));
    for (auto _ : state) {
        DecipheredFile plain = DecipherDefinitionFile(file);
        if (!plain.plainLines) state.SkipWithError("did not decipher");
        benchmark::DoNotOptimize(plain);
    }
}

void EncipherDefinition(benchmark::State& state) {
    const std::vector<std::string> plain = PlainDefinition(state.range(0));
    // One generator serves all iterations, so each pass enciphers with fresh random draws; the
    // empty braces take the default enciphering options.
    std::mt19937 random(1);
    for (auto _ : state)
        benchmark::DoNotOptimize(EncipherDefinitionLines(plain, {}, random));
}

// Each benchmark runs at the small and the large size, reported in microseconds, so that the two
// times can be compared.
BENCHMARK(DecipherDefinition)
    ->Arg(kSmallDefinition)
    ->Arg(kLargeDefinition)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(EncipherDefinition)
    ->Arg(kSmallDefinition)
    ->Arg(kLargeDefinition)
    ->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace qvl::bench
