#pragma once
// zlib's inflate over a headerless deflate stream that arrives in pieces.

#include "packed/packed_reader.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace qvl::packed {

class RawInflater {
  public:
    // The output goes to the visitor in pieces; a visitor result other than kNone stops.
    using Output = std::function<ReadError(const std::uint8_t* data, std::size_t size)>;

    RawInflater();
    ~RawInflater();
    RawInflater(const RawInflater&) = delete;
    RawInflater& operator=(const RawInflater&) = delete;

    // kDataDamaged when the bytes are not deflate, or follow the end of the stream.
    ReadError Feed(const std::uint8_t* data, std::size_t size, const Output& output);
    // Whether the stream reached its end.
    bool Ended() const { return ended_; }

  private:
    struct Stream;
    std::unique_ptr<Stream> stream_;
    bool ended_ = false;
};

} // namespace qvl::packed
