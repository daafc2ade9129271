#pragma once
// The application manifest a program carries as its resource #1 of type RT_MANIFEST.

#include <optional>
#include <string>

namespace qvl {

class ProgramManifests {
  public:
    virtual ~ProgramManifests() = default;
    // The manifest's bytes as ANSI text; none when the program cannot be loaded, has no such
    // resource, or it is empty or larger than 64000 bytes.
    virtual std::optional<std::string> EmbeddedManifest(const std::string& program) = 0;
};

} // namespace qvl
