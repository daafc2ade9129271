#pragma once
// Matching KEY:value statements in the lines of a section. Each key is looked for anywhere in
// the trimmed, upper-cased line (or only at its start); every key that matches is applied, in
// the order given, so the last matching line of a section wins.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "setup/definition/definition_lines.h"
#include "setup/definition/sections.h"

namespace qvl {

// One matched statement: the trimmed line as written, its upper-cased copy, the 0-based
// position of the key, and the value: the trimmed line after the key, not trimmed again.
struct Statement {
    std::string_view line;
    std::string_view upper;
    std::size_t pos;
    std::size_t keyLength;
    std::string_view value;
    int lineNumber; // in the definition file
    std::size_t valueStart() const { return pos + keyLength; }
};

struct StatementKey {
    std::string_view key;                        // with its colon
    bool atLineStart;                            // matches only when the line begins with it
    std::function<bool(const Statement&)> apply; // false: a value it cannot take
};

// Applies the keys to the lines of `span`; false at the first statement that fails, whose line
// number then goes to `failedLine` when given.
bool MatchStatements(const DefinitionLines& lines, LineSpan span,
                     const std::vector<StatementKey>& keys, int* failedLine = nullptr);

// Keys that store their converted value in a field.
StatementKey TextKey(std::string_view key, std::string& field);
StatementKey FlagKey(std::string_view key, bool& field);
StatementKey Int16Key(std::string_view key, int16_t& field);
StatementKey Strict16Key(std::string_view key, int16_t& field);
StatementKey BoolKey(std::string_view key, bool& field);

} // namespace qvl
