// Fuzz target: any definition file goes through reading, the sections and both settings
// passes with the item reader, as start-up reads it, without a crash, a leak or a list left
// half read.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "setup/definition/definition_file.h"
#include "setup/definition/item_reader.h"
#include "setup/definition/sections.h"
#include "setup/definition/settings.h"

namespace {

void CheckItems(const qvl::SettingsOutcome& outcome, const qvl::SetupSettings& settings,
                const qvl::ItemLists& items) {
    if (!outcome.ok()) {
        if (!(items == qvl::ItemLists{})) __builtin_trap(); // an error leaves nothing behind
        return;
    }
    if (items.installItems.Empty()) __builtin_trap(); // a package always has files
    if (!settings.uninstallerName.empty() && !(items.installItems[1] == qvl::InstallItem{}))
        __builtin_trap(); // the uninstaller's slot stays free
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string_view data(reinterpret_cast<const char*>(bytes), size);
    const qvl::DefinitionReadResult read = qvl::ReadDefinitionText(data);
    if (read.outcome.fatal) return 0;
    const qvl::SectionsResult sections = qvl::LocateSections(read.lines);
    if (sections.fatal) return 0;

    qvl::RunState run;
    run.commandArgs = "/SILENT";
    run.systemFolder = "C:\\WINDOWS\\system32";
    qvl::SetupSettings settings;
    qvl::SettingsContext context{run, "C:\\Source", nullptr};
    if (!qvl::ParseSettings(0, read.lines, sections.ranges, settings, context).ok()) return 0;

    qvl::ItemLists items;
    qvl::DefinitionItemReader reader(items, size % 2 == 1);
    context.itemReader = &reader;
    const qvl::SettingsOutcome outcome =
        qvl::ParseSettings(1, read.lines, sections.ranges, settings, context);
    CheckItems(outcome, settings, items);
    return 0;
}
