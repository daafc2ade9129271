/*
 * Builds StatementKey objects that convert a KEY:value statement's value into a caller's field,
 * and MatchStatements runs each line of a section through a list of such keys. Each key's lambda
 * holds its field by reference, so the field must outlive the key vector. A value that fails
 * conversion leaves the field unchanged and stops the whole match.
 */
#include "setup/definition/settings_statements.h"

#include <optional>

#include "setup/base/text.h"
#include "setup/definition/conversions.h"

namespace qvl {
namespace {

// Convert must return something testable and dereferenceable, such as std::optional; an empty
// result means the value is rejected.
template <typename T, typename Convert>
StatementKey ConvertingKey(std::string_view key, T& field, Convert convert) {
    return {key, false, [&field, convert](const Statement& st) {
                const auto value = convert(st.value);
                // The field keeps its earlier value when conversion fails.
                if (!value) return false;
                field = *value;
                return true;
            }};
}

} // namespace

bool MatchStatements(const DefinitionLines& lines, LineSpan span,
                     const std::vector<StatementKey>& keys, int* failedLine) {
    for (int i = span.first; i <= span.last; ++i) {
        const std::string_view line = text::Trim(lines[i]);
        const std::string upper = text::Upper(line);
        for (const StatementKey& key : keys) {
            // Only the first occurrence per line is tried, in the upper-cased copy, so keys must
            // be upper-case.
            const std::size_t pos = upper.find(key.key);
            if (pos == text::npos || (key.atLineStart && pos != 0)) continue;
            // The value is cut from the line as written, so its case is kept.
            const Statement st{
                line, upper, pos, key.key.size(), text::From(line, pos + key.key.size()), i};
            // Matching goes on with the remaining keys, so one line can set several fields.
            if (key.apply(st)) continue;
            if (failedLine != nullptr) *failedLine = i;
            return false;
        }
    }
    return true;
}

StatementKey TextKey(std::string_view key, std::string& field) {
    return {key, false, [&field](const Statement& st) {
                field = std::string(st.value);
                return true;
            }};
}

StatementKey FlagKey(std::string_view key, bool& field) {
    return ConvertingKey(key, field, [](std::string_view v) { return Flag(v); });
}

StatementKey Int16Key(std::string_view key, int16_t& field) {
    return ConvertingKey(key, field, [](std::string_view v) { return Int16(v); });
}

StatementKey Strict16Key(std::string_view key, int16_t& field) {
    return ConvertingKey(key, field, [](std::string_view v) { return Strict16(v); });
}

StatementKey BoolKey(std::string_view key, bool& field) {
    return ConvertingKey(key, field, [](std::string_view v) { return Bool(v); });
}

} // namespace qvl
