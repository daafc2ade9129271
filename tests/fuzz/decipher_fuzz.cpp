// Fuzz target: any file text fed to the decipher must neither crash nor leak,
// and any plain text enciphered must decipher back to itself.

#include <cstddef>
#include <cstdint>
#include <random>
#include <string_view>

#include "setup/definition/cipher_constants.h"
#include "setup/definition/cipher_line_breaks.h"
#include "setup/definition/decipher.h"
#include "setup/definition/encipher.h"

namespace {

// Keeps each run short enough for the fuzzer to try many inputs.
constexpr std::size_t kRoundTripLimit = 1 << 16;

void CheckRoundTrip(const std::vector<std::string>& plain, std::string_view data) {
    for (const std::string& line : plain)
        if (line.find(qvl::cipher::kTabStandIn) != std::string::npos ||
            line.find('\r') != std::string::npos)
            return; // refused by design
    std::mt19937 random(static_cast<std::uint32_t>(std::hash<std::string_view>{}(data)));
    const qvl::EncipherResult enciphered = qvl::EncipherDefinitionLines(
        plain, {qvl::cipher::TripleId::C, data.size() % 2 == 1}, random);
    if (!enciphered.lines) __builtin_trap();
    const qvl::DecipheredFile back = qvl::DecipherDefinitionFile(*enciphered.lines);
    if (!back.plainLines || *back.plainLines != plain) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string_view data(reinterpret_cast<const char*>(bytes), size);
    const std::vector<std::string> lines = qvl::cipher::SplitCrLf(data);

    const qvl::DecipheredFile result = qvl::DecipherDefinitionFile(lines);
    if (result.plainLines && result.message) __builtin_trap(); // a success never shows a box

    if (size <= kRoundTripLimit && lines.front() != qvl::cipher::kEncipheredMarker)
        CheckRoundTrip(lines, data);
    return 0;
}
