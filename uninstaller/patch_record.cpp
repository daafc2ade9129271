/*
 * Takes one patch's line out of a record file that holds one line per patch. WithoutPatchRecord
 * compares each line, minus its \r and \n, with recordLine exactly, case included, and cuts the
 * first match together with its ending. RemovePatchRecord reads the file and writes it back only
 * when the text changed, restoring the saved attributes after a write. When the rest trims to
 * nothing, it deletes the file instead.
 */
#include "uninstaller/patch_record.h"

#include "setup/base/text.h"

namespace qvl::uninstaller {

// "a\r\nb\r\nc" without "b" gives "a\r\nc"; with no match the text comes back unchanged.
std::string WithoutPatchRecord(const std::string& recordText, const std::string& recordLine) {
    std::size_t start = 0;
    while (start < recordText.size()) {
        std::size_t end = recordText.find('\n', start);
        end = end == std::string::npos ? recordText.size() : end + 1;
        std::string_view line(recordText.data() + start, end - start);
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.remove_suffix(1);
        if (line == recordLine) return recordText.substr(0, start) + recordText.substr(end);
        start = end;
    }
    return recordText;
}

void RemovePatchRecord(FileSystem& files, const std::string& recordFile,
                       const std::string& recordLine, RemovalReport& report) {
    const AttributesResult attributes = files.GetAttributes(recordFile);
    if (attributes.error != winerr::kSuccess) return;
    const TextFileResult read = files.ReadText(recordFile);
    if (read.error != winerr::kSuccess) return;
    const std::string text = WithoutPatchRecord(read.text, recordLine);
    if (text == read.text) return;
    files.SetAttributes(recordFile, fileattr::kNormal);
    WinError error = winerr::kSuccess;
    if (text::Trim(text).empty()) {
        error = files.Delete(recordFile);
    } else {
        error = files.WriteText(recordFile, text);
        files.SetAttributes(recordFile, attributes.attributes);
    }
    if (error != winerr::kSuccess)
        report.Problem(recordFile + " - could not be rewritten (error " + std::to_string(error) +
                       ")");
}

} // namespace qvl::uninstaller
