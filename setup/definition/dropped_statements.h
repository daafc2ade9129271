#pragma once
// Statements that setup reads without an error and then leaves without effect: the publishers'
// check warns about them.

#include <vector>

#include "setup/definition/definition_check.h"
#include "setup/definition/definition_lines.h"
#include "setup/definition/sections.h"

namespace qvl {

// <LINKS> lines without a <LOCATION> followed by a <NAME>, GUITYPE values that show no window,
// USELANGUAGE values that name no language. Warnings, in file order per kind.
std::vector<DefinitionProblem> FindDroppedStatements(const DefinitionLines& lines,
                                                     const SectionRanges& sections);

} // namespace qvl
