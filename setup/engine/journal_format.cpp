/*
 * Turns each kind of undo entry into one tab-separated text line and back. Formatting picks the
 * Format overload for the entry's alternative through std::visit, and LineWriter appends each
 * escaped field after a tab, starting from a kind word. Parsing splits the line on tabs with
 * LineReader, chooses the entry type by that kind word and reads the fields in the order they were
 * written. A field that fails to read, or a field count other than the one the kind expects, makes
 * the whole line yield nothing.
 */
#include "setup/engine/journal_format.h"

#include <charconv>
#include <type_traits>
#include <vector>

namespace qvl {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

// Only backslash, tab, CR and LF are escaped, which is enough to keep a field from holding the tab
// that separates fields or the line end that ends an entry. A tab, for example, becomes a
// backslash followed by t.
std::string Escaped(std::string_view field) {
    std::string out;
    out.reserve(field.size());
    for (char c : field) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\n':
            out += "\\n";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Reverses Escaped. A backslash at the very end of the field, or one followed by anything other
// than t, r, n or a second backslash, makes the field unreadable.
std::optional<std::string> Unescaped(std::string_view field) {
    std::string out;
    out.reserve(field.size());
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '\\') {
            out += field[i];
            continue;
        }
        if (++i == field.size()) return std::nullopt;
        switch (field[i]) {
        case '\\':
            out += '\\';
            break;
        case 't':
            out += '\t';
            break;
        case 'r':
            out += '\r';
            break;
        case 'n':
            out += '\n';
            break;
        default:
            return std::nullopt;
        }
    }
    return out;
}

// Two upper-case hex digits per byte, high nibble first: the byte 0x1F gives 1F.
std::string Hex(const std::vector<uint8_t>& bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (uint8_t b : bytes) {
        out += kHex[b >> 4];
        out += kHex[b & 15];
    }
    return out;
}

// An odd length is refused. Each pair is parsed on its own in base 16 and must be used up
// entirely, so a pair like 1Z fails.
std::optional<std::vector<uint8_t>> FromHex(std::string_view text) {
    if (text.size() % 2) return std::nullopt;
    std::vector<uint8_t> bytes(text.size() / 2);
    for (size_t i = 0; i < bytes.size(); ++i) {
        auto [end, error] =
            std::from_chars(text.data() + 2 * i, text.data() + 2 * i + 2, bytes[i], 16);
        if (error != std::errc() || end != text.data() + 2 * i + 2) return std::nullopt;
    }
    return bytes;
}

// The whole text must be a decimal that fits in uint32_t. An empty text, a sign, trailing
// characters or a value above 4294967295 yields nothing.
std::optional<uint32_t> Number(std::string_view text) {
    uint32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Builds a line field by field.
class LineWriter {
  public:
    explicit LineWriter(std::string_view kind) : line_(kind) {}
    LineWriter& Text(std::string_view field) {
        line_ += '\t';
        line_ += Escaped(field);
        return *this;
    }
    LineWriter& Number(uint64_t value) { return Text(std::to_string(value)); }
    std::string Done() { return line_ + "\r\n"; }

  private:
    std::string line_;
};

// Reads a line's fields; any field that is missing or malformed spoils the line.
class LineReader {
  public:
    // Splits on every tab and keeps empty fields. The first field is the kind, and Text, Number
    // and Bytes count the rest from zero. A line with no tab still yields one field, its kind.
    explicit LineReader(std::string_view line) {
        size_t start = 0;
        while (true) {
            size_t tab = line.find('\t', start);
            fields_.push_back(line.substr(start, tab - start));
            if (tab == std::string_view::npos) break;
            start = tab + 1;
        }
    }
    std::string_view Kind() const { return fields_[0]; }
    size_t Count() const { return fields_.size() - 1; }
    std::string Text(size_t i) {
        auto text = Unescaped(Field(i));
        if (!text) ok_ = false;
        return text ? *text : std::string();
    }
    uint32_t Number(size_t i) {
        auto value = qvl::Number(Field(i));
        if (!value) ok_ = false;
        return value ? *value : 0;
    }
    std::vector<uint8_t> Bytes(size_t i) {
        auto bytes = FromHex(Field(i));
        if (!bytes) ok_ = false;
        return bytes ? *bytes : std::vector<uint8_t>();
    }
    bool Ok(size_t expectedCount) const { return ok_ && Count() == expectedCount; }

  private:
    std::string_view Field(size_t i) const {
        // A missing field reads as empty rather than failing here; it is the count check in Ok
        // that rejects a line with too few fields.
        return i + 1 < fields_.size() ? fields_[i + 1] : std::string_view();
    }
    std::vector<std::string_view> fields_;
    bool ok_ = true;
};

std::string Format(const undo::FilePlaced& e) {
    return LineWriter("file").Text(e.path).Number(static_cast<uint32_t>(e.role)).Done();
}
std::string Format(const undo::FolderMade& e) {
    return LineWriter("folder").Text(e.path).Done();
}
std::string Format(const undo::FileBackedUp& e) {
    return LineWriter("backup").Text(e.original).Text(e.backup).Number(e.restoreOnRollback).Done();
}
std::string Format(const undo::FileParkedForRestart& e) {
    return LineWriter("parked").Text(e.parked).Text(e.target).Done();
}
std::string Format(const undo::SystemFileRegistered& e) {
    return LineWriter("registered").Text(e.path).Number(e.is64).Done();
}
std::string Format(const undo::RegistryChange& e) {
    LineWriter line("registry");
    line.Number(static_cast<uint32_t>(e.action))
        .Number(e.root)
        .Text(e.subkey)
        .Text(e.valueName)
        .Number(e.viewFlag)
        .Number(e.previous.has_value());
    // The previous value's type and hex bytes are written only when there was a previous value, so
    // a registry line has 6 fields without it and 8 with it, the two counts Parse checks.
    if (e.previous) line.Number(e.previous->type).Text(Hex(e.previous->bytes));
    return line.Done();
}
std::string Format(const undo::LinkPlaced& e) {
    return LineWriter("link").Text(e.path).Done();
}
std::string Format(const undo::CustomUndo& e) {
    return LineWriter("custom").Text(e.what).Done();
}
std::string Format(const undo::UserFileSaved& e) {
    return LineWriter("saved").Text(e.original).Text(e.saved).Done();
}
std::string Format(const undo::FolderRemoved& e) {
    return LineWriter("removedfolder").Text(e.path).Done();
}

std::optional<undo::Entry> Parse(LineReader& r) {
    const std::string_view kind = r.Kind();
    // done runs after every field of the entry has been read, so a single failed read or a wrong
    // field count spoils the line.
    auto done = [&r](size_t count, undo::Entry entry) -> std::optional<undo::Entry> {
        if (!r.Ok(count)) return std::nullopt;
        return entry;
    };
    if (kind == "file") {
        undo::FilePlaced e{r.Text(0), static_cast<undo::FileRole>(r.Number(1))};
        // Role numbers above FileRole::SystemFile are refused, so only values up to it survive the
        // cast above.
        if (r.Number(1) > static_cast<uint32_t>(undo::FileRole::SystemFile)) return std::nullopt;
        return done(2, e);
    }
    if (kind == "folder") return done(1, undo::FolderMade{r.Text(0)});
    if (kind == "backup")
        return done(3, undo::FileBackedUp{r.Text(0), r.Text(1), r.Number(2) != 0});
    if (kind == "parked") return done(2, undo::FileParkedForRestart{r.Text(0), r.Text(1)});
    if (kind == "registered")
        return done(2, undo::SystemFileRegistered{r.Text(0), r.Number(1) != 0});
    if (kind == "link") return done(1, undo::LinkPlaced{r.Text(0)});
    // A line carries only the text, so the second member is set to nullptr when read back.
    if (kind == "custom") return done(1, undo::CustomUndo{r.Text(0), nullptr});
    if (kind == "saved") return done(2, undo::UserFileSaved{r.Text(0), r.Text(1)});
    if (kind == "removedfolder") return done(1, undo::FolderRemoved{r.Text(0)});
    if (kind == "registry") {
        undo::RegistryChange e;
        const uint32_t action = r.Number(0);
        if (action > static_cast<uint32_t>(undo::RegistryChange::Action::ValueDeleted))
            return std::nullopt;
        e.action = static_cast<undo::RegistryChange::Action>(action);
        e.root = r.Number(1);
        e.subkey = r.Text(2);
        e.valueName = r.Text(3);
        e.viewFlag = r.Number(4);
        // The sixth field says whether a previous value follows: 0 ends the entry at six fields,
        // and any other number expects the type and bytes as fields seven and eight.
        if (r.Number(5) == 0) return done(6, e);
        e.previous = undo::RegistryValue{r.Number(6), r.Bytes(7)};
        return done(8, e);
    }
    return std::nullopt;
}

} // namespace

std::string FormatJournalEntry(const undo::Entry& entry) {
    return std::visit([](const auto& e) { return Format(e); }, entry);
}

std::optional<undo::Entry> ParseJournalEntry(std::string_view line) {
    LineReader reader(line);
    return Parse(reader);
}

} // namespace qvl
