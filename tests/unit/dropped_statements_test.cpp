// The statements the publishers' check warns about because setup reads them without effect.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "setup/definition/dropped_statements.h"

namespace qvl {
namespace {

std::vector<DefinitionProblem> Dropped(const std::vector<std::string>& lines) {
    const DefinitionLines definition(lines);
    return FindDroppedStatements(definition, LocateSections(definition).ranges);
}

TEST(DroppedStatements, GuiValuesThatShowNoWindowOrNameNoLanguage) {
    struct Case {
        const char* line;
        bool warned;
    };
    const Case cases[] = {
        {"GUITYPE:WIZARD", false},
        {"GUITYPE:wizard5", false},
        {"GUITYPE:CLASSIC", false},
        {"GUITYPE:WIZARD2", false},
        {"GUITYPE:WIZARD7", true},
        {"GUITYPE: WIZARD1", true}, // the blank is part of it
        {"GUITYPE:", true},
        {"USELANGUAGE:russian", false},
        {"USELANGUAGE:CHOOSE", false},
        {"USELANGUAGE:PORTUGUESE", true},
        {"USELANGUAGE: ENGLISH", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const auto found = Dropped({"<GUI>", "SHOWWELCOME:1", c.line, "</GUI>"});
        ASSERT_EQ(found.size(), c.warned ? 1u : 0u);
        if (c.warned) {
            EXPECT_EQ(found[0].line, 3);
            EXPECT_EQ(found[0].severity, DefinitionProblem::Severity::Warning);
        }
    }
    // Outside <GUI> the keys are not GUI settings.
    EXPECT_TRUE(Dropped({"<MISCELLANEOUS>", "GUITYPE:NONE", "</MISCELLANEOUS>"}).empty());
}

TEST(DroppedStatements, LinkLinesWithoutLocationThenName) {
    const auto found = Dropped({
        "<LINKS>",
        "app.exe<LOCATION>DESKTOPUSER<NAME>App", // 2: a link
        "",                                      // 3: blank lines are no statements
        "app.exe<NAME>App",                      // 4
        "app.exe<LOCATION>DESKTOPUSER",          // 5
        "app.exe<NAME>App<LOCATION>DESKTOPUSER", // 6: the name must follow the location
        "</LINKS>",
    });
    std::vector<int> lines;
    for (const DefinitionProblem& p : found)
        lines.push_back(p.line);
    EXPECT_EQ(lines, (std::vector<int>{4, 5, 6}));
}

} // namespace
} // namespace qvl
