/*
 * Runs the disclaimer question: FindDisclaimer picks the source, and a missing named file ends the
 * program at every level. Silent runs otherwise accept. Interactive runs read the file if any,
 * show the view, and remove the log and end the program when it is declined.
 */
#include "setup/ui/disclaimer_acceptance.h"

#include "setup/ui/disclaimer_source.h"

namespace qvl {

bool AcceptDisclaimer(const DisclaimerQuestion& q, DisclaimerPorts& ports) {
    const DisclaimerSource source =
        FindDisclaimer(q.items.disclaimer, q.run.languageBase, q.sourceFolder, q.files);
    if (source.kind == DisclaimerSource::Kind::None) return true;
    if (source.kind == DisclaimerSource::Kind::MissingFile) {
        // Also silently: an install without its licence file must not go ahead.
        Report report = Report::Notice(kDisclaimerFileMissingText);
        report.silentReturnText = kDisclaimerFileMissingText;
        ports.ShowNotice(report);
        ports.EndProgram();
        return false;
    }
    // Checked after the missing-file case, so a silent run still stops without its licence file.
    if (q.run.silentLevel != SilentLevel::Interactive) return true;

    const bool fromFile = source.kind == DisclaimerSource::Kind::File;
    std::string text = source.text;
    if (fromFile) {
        std::optional<std::string> read = ReadDisclaimerText(q.files, source.path);
        // A file over the size limit and one that cannot be read get the same notice.
        if (!read) {
            ports.ShowNotice(Report::Notice(DisclaimerUnreadableText(source.path)));
            ports.EndProgram();
            return false;
        }
        text = std::move(*read);
    }
    const DisclaimerView view =
        PresentDisclaimer(q.settings, q.run.languageBase, text, fromFile, q.message, q.isLeadByte);
    if (ports.ShowDisclaimer(view)) return true;
    ports.RemoveLog();
    ports.EndProgram();
    return false;
}

} // namespace qvl
