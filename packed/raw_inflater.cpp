/*
 * Inflates a raw deflate stream that arrives in pieces and passes each run of up to 256 KiB of
 * output to the caller's callback. zlib errors and any bytes after the end of the stream map to
 * kDataDamaged, and a non-kNone result from the callback is returned unchanged. Once Z_STREAM_END
 * is seen, ended_ stays set, so further input in the same call or in a later call is refused.
 */
#include "packed/raw_inflater.h"

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <new>

namespace qvl::packed {

namespace {

constexpr int kRawDeflateWindowBits = -15;
constexpr std::size_t kOutputPieceSize = 256 * 1024;

} // namespace

struct RawInflater::Stream {
    z_stream z{};
    bool ready = false;
    // The output buffer lives in the heap-allocated Stream rather than on the stack.
    unsigned char out[kOutputPieceSize];
};

RawInflater::RawInflater() : stream_(std::make_unique<Stream>()) {
    stream_->ready = inflateInit2(&stream_->z, kRawDeflateWindowBits) == Z_OK;
    if (!stream_->ready) throw std::bad_alloc();
}

RawInflater::~RawInflater() {
    if (stream_->ready) inflateEnd(&stream_->z);
}

ReadError RawInflater::Feed(const std::uint8_t* data, std::size_t size, const Output& output) {
    z_stream& z = stream_->z;
    while (size > 0) {
        // Catches input that arrives in a later call after the stream has already ended.
        if (ended_) return ReadError::kDataDamaged; // bytes after the end of the stream
        const auto piece =
            static_cast<uInt>(std::min<std::size_t>(size, std::numeric_limits<uInt>::max()));
        z.next_in = const_cast<Bytef*>(data);
        z.avail_in = piece;
        do {
            z.next_out = stream_->out;
            z.avail_out = static_cast<uInt>(kOutputPieceSize);
            const int result = inflate(&z, Z_NO_FLUSH);
            if (result == Z_STREAM_END) {
                ended_ = true;
            } else if (result != Z_OK && result != Z_BUF_ERROR) {
                return ReadError::kDataDamaged;
            }
            const std::size_t produced = kOutputPieceSize - z.avail_out;
            if (produced > 0) {
                if (const ReadError error = output(stream_->out, produced);
                    error != ReadError::kNone)
                    return error;
            }
            // No progress and no output means this piece is used up in the middle of the stream.
            // The next Feed call continues from here.
            if (result == Z_BUF_ERROR && produced == 0) break; // wants more input
        } while (!ended_ && (z.avail_in > 0 || z.avail_out == 0));
        // The stream ended before this piece was used up, so the bytes that remain are trailing
        // data.
        if (ended_ && z.avail_in > 0) return ReadError::kDataDamaged;
        data += piece;
        size -= piece;
    }
    return ReadError::kNone;
}

} // namespace qvl::packed
