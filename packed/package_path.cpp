/*
 * Decides whether a path from a package may be extracted, and gives the key that paths are
 * compared under. IsSafePackagePath splits the path at each '\' and hands every name to
 * IsSafeName. IsSafeName refuses empty names, names ending in a dot or space, refused characters
 * and device names. The device check goes through PathKey, so it is case-blind.
 */
#include "packed/package_path.h"

#include <array>

namespace qvl::packed {

namespace {

char FoldAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IsRefusedCharacter(char c) {
    // The byte is taken unsigned so that UTF-8 bytes of 0x80 and above are not seen as negative,
    // and so not as control characters.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) return true;
    switch (c) {
    case '/':
    case ':':
    case '*':
    case '?':
    case '"':
    case '<':
    case '>':
    case '|':
        return true;
    default:
        return false;
    }
}

// CON, PRN, AUX, NUL, COM1-9, LPT1-9, with or without an extension: Windows opens the device.
bool IsDeviceName(std::string_view name) {
    // This is the part before the first dot: "NUL.txt" gives "nul". With no dot, npos keeps the
    // whole name.
    const std::string base = PathKey(name.substr(0, name.find('.')));
    static constexpr std::array<std::string_view, 4> kPlain = {"con", "prn", "aux", "nul"};
    for (std::string_view device : kPlain)
        if (base == device) return true;
    // Only a single digit from 1 to 9 counts: "com1" is refused, but "com0" and "com10" are not.
    return base.size() == 4 && (base.starts_with("com") || base.starts_with("lpt")) &&
           base[3] >= '1' && base[3] <= '9';
}

bool IsSafeName(std::string_view name) {
    if (name.empty() || name.back() == '.' || name.back() == ' ') return false;
    for (char c : name)
        if (IsRefusedCharacter(c)) return false;
    return !IsDeviceName(name);
}

} // namespace

bool IsSafePackagePath(std::string_view path) {
    if (path.empty()) return false;
    std::size_t at = 0;
    while (true) {
        const std::size_t end = path.find('\\', at);
        // A trailing or doubled '\' yields an empty name, which is refused. npos as the length
        // takes the rest of the path.
        if (!IsSafeName(path.substr(at, end == std::string_view::npos ? end : end - at)))
            return false;
        if (end == std::string_view::npos) return true;
        at = end + 1;
    }
}

std::string PathKey(std::string_view path) {
    std::string key(path);
    for (char& c : key)
        c = c == '/' ? '\\' : FoldAscii(c);
    return key;
}

std::string_view ParentPath(std::string_view path) {
    const std::size_t slash = path.rfind('\\');
    return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
}

} // namespace qvl::packed
