#include "setup/engine/journal_file.h"

#include "setup/base/text.h"
#include "setup/engine/journal_format.h"

#include <cctype>
#include <cstdint>
#include <cstdio>

namespace qvl {

namespace {

constexpr std::string_view kLineEnd = "\r\n";
// Written last when the run needs no undoing any more, in case the file cannot be deleted.
constexpr std::string_view kFinishedLine = "finished";

// A name Windows accepts whatever the product's name holds, and still tells
// products apart whose names differ only in such characters.
std::string FileNameFor(const std::string& productName) {
    std::string name;
    for (unsigned char c : productName)
        name += (std::isalnum(c) || c == ' ' || c == '-' || c == '_' || c == '.') ? char(c) : '_';
    uint32_t hash = 2166136261u; // FNV-1a over the name as Windows compares it
    for (unsigned char c : text::Upper(productName)) {
        hash ^= c;
        hash *= 16777619u;
    }
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08X", hash);
    return "QVLjournal-" + name.substr(0, 64) + "-" + hex + ".dat";
}

} // namespace

std::string JournalPathFor(const std::string& tempFolder, const std::string& productName) {
    return tempFolder + "\\" + FileNameFor(productName);
}

ReadJournal ReadJournalFile(FileSystem& files, const std::string& path) {
    ReadJournal journal;
    const TextFileResult file = files.ReadText(path);
    if (file.error) {
        journal.error = file.error;
        return journal;
    }
    std::string_view text = file.text;
    size_t end = text.find(kLineEnd);
    if (end == std::string_view::npos || text.substr(0, end) != kJournalFileHeader) {
        journal.error = winerr::kInvalidData;
        return journal;
    }
    text.remove_prefix(end + kLineEnd.size());
    // Only whole lines count: the last one may have been cut by the end of the run.
    while ((end = text.find(kLineEnd)) != std::string_view::npos) {
        if (text.substr(0, end) == kFinishedLine)
            journal.finished = true;
        else if (auto entry = ParseJournalEntry(text.substr(0, end)))
            journal.entries.push_back(std::move(*entry));
        else
            ++journal.unreadableLines;
        text.remove_prefix(end + kLineEnd.size());
    }
    return journal;
}

JournalFile::JournalFile(FileSystem& files, OutputFiles& outputs, std::string path)
    : files_(files), outputs_(outputs), path_(std::move(path)) {}

JournalFile::~JournalFile() {
    Close();
}

bool JournalFile::Open() {
    if (file_) return true;
    // Mapped: an entry costs no system call, and stays when the process is ended.
    OpenOutputResult opened = outputs_.OpenOutput(path_, OutputMode::Mapped);
    if (opened.error) return false;
    file_ = std::move(opened.file);
    file_->Write(std::string(kJournalFileHeader) + std::string(kLineEnd));
    return true;
}

void JournalFile::Close() {
    if (file_) file_->Close();
    file_.reset();
}

void JournalFile::Record(const undo::Entry& entry) {
    if (Open()) file_->Write(FormatJournalEntry(entry));
}

void JournalFile::Rewrite(const std::vector<undo::Entry>& entries) {
    Discard();
    for (const undo::Entry& entry : entries)
        Record(entry);
}

void JournalFile::FlushToDisk() {
    if (file_) file_->FlushToDisk();
}

void JournalFile::Discard() {
    if (file_) file_->Write(std::string(kFinishedLine) + std::string(kLineEnd));
    Close();
    files_.SetAttributes(path_, fileattr::kNormal);
    files_.Delete(path_);
}

} // namespace qvl
