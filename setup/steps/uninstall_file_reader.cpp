// The reader of QVLun.dat: sections in any order, keys without regard to case,
// and every line it cannot use reported rather than guessed at.

#include "setup/steps/uninstall_file_reader.h"

#include "setup/base/text.h"

#include <cctype>
#include <charconv>

namespace qvl {
namespace {

// None is the space between sections, where only blank lines and lines starting with '*' pass
// without a problem.
enum class Section { None, ProgramInfo, Miscellaneous, Files, Registry, RunPrograms, Folders };

struct SectionTag {
    const char* tag;
    Section section;
};
// Lines are upper-cased before comparison, so "<ProgramInfo>" opens the same section as
// "<PROGRAMINFO>". Sections may come in any order.
constexpr SectionTag kSections[] = {
    {"PROGRAMINFO", Section::ProgramInfo}, {"MISCELLANEOUS", Section::Miscellaneous},
    {"UNINSTALLFILES", Section::Files},    {"REGISTRY", Section::Registry},
    {"RUNPROGRAMS", Section::RunPrograms}, {"REMOVEPROGRAMFOLDERS", Section::Folders},
};

// The whole trimmed, upper-cased line must equal "<TAG>". A line such as "<REGISTRY> x" matches
// nothing and falls through to the later checks.
std::optional<Section> OpeningTag(std::string_view upper) {
    for (const auto& s : kSections)
        if (upper == std::string("<") + s.tag + ">") return s.section;
    return std::nullopt;
}
std::optional<Section> ClosingTag(std::string_view upper) {
    for (const auto& s : kSections)
        if (upper == std::string("</") + s.tag + ">") return s.section;
    return std::nullopt;
}

// from_chars must consume every trimmed character: " 12 " gives 12, while "12a", an empty text or
// a value beyond int gives nullopt.
std::optional<int> Number(std::string_view text) {
    text = text::Trim(text);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Only 0 and 1 count; "2" is not read as true but reported.
std::optional<bool> Flag(std::string_view text) {
    const auto n = Number(text);
    if (!n || (*n != 0 && *n != 1)) return std::nullopt;
    return *n == 1;
}

std::optional<bool> YesNo(std::string_view text) {
    const std::string upper = text::Upper(text::Trim(text));
    if (upper == "YES") return true;
    if (upper == "NO") return false;
    return std::nullopt;
}

// Only the keyword at the start is checked; the rest of the statement is kept as written.
bool IsRegistryStatement(std::string_view upper) {
    for (const char* keyword : {"DELETEKEY:", "CREATEKEY:", "DELETEVALUE:", "SETKEYVALUE:"})
        if (upper.starts_with(keyword)) return true;
    return false;
}

// ReadUninstallFile feeds it every line, then calls End once. number_ and raw_ describe the
// current line for Problem. raw_ views the caller's text, which must outlive each call.
class Reader {
  public:
    explicit Reader(UninstallDefinition& out) : out_(out) {}

    // The end line is checked first, so it closes any open section. Then come tags, blank lines
    // and finally entries of the open section. Lines after the end line are still read.
    void Line(int number, std::string_view raw) {
        number_ = number;
        raw_ = raw;
        const std::string_view line = text::TrimBlanksTabs(raw);
        const std::string upper = text::Upper(line);
        if (upper.starts_with("*****END")) {
            Close();
            out_.complete = true;
            return;
        }
        if (const auto opened = OpeningTag(upper)) return Open(*opened);
        if (const auto closed = ClosingTag(upper)) {
            // A mismatched closing tag is reported and leaves the open section open, so later
            // entries still land in it.
            if (*closed != section_) return Problem("closing tag of a section that is not open");
            section_ = Section::None;
            return;
        }
        if (line.empty()) return;
        if (section_ == Section::None) {
            if (line.front() == '*') return; // the header box
            return Problem("text outside any section");
        }
        Entry(line, upper);
    }

    void End() {
        if (section_ != Section::None) {
            number_ = 0;
            raw_ = {};
            Problem("the last section is not closed");
        }
        if (!out_.complete) {
            out_.problems.push_back({0, "", "the file ends without its closing line"});
        }
    }

  private:
    void Open(Section section) {
        // The earlier section is reported, yet the new one replaces it.
        if (section_ != Section::None) Problem("section opened inside another one");
        section_ = section;
    }
    void Close() {
        if (section_ != Section::None) Problem("the closing line ends an open section");
        section_ = Section::None;
    }
    void Problem(const char* reason) {
        out_.problems.push_back({number_, std::string(raw_), reason});
    }

    // Entries are stored trimmed of blanks and tabs. Files and folders must pass IsFullPath;
    // program lines are taken as they are.
    void Entry(std::string_view line, const std::string& upper) {
        switch (section_) {
        case Section::ProgramInfo:
        case Section::Miscellaneous:
            return Setting(line, upper);
        case Section::Files:
            if (!IsFullPath(line)) return Problem("not a full path");
            out_.files.emplace_back(line);
            return;
        case Section::Registry:
            if (!IsRegistryStatement(upper)) return Problem("not a registry statement");
            out_.registry.emplace_back(line);
            return;
        case Section::RunPrograms:
            out_.runPrograms.emplace_back(line);
            return;
        case Section::Folders:
            if (!IsFullPath(line)) return Problem("not a full path");
            out_.removeProgramFolders.emplace_back(line);
            return;
        case Section::None:
            return;
        }
    }

    // A failed parse leaves the field as it was. A key given twice keeps the later value.
    template <typename T, typename Parse> void Set(T& field, std::string_view value, Parse parse) {
        const auto parsed = parse(value);
        if (!parsed) return Problem("value not understood");
        field = *parsed;
    }

    void Setting(std::string_view line, const std::string& upper) {
        // Only the first colon splits, so values may hold more colons, as drive paths do. The key
        // is untrimmed, so "NAME :x" is an unknown setting.
        const std::size_t colon = line.find(':');
        if (colon == text::npos) return Problem("not a setting");
        const std::string key = upper.substr(0, colon);
        const std::string_view value = line.substr(colon + 1);
        // NAME, TYPE and MAINPROG keep the blanks after the colon; VERSION alone is trimmed.
        const auto text = [](std::string_view v) { return std::optional<std::string>(v); };
        // The extra wrapping lets Set tell a failed parse (nullopt) from a number, which becomes
        // the engaged optional field.
        const auto optionalNumber = [](std::string_view v) {
            const auto n = Number(v);
            return n ? std::optional<std::optional<int>>(*n) : std::nullopt;
        };
        if (key == "NAME") return Set(out_.name, value, text);
        if (key == "VERSION") return Set(out_.version, text::Trim(value), text);
        if (key == "TYPE") return Set(out_.type, value, text);
        if (key == "MANUALUNINSTALLSUPPORT") return Set(out_.manualUninstallSupport, value, YesNo);
        if (key == "REMPROGFOLDER") return Set(out_.removeProgramFolder, value, Flag);
        if (key == "OLDREMOVEDSAMEFOLDER") return Set(out_.oldRemovedSameFolder, value, Flag);
        if (key == "ADMINREQ") return Set(out_.adminRequired, value, Flag);
        if (key == "64BITMODE") {
            const auto mode = Number(value);
            if (!mode || *mode < 0 || *mode > 2) return Problem("value not understood");
            out_.sixtyFourBitMode = *mode;
            return;
        }
        if (key == "LANGUAGE") {
            const auto base = Number(value);
            // Multiples of 100 from 100 to 1200 pass: 300 is accepted, while 250 and 1300 are
            // reported.
            if (!base || *base < 100 || *base > 1200 || *base % 100 != 0) {
                return Problem("value not understood");
            }
            out_.languageBase = *base;
            return;
        }
        if (key == "OVFOLDERNUM") return Set(out_.overwriteFolderNumber, value, optionalNumber);
        if (key == "SFBFOLDERNUM") return Set(out_.systemBackupFolderNumber, value, optionalNumber);
        if (key == "ADDEDAUTORUNUNINSTALLTO") {
            if (!IsFullPath(text::Trim(value))) return Problem("not a full path");
            out_.addedAutorunUninstallTo = std::string(text::Trim(value));
            return;
        }
        if (key == "AUTOKEEPEXTRAFILES") return Set(out_.autoKeepExtraFiles, value, Flag);
        if (key == "MAINPROG") return Set(out_.mainProgram, value, text);
        if (key == "REQUIRESELEVATEDADMIN") return Set(out_.requiresElevatedAdmin, value, Flag);
        if (key == "UNINSTALLSHELLREFRESH") return Set(out_.uninstallShellRefresh, value, Number);
        if (key == "NOVIRTUALSTOREPROCESS") return Set(out_.noVirtualStoreProcess, value, Flag);
        Problem("unknown setting");
    }

    UninstallDefinition& out_;
    Section section_ = Section::None;
    int number_ = 0;
    std::string_view raw_;
};

} // namespace

UninstallDefinition ReadUninstallFile(std::string_view text) {
    UninstallDefinition out;
    Reader reader(out);
    int number = 0;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        reader.Line(++number, line);
        if (end == text::npos) break;
        text.remove_prefix(end + 1);
    }
    reader.End();
    return out;
}

} // namespace qvl
