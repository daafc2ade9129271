/*
 * Checks the HD: requirement against the free space on the program path's drive and turns a
 * failure into a report. The free space is measured once, formatted for the messages, and handed
 * to CheckDiskSpace, whose result chooses between passing, a bad-requirement notice and a
 * not-enough-space notice.
 */
#include "setup/environment/install_disk_space.h"

#include "setup/environment/size_requirements.h"

namespace qvl {

InstallDiskSpaceResult CheckInstallDiskSpace(const std::string& hd, const std::string& programPath,
                                             SystemFacts& facts, SilentLevel silentLevel,
                                             bool english, const MessageLookup& message) {
    InstallDiskSpaceResult result;
    // Without a requirement or a path nothing is checked and the result passes.
    if (hd.empty() || programPath.empty()) return result;
    const char separator = facts.GetDecimalSeparator();
    // The drive is the path's first character, so "C:\Program Files" measures drive C.
    const DiskSpaceAnswer disk = facts.GetDiskSpace(programPath[0]);
    std::optional<SizeFigure> free;
    // A failed query leaves free unset and the free space text empty.
    if (disk.error == winerr::kSuccess) {
        free = ScaleBytes(disk.freeBytes);
        result.freeSpaceText = free->Text(separator);
    }
    const CheckResult check = CheckDiskSpace(hd, free, separator);
    if (check == CheckResult::Passes) return result;

    result.failed = true;
    if (check == CheckResult::BadRequirement) {
        // The same text goes to the screen and to silent callers.
        const std::string text = "QVLSET.DAT ERROR: The HD: setting \"" + hd +
                                 "\" is not understood. Write it like 500M or 1.5G.";
        result.report = Report::Notice(text);
        result.report->silentReturnText = text;
        result.endProgram = true; // no other drive can help
        return result;
    }
    Report report = Report::Notice(
        english ? "Error: The drive you selected does not have enough disk space to install this "
                  "program. This program requires " +
                      hd + "B of space.  The drive you selected has " + result.freeSpaceText +
                      "B of space. Please select a different drive."
                : message(66) + " " + hd + "B HD disk space.");
    report.silentReturnText = "Not enough disk space to install. " + hd +
                              "B of space is required, but your default drive only has " +
                              result.freeSpaceText + "B of space.";
    result.report = report;
    // Only an interactive run carries on, so the user can pick another drive as the message asks;
    // every silent level ends the program.
    result.endProgram = silentLevel != SilentLevel::Interactive;
    return result;
}

} // namespace qvl
