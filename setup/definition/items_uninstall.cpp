// <UNINSTALLFILES> and <UNINSTALLRUNPROGRAMS>: what the uninstaller removes and runs.

#include <string>

#include "setup/definition/item_line.h"
#include "setup/definition/item_sections.h"

namespace qvl {
namespace {

constexpr const char* kRecursiveText =
    "QVLset.dat error: You cannot use <RECURSIVE> in the <UNINSTALLFILES> section.";
constexpr const char* kWindowsNotSupportedReturnText = "Your version of Windows is not supported.";

} // namespace

bool ReadUninstallFiles(ItemReadContext& context, ItemLists& lists, bool is64BitWindows) {
    return ReadItemLines(context, Block::UninstallFiles, [&](const ItemLine& line) {
        // The test uses "<RECURSIVE" without a closing bracket, so any marker starting with it is
        // refused, before the line can be appended.
        if (line.Has("<RECURSIVE")) return Refuse(context, Report::Notice(kRecursiveText));
        // A failed append ends the read of the section with false.
        if (!lists.uninstallFileList.Append(std::string(line.Text()))) return false;
        // A 32-bit product on 32-bit Windows has no 64-bit system folder to
        // clean.
        if (line.Has("<SYSTEMFOLDER64BIT>") && !context.settings.installAs64Bit &&
            !is64BitWindows) {
            // The message number shows in a window; at SilentLevel 2 the English return text goes
            // to the return-error file instead.
            Report report = Report::Message(kMessageWindowsNotSupported);
            report.silentReturnText = kWindowsNotSupportedReturnText;
            return Refuse(context, std::move(report));
        }
        return true;
    });
}

bool ReadUninstallPrograms(ItemReadContext& context, ItemLists& lists) {
    return ReadItemLines(context, Block::UninstallRunPrograms, [&](const ItemLine& line) {
        // Each line's text is kept whole, with no marker handling of its own.
        return lists.uninstallPrograms.Append(std::string(line.Text()));
    });
}

} // namespace qvl
