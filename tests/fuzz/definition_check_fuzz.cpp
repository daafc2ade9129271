// Fuzz target: the publishers' check reads any definition to the end, however many times it
// must read it again past an error, and what it lists agrees with itself: problems by line,
// every line inside the file, and a refusal exactly when it found an error.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "setup/definition/definition_check.h"
#include "setup/definition/definition_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string_view data(reinterpret_cast<const char*>(bytes), size);
    const qvl::DefinitionReadResult read = qvl::ReadDefinitionText(data);
    if (read.outcome.fatal) return 0;
    const qvl::DefinitionCheck check = qvl::CheckDefinition(read.lines, "C:\\Source");

    using Problem = qvl::DefinitionProblem;
    const auto& problems = check.problems;
    if (!std::is_sorted(problems.begin(), problems.end(),
                        [](const Problem& a, const Problem& b) { return a.line < b.line; }))
        __builtin_trap();
    for (const Problem& p : problems) {
        if (p.line < 0 || p.line > read.lines.LineCount() || p.text.empty()) __builtin_trap();
    }
    const bool anyError = std::any_of(problems.begin(), problems.end(), [](const Problem& p) {
        return p.severity == Problem::Severity::Error;
    });
    if (anyError != check.refused) __builtin_trap();
    return 0;
}
