/*
 * Collects statements that setup accepts without an error but then leaves without effect, as
 * warnings for the publishers' check. FindDroppedStatements runs two passes that both append to
 * one list. The first walks the item lines of the Links block and flags those IsLinkLine rejects.
 * The second matches GUITYPE and USELANGUAGE statements in the Gui block and flags values that
 * change nothing. Every link warning therefore comes before every GUI warning.
 */
#include "setup/definition/dropped_statements.h"

#include <string>
#include <string_view>

#include "setup/base/text.h"
#include "setup/definition/item_sections.h"
#include "setup/definition/language.h"
#include "setup/definition/settings.h"
#include "setup/definition/settings_statements.h"

namespace qvl {
namespace {

DefinitionProblem Warning(int line, std::string text) {
    return {DefinitionProblem::Severity::Warning, line, std::move(text)};
}

std::string Quoted(std::string_view value) {
    return "\"" + std::string(value) + "\"";
}

void FindSkippedLinkLines(const DefinitionLines& lines, const SectionRanges& sections,
                          std::vector<DefinitionProblem>& found) {
    // The callback returns true for each line whatever it found, so a bad link line never cuts the
    // walk short.
    ForEachItemLine(lines, sections, Block::Links, [&](const ItemLine& line) {
        if (!IsLinkLine(line)) {
            found.push_back(Warning(line.Number(), "link line without <LOCATION> followed by "
                                                   "<NAME>: setup skips it"));
        }
        return true;
    });
}

void FindGuiValuesWithoutEffect(const DefinitionLines& lines, const SectionRanges& sections,
                                std::vector<DefinitionProblem>& found) {
    const std::vector<StatementKey> keys = {
        {kGuiTypeKey, false,
         [&](const Statement& st) {
             // The value is uppercased before lookup, so "gui" and "GUI" are judged alike. It is
             // first turned into the stored type, then asked whether that type shows a window.
             if (!GuiTypeShowsWindow(StoredGuiType(text::Upper(st.value)))) {
                 found.push_back(Warning(st.lineNumber, "GUITYPE " + Quoted(st.value) +
                                                            " names no window: run "
                                                            "interactively, setup ends without "
                                                            "showing one"));
             }
             return true;
         }},
        {kUseLanguageKey, false,
         [&](const Statement& st) {
             // An index of 0 is taken as no matching language.
             if (UseLanguageIndex(text::Upper(st.value)) == 0) {
                 found.push_back(Warning(st.lineNumber, "USELANGUAGE " + Quoted(st.value) +
                                                            " names no language: setup leaves "
                                                            "the setting unchanged"));
             }
             return true;
         }},
    };
    // Only statements on the Gui block's lines are matched, so the same keys elsewhere raise no
    // warning.
    MatchStatements(lines, StatementLines(sections, Block::Gui), keys);
}

} // namespace

std::vector<DefinitionProblem> FindDroppedStatements(const DefinitionLines& lines,
                                                     const SectionRanges& sections) {
    std::vector<DefinitionProblem> found;
    FindSkippedLinkLines(lines, sections, found);
    FindGuiValuesWithoutEffect(lines, sections, found);
    return found;
}

} // namespace qvl
