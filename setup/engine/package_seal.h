#pragma once
// The package seal (QVLseal.dat beside QVLset.dat): the size and SHA-256 of
// every file the definition installs from the package, and of the definition
// itself. A sealed package is checked before anything is installed, so that a
// truncated download or a damaged copy is refused instead of installed.

#include "setup/definition/definition_file.h"
#include "setup/definition/definition_lines.h"
#include "setup/platform/file_reader.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qvl {

inline constexpr const char* kSealFileName = "QVLseal.dat";

// The package as the seal sees it: paths relative to the package folder,
// folders separated by "\", "" for the package folder itself.
class PackageFolder {
  public:
    struct Entry {
        std::string name;
        bool folder = false;
    };
    virtual ~PackageFolder() = default;
    // The entries of a folder; none when it cannot be listed.
    virtual std::optional<std::vector<Entry>> List(const std::string& folder) = 0;
    virtual OpenedFile Open(const std::string& path) = 0;
};

// Every file the definition's <INSTALL> lines take from the package, with
// wildcards and <RECURSIVE> expanded as the copy engine expands them, and the
// definition file; sorted and without doubles, ignoring case. Sources outside
// the package (a drive or network path) are not the package's to seal.
std::vector<std::string> SealedPaths(const DefinitionLines& lines, PackageFolder& package);

struct SealLine {
    std::string path;
    uint64_t size = 0;
    std::string sha256; // 64 lower-case hexadecimal digits
    friend bool operator==(const SealLine&, const SealLine&) = default;
};

// Reads a file through, hashing as it reads; progress(bytes) after each piece.
// None when it cannot be opened or read.
std::optional<SealLine> Fingerprint(PackageFolder& package, const std::string& path,
                                    const std::function<void(uint64_t)>& progress = {});

std::string SealText(const std::vector<SealLine>& lines);

struct ParsedSeal {
    std::vector<SealLine> lines;
    std::vector<std::string> problems; // lines that cannot be read, by number
};
ParsedSeal ParseSeal(const std::string& text);

struct SealCheck {
    std::vector<std::string> problems; // one line each, naming the file
    bool Passed() const { return problems.empty(); }
};

// The package against its seal: every sealed file there with its size and
// digest, and no file the definition installs that the seal does not list.
SealCheck CheckSeal(const std::string& sealText, const DefinitionLines& lines,
                    PackageFolder& package, const std::function<void(uint64_t)>& progress = {});

} // namespace qvl
