// The seal's lines: reading a file through its digest, the text of the seal
// file, and the check of a package against it.

#include "setup/engine/package_seal.h"

#include "pellox/digests/sha256_stream.h"
#include "setup/base/text.h"

#include <algorithm>
#include <charconv>
#include <map>

namespace qvl {

namespace {

// The seal file's required first line; ParseSeal compares it exactly, after removing a trailing
// carriage return.
constexpr const char* kSealHeader = "QVLSEAL 1";
// Bytes per read in Fingerprint: 1 << 20 is 1,048,576.
constexpr size_t kReadPiece = 1 << 20;

// Writes two lower-case digits per byte, high half first, so byte 0xA7 gives "a7" and a SHA-256
// digest's 32 bytes give the 64 characters IsDigestText expects.
std::string Hex(const pellox::Sha256Digest& digest) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (uint8_t byte : digest) {
        text += digits[byte >> 4];
        text += digits[byte & 15];
    }
    return text;
}

bool IsDigestText(std::string_view text) {
    // Upper-case digits are refused, matching what Hex writes, so a seal line with upper-case
    // hexadecimal is reported as damaged.
    return text.size() == 64 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// "<sha256> <size> <path>": the path last, so that it may hold blanks.
std::optional<SealLine> ParseLine(std::string_view line) {
    const size_t first = line.find(' ');
    if (first == std::string_view::npos) return std::nullopt;
    const size_t second = line.find(' ', first + 1);
    // The path needs at least one character after the second blank, so a line that ends right
    // after the size is damaged.
    if (second == std::string_view::npos || second + 1 >= line.size()) return std::nullopt;
    SealLine seal;
    seal.sha256 = std::string(line.substr(0, first));
    const std::string_view size = line.substr(first + 1, second - first - 1);
    // from_chars refuses a sign, a leading blank and a value beyond uint64_t, and the end check
    // refuses trailing characters, so a size of "12x" fails.
    const auto [end, error] = std::from_chars(size.data(), size.data() + size.size(), seal.size);
    if (error != std::errc() || end != size.data() + size.size() || !IsDigestText(seal.sha256))
        return std::nullopt;
    seal.path = std::string(line.substr(second + 1));
    return seal;
}

} // namespace

std::optional<SealLine> Fingerprint(PackageFolder& package, const std::string& path,
                                    const std::function<void(uint64_t)>& progress) {
    OpenedFile opened = package.Open(path);
    if (opened.error || !opened.file) return std::nullopt;
    pellox::Sha256Stream digest;
    // One buffer for every file: a fresh megabyte per file costs more than reading a small one.
    thread_local std::vector<char> buffer(kReadPiece);
    // The size starts at zero and grows by each piece read, so an empty file gives size 0 and the
    // digest of no bytes.
    SealLine line{path, 0, {}};
    for (;;) {
        const FileReadResult read = opened.file->Read(buffer);
        if (read.error) return std::nullopt;
        if (read.count == 0) break;
        digest.update(reinterpret_cast<const uint8_t*>(buffer.data()), read.count);
        line.size += read.count;
        if (progress) progress(read.count);
    }
    line.sha256 = Hex(digest.finish());
    return line;
}

std::string SealText(const std::vector<SealLine>& lines) {
    // Each line ends with CRLF; ParseSeal accepts that and a bare LF alike.
    std::string text = std::string(kSealHeader) + "\r\n";
    for (const SealLine& line : lines)
        text += line.sha256 + " " + std::to_string(line.size) + " " + line.path + "\r\n";
    return text;
}

ParsedSeal ParseSeal(const std::string& text) {
    ParsedSeal parsed;
    size_t number = 0, at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string_view line(text.data() + at, end - at);
        if (line.ends_with('\r')) line.remove_suffix(1);
        // A text ending in a newline stops here with no further empty line, because at then equals
        // the size.
        at = end + 1;
        ++number;
        if (number == 1) {
            if (line != kSealHeader)
                parsed.problems.push_back("the seal's first line is not " +
                                          std::string(kSealHeader));
            // A wrong header is reported, but the remaining lines are still read.
            continue;
        }
        if (line.empty()) continue;
        if (auto seal = ParseLine(line))
            parsed.lines.push_back(std::move(*seal));
        else
            parsed.problems.push_back("damaged seal line " + std::to_string(number));
    }
    if (number == 0) parsed.problems.push_back("the seal is empty");
    return parsed;
}

SealCheck CheckSeal(const std::string& sealText, const DefinitionLines& lines,
                    PackageFolder& package, const std::function<void(uint64_t)>& progress) {
    SealCheck check;
    ParsedSeal seal = ParseSeal(sealText);
    check.problems = std::move(seal.problems);
    // Seal paths are keyed upper-cased, so the comparison with SealedPaths ignores case; when a
    // path appears twice, the map keeps the later line.
    std::map<std::string, const SealLine*> sealed;
    for (const SealLine& line : seal.lines)
        sealed[text::Upper(line.path)] = &line;
    // First direction: each file the definition installs must be listed in the seal.
    for (const std::string& path : SealedPaths(lines, package))
        if (!sealed.contains(text::Upper(path)))
            check.problems.push_back("not in the seal: " + path);
    // Second direction: each sealed line is fingerprinted, even one the definition does not name.
    // Size is compared before digest, so a changed size reports both numbers.
    for (const SealLine& expected : seal.lines) {
        const std::optional<SealLine> found = Fingerprint(package, expected.path, progress);
        if (!found)
            check.problems.push_back("missing or unreadable: " + expected.path);
        else if (found->size != expected.size)
            check.problems.push_back("size changed: " + expected.path + " (" +
                                     std::to_string(found->size) + " bytes, sealed " +
                                     std::to_string(expected.size) + ")");
        else if (found->sha256 != expected.sha256)
            check.problems.push_back("content changed: " + expected.path);
    }
    return check;
}

} // namespace qvl
