#pragma once
// zlib's deflate, headerless, at its default level, for input that arrives in pieces; it gives
// up as soon as the output would not be smaller than a limit.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace qvl::packed {

class RawDeflater {
  public:
    // Receives the deflated bytes in pieces; false stops the deflater.
    using Output = std::function<bool(const std::uint8_t* data, std::size_t size)>;

    // limit: the output must stay below this many bytes (the input's size).
    RawDeflater(std::uint64_t limit, Output output);
    ~RawDeflater();
    RawDeflater(const RawDeflater&) = delete;
    RawDeflater& operator=(const RawDeflater&) = delete;

    void Feed(const std::uint8_t* data, std::size_t size);
    // After the last piece: the deflated size; none when it reached the limit, or the output
    // refused bytes (OutputRefused tells).
    std::optional<std::uint64_t> Finish();
    bool OutputRefused() const { return outputRefused_; }

  private:
    // Runs deflate over the pending input; false once it has to stop.
    bool Run(int flush);

    struct Stream;
    std::unique_ptr<Stream> stream_;
    std::uint64_t limit_;
    Output output_;
    std::uint64_t produced_ = 0;
    bool stopped_ = false;
    bool outputRefused_ = false;
};

} // namespace qvl::packed
