/*
 * Wraps a zlib deflate stream that writes raw deflate, with no header or trailer because the
 * window bits are negative. Output goes to a callback in 64 KiB pieces while a running total is
 * kept. Feed pushes input through Run with no flush, and Finish flushes with Z_FINISH and returns
 * the total. Once Run fails, stopped_ makes later Feed calls drop their input and makes Finish
 * return none.
 */
#include "packed/raw_deflater.h"

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <new>

namespace qvl::packed {

namespace {

constexpr int kRawDeflateWindowBits = -15;
constexpr int kDefaultMemoryLevel = 8;
constexpr std::size_t kOutputPieceSize = 64 * 1024;

} // namespace

struct RawDeflater::Stream {
    z_stream z{};
};

RawDeflater::RawDeflater(std::uint64_t limit, Output output)
    : stream_(std::make_unique<Stream>()), limit_(limit), output_(std::move(output)) {
    // Any failure to initialise is reported as bad_alloc.
    if (deflateInit2(&stream_->z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kRawDeflateWindowBits,
                     kDefaultMemoryLevel, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::bad_alloc();
}

RawDeflater::~RawDeflater() {
    deflateEnd(&stream_->z);
}

bool RawDeflater::Run(int flush) {
    z_stream& z = stream_->z;
    // The output buffer is on the stack and is reused for every deflate call.
    unsigned char out[kOutputPieceSize];
    int result = Z_OK;
    do {
        z.next_out = out;
        z.avail_out = static_cast<uInt>(sizeof out);
        result = deflate(&z, flush);
        const std::size_t produced = sizeof out - z.avail_out;
        // The test uses >=, so output equal to the limit also fails. With a limit of 1000,
        // reaching 1000 bytes stops the deflater, and the piece that crosses the limit is never
        // passed to the output.
        if (produced_ + produced >= limit_) return false;
        produced_ += produced;
        if (produced > 0 && !output_(out, produced)) {
            outputRefused_ = true;
            return false;
        }
    } while (z.avail_out == 0 || (flush == Z_FINISH && result != Z_STREAM_END));
    return true;
}

void RawDeflater::Feed(const std::uint8_t* data, std::size_t size) {
    while (size > 0 && !stopped_) {
        // avail_in is a uInt, so a larger size is fed in several pieces.
        const auto piece =
            static_cast<uInt>(std::min<std::size_t>(size, std::numeric_limits<uInt>::max()));
        // The cast is needed only for zlib's field type; deflate only reads through next_in.
        stream_->z.next_in = const_cast<Bytef*>(data);
        stream_->z.avail_in = piece;
        stopped_ = !Run(Z_NO_FLUSH);
        data += piece;
        size -= piece;
    }
}

std::optional<std::uint64_t> RawDeflater::Finish() {
    if (stopped_ || !Run(Z_FINISH)) return std::nullopt;
    return produced_;
}

} // namespace qvl::packed
