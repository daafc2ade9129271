#pragma once
// The setup program's own raw data resources (RCDATA): the embedded programs
// that the install writes out as files.

#include <cstdint>
#include <optional>
#include <vector>

namespace qvl {

namespace rcdata {
inline constexpr int kUninstaller = 5;
inline constexpr int kAnimationSupport = 15;
} // namespace rcdata

class ProgramResources {
  public:
    virtual ~ProgramResources() = default;

    // The bytes of RCDATA resource number, or nothing when the program carries
    // no such resource.
    virtual std::optional<std::vector<uint8_t>> RawData(int number) = 0;
};

} // namespace qvl
