// <RUNPROGRAMS>: the programs started at the end of the install.

#include <string>
#include <string_view>

#include "setup/definition/item_line.h"
#include "setup/definition/item_sections.h"

namespace qvl {
namespace {

constexpr const char* kUpgraderText =
    "QVLset.dat ERROR: It appears that you have the upgrader program running in the "
    "<RUNPROGRAMS> section.  Starting with version 3.0 of QVL Setup, the upgrader program is NO "
    "LONGER USED! See the help file. QVL Setup will now end.";

} // namespace

bool ReadRunPrograms(ItemReadContext& context, ItemLists& lists) {
    return ReadItemLines(context, Block::RunPrograms, [&](const ItemLine& line) {
        // Upgrades are handled by setup itself now; the old program would
        // fight it.
        if (line.Has("QVLUPGRADER.EXE")) return Refuse(context, Report::Notice(kUpgraderText));
        RunProgramItem item;
        const std::size_t noWait = line.Find("<NOWAIT>");
        std::string_view command = line.Text();
        if (noWait != text::npos) {
            command = text::Trim(line.Between(0, noWait));
            item.wait = false;
        }
        // A command relative to the source folder may be written "\name";
        // "\\server" stays.
        if (command.size() >= 1 && command[0] == '\\' &&
            !(command.size() >= 2 && command[1] == '\\')) {
            command.remove_prefix(1);
        }
        item.command = std::string(command);
        return lists.runPrograms.Append(std::move(item));
    });
}

} // namespace qvl
