#pragma once

namespace pellox {

// Which implementation a digest runs. Callers use Fastest; tests also run
// Portable, the plain form that works on every processor, to check one
// against the other.
enum class DigestPath { Portable, Fastest };

} // namespace pellox
