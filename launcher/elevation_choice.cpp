/*
 * Reads a setup definition's Prerequisites block to choose how setup starts: it asks for elevation
 * unless ALLOWNONADMIN is set and BYPASSADMINCHECK is not.
 */
#include "launcher/elevation_choice.h"

#include "setup/definition/definition_file.h"
#include "setup/definition/sections.h"
#include "setup/definition/settings_statements.h"

namespace qvl::launcher {

bool SetupNeedsElevation(std::string_view definitionBytes) {
    const DefinitionReadResult definition = ReadDefinitionText(definitionBytes);
    if (definition.failure || definition.outcome.fatal) return true;
    const SectionsResult sections = LocateSections(definition.lines);
    if (sections.fatal) return true;
    bool allowNonAdmin = false;
    bool bypassAdminCheck = false;
    const bool read = MatchStatements(
        definition.lines, StatementLines(sections.ranges, Block::Prerequisites),
        {FlagKey("BYPASSADMINCHECK:", bypassAdminCheck), FlagKey("ALLOWNONADMIN:", allowNonAdmin)});
    // Example: ALLOWNONADMIN:1 alone gives false; adding BYPASSADMINCHECK:1, or statements that
    // fail to match, gives true.
    return !read || !allowNonAdmin || bypassAdminCheck;
}

} // namespace qvl::launcher
