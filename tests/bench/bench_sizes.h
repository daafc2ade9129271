#pragma once
// The two definition sizes every definition benchmark runs at; their cost
// ratio shows whether reading grows linearly with the file.

#include <cstdint>

namespace qvl::bench {

inline constexpr std::int64_t kSmallDefinition = 800;
inline constexpr std::int64_t kLargeDefinition = 8000; // the reader's line limit

} // namespace qvl::bench
