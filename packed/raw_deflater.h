#pragma once
// zlib's deflate, headerless, at its default level, into memory, for input that arrives in
// pieces; it gives up as soon as the output would not be smaller than a limit.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace qvl::packed {

class RawDeflater {
  public:
    // limit: the output must stay below this many bytes (the input's size).
    explicit RawDeflater(std::uint64_t limit);
    ~RawDeflater();
    RawDeflater(const RawDeflater&) = delete;
    RawDeflater& operator=(const RawDeflater&) = delete;

    void Feed(const std::uint8_t* data, std::size_t size);
    // After the last piece: the deflated bytes, or none when they are not smaller than the limit.
    std::optional<std::vector<std::uint8_t>> Finish();

  private:
    // Runs deflate over the pending input; false once the output reached the limit.
    bool Run(int flush);

    struct Stream;
    std::unique_ptr<Stream> stream_;
    std::uint64_t limit_;
    std::vector<std::uint8_t> output_;
    bool gaveUp_ = false;
};

} // namespace qvl::packed
