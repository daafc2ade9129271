// Line-wise, so the rest of the patched program's file stays byte for byte.

#include "uninstaller/patch_hook.h"

#include "setup/base/text.h"
#include "uninstaller/removal_plan.h"

#include <vector>

namespace qvl::uninstaller {
namespace {

// Keeping each line's ending apart lets the output join text and end back into the exact bytes of
// every line that is not dropped.
struct Line {
    std::string text; // without its end
    std::string end;  // "\r\n", "\n" or nothing
};

// "a\r\nb" gives {"a", "\r\n"} and {"b", ""}; a final "\n" adds no empty line, and empty text
// gives no lines.
std::vector<Line> SplitLines(const std::string& text) {
    std::vector<Line> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t nl = text.find('\n', start);
        Line line;
        if (nl == std::string::npos) {
            line.text = text.substr(start);
            start = text.size();
        } else {
            line.text = text.substr(start, nl - start);
            line.end = "\n";
            start = nl + 1;
        }
        if (!line.text.empty() && line.text.back() == '\r') {
            line.text.pop_back();
            line.end = "\r" + line.end;
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

// The tag must be passed in upper case, because only the line is upper-cased.
bool Is(const std::string& line, const char* tag) {
    return text::Upper(text::TrimBlanksTabs(line)) == tag;
}

} // namespace

// Lines outside a <RUNPROGRAMS> block are always kept. Inside one, a line whose hook file matches
// patchFile without regard to case is dropped, and blockStart records where the opening tag lands
// in kept.
std::string WithoutPatchHook(const std::string& patchedText, const std::string& patchFile) {
    const std::vector<Line> lines = SplitLines(patchedText);
    const std::string wanted = text::Upper(patchFile);
    std::vector<Line> kept;
    std::size_t blockStart = 0;
    bool inBlock = false;
    bool dropBlank = false; // the separator after a block that went
    for (const Line& line : lines) {
        if (dropBlank && line.text.empty()) {
            dropBlank = false;
            continue;
        }
        dropBlank = false;
        if (Is(line.text, "<RUNPROGRAMS>")) {
            inBlock = true;
            blockStart = kept.size();
        } else if (inBlock && Is(line.text, "</RUNPROGRAMS>")) {
            inBlock = false;
            // For a block holding just one matching hook, kept ends on the opening tag, so that
            // tag, the closing tag and one blank line after them all go.
            if (kept.size() == blockStart + 1) { // only the opening tag is left
                kept.resize(blockStart);
                dropBlank = true;
                continue;
            }
        } else if (inBlock && text::Upper(PatchHookFile(line.text)) == wanted) {
            continue;
        }
        kept.push_back(line);
    }
    std::string out;
    for (const Line& line : kept)
        out += line.text + line.end;
    return out;
}

void RemovePatchHook(FileSystem& files, const std::string& patchedFile,
                     const std::string& patchFile, RemovalReport& report) {
    // The lookup both skips a missing file and saves the attributes that are restored after the
    // write.
    const AttributesResult attributes = files.GetAttributes(patchedFile);
    if (attributes.error != winerr::kSuccess) return;
    const TextFileResult read = files.ReadText(patchedFile);
    if (read.error != winerr::kSuccess) {
        report.Problem(patchedFile + " - could not be read to remove this update from it");
        return;
    }
    const std::string text = WithoutPatchHook(read.text, patchFile);
    if (text == read.text) return;
    // Marks are cleared before the write and put back afterwards, whether the write succeeded or
    // not.
    files.SetAttributes(patchedFile, fileattr::kNormal);
    const WinError error = files.WriteText(patchedFile, text);
    files.SetAttributes(patchedFile, attributes.attributes);
    if (error != winerr::kSuccess) {
        report.Problem(patchedFile + " - could not be rewritten (error " + std::to_string(error) +
                       ")");
    }
}

} // namespace qvl::uninstaller
