/*
 * Keeps the installation log. Open deletes old copies of the log from four folders, then creates
 * the file in the first folder that accepts it. Lines are buffered with CRLF endings and flushed
 * once the buffer reaches its limit, and also on Close, Delete, destruction and after a
 * critical-error block. Nothing is written while no file is open.
 */
#include "setup/engine/install_log.h"

#include "setup/base/text.h"
#include "setup/definition/settings.h"
#include "setup/platform/clock.h"
#include "setup/platform/file_system.h"

#include <string>

namespace qvl {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

std::string InFolder(const std::string& folder, const std::string& name) {
    return folder + "\\" + name;
}

// Matches by lowering both strings, so a temp folder found anywhere inside the source path counts
// as a match.
bool ContainsIgnoringCase(std::string_view haystack, std::string_view needle) {
    return text::Lower(haystack).find(text::Lower(needle)) != std::string::npos;
}

} // namespace

Report LogNotCreatedReport() {
    Report report = Report::Notice(kLogNotCreatedText);
    report.silentReturnText = kLogNotCreatedReturnText;
    return report;
}

LogPlaces LogPlacesOf(const RunState& run, const InstallMembers& install) {
    return {run.tempFolder, run.sourceFolder, install.programPath, run.windowsFolder};
}

std::string LogFileNameFor(std::string_view productName) {
    return "Install Log-" + StripNameForFile(productName) + ".txt";
}

InstallLog::~InstallLog() {
    if (file_) {
        Flush();
        file_->Close();
    }
}

// An empty folder is skipped. Attributes are cleared first so that a read-only copy can be
// deleted; the copy in the Windows folder is deleted without clearing them.
void InstallLog::RemoveStaleCopy(const std::string& folder, bool clearAttributes) {
    if (folder.empty()) return;
    std::string path = InFolder(folder, fileName_);
    if (clearAttributes) files_.SetAttributes(path, fileattr::kNormal);
    files_.Delete(path);
}

bool InstallLog::Open(std::string_view productName, const LogPlaces& places) {
    // Reopening closes the earlier file with an empty program path, so that file is not made
    // read-only.
    if (file_) Close({});
    fileName_ = LogFileNameFor(productName);
    filePath_.clear();
    buffer_.clear();

    RemoveStaleCopy(places.tempFolder, true);
    RemoveStaleCopy(places.sourceFolder, true);
    RemoveStaleCopy(places.programPath, true);
    RemoveStaleCopy(places.windowsFolder, false);

    // A setup unpacked into the temp folder logs there, not beside its files.
    const std::string& firstChoice = ContainsIgnoringCase(places.sourceFolder, places.tempFolder)
                                         ? places.tempFolder
                                         : places.sourceFolder;
    for (const std::string* folder :
         {&firstChoice, &places.programPath, &places.tempFolder, &places.windowsFolder}) {
        if (folder->empty()) continue;
        std::string path = InFolder(*folder, fileName_);
        OpenOutputResult opened = outputs_.OpenOutput(path, OutputMode::Create);
        // If no folder accepts the file, file_ stays empty and every later write does nothing.
        if (opened.error == winerr::kSuccess && opened.file) {
            file_ = std::move(opened.file);
            filePath_ = path;
            return true;
        }
    }
    return false;
}

void InstallLog::WriteRaw(std::string_view text) {
    if (!file_) return;
    buffer_.append(text);
    buffer_.append(kLineEnd);
    if (buffer_.size() >= kBufferLimit) Flush();
}

void InstallLog::WriteLine(std::string_view text) {
    WriteRaw(text);
}

void InstallLog::LogStep(std::string_view message) {
    if (!file_) return;
    // The clock text is placed directly before the message, with no separator added.
    std::string line = clock_.NowText();
    line.append(message);
    WriteRaw(line);
}

void InstallLog::Flush() {
    if (!file_ || buffer_.empty()) return;
    // A log that cannot be written does not stop the install.
    file_->Write(buffer_);
    buffer_.clear();
}

void InstallLog::Close(const std::string& programPath) {
    if (!file_) return;
    Flush();
    file_->Close();
    file_.reset();
    // The log is marked read-only only when it sits in the installation folder. The paths are
    // compared without regard to case.
    if (!programPath.empty() &&
        text::CompareIgnoringCase(filePath_, InFolder(programPath, fileName_)) == 0)
        files_.SetAttributes(filePath_, fileattr::kReadOnly);
}

void InstallLog::Delete() {
    if (file_) {
        Flush();
        file_->Close();
        file_.reset();
    }
    // filePath_ survives Close, so a log that has already been closed can still be deleted.
    if (filePath_.empty()) return;
    files_.SetAttributes(filePath_, fileattr::kNormal);
    files_.Delete(filePath_);
}

void WriteCriticalError(InstallLog& log, int32_t errorNumber, std::string_view description) {
    log.WriteLine("**CRITICAL ERROR ENCOUNTERED!**");
    log.WriteLine("ERROR NUMBER: " + std::to_string(errorNumber));
    log.WriteLine("ERROR DESCRIPTION: " + std::string(text::Trim(description)));
    log.WriteLine("");
    log.WriteLine("**INSTALL FAILED!**");
    // The flush puts the whole failure block on disk at once.
    log.Flush();
}

} // namespace qvl
