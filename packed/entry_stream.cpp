// Checking the stored bytes as a whole, and streaming one file out of them.

#include "packed/byte_ranges.h"
#include "packed/packed_reader.h"
#include "packed/raw_inflater.h"

#include "pellox/digests/crc32_stream.h"
#include "pellox/digests/sha256_stream.h"

namespace qvl::packed {

namespace {

// The file's own bytes, hashed and counted on their way to the sink.
class CheckedSink {
  public:
    CheckedSink(const Entry& entry, const ByteSink& sink) : entry_(entry), sink_(sink) {}

    ReadError Take(const std::uint8_t* data, std::size_t size) {
        if (size > entry_.size - delivered_) return ReadError::kDataDamaged; // longer than said
        delivered_ += size;
        hash_.update(data, size);
        return sink_(data, size) ? ReadError::kNone : ReadError::kWriteFailed;
    }

    ReadError Finish() {
        if (delivered_ != entry_.size) return ReadError::kDataDamaged;
        return hash_.finish() == entry_.sha256 ? ReadError::kNone : ReadError::kDataDamaged;
    }

  private:
    const Entry& entry_;
    const ByteSink& sink_;
    std::uint64_t delivered_ = 0;
    pellox::Sha256Stream hash_;
};

} // namespace

ReadError CheckStoredBytes(const ByteSource& program, const Index& index) {
    const Trailer& trailer = index.trailer;
    if (trailer.dataStart > trailer.indexOffset) return ReadError::kIndexDamaged;
    pellox::Crc32Stream crc;
    const ReadError error =
        ForEachPiece(program, trailer.dataStart, trailer.indexOffset - trailer.dataStart,
                     [&](const std::uint8_t* data, std::size_t size) {
                         crc.update(data, size);
                         return ReadError::kNone;
                     });
    if (error != ReadError::kNone) return error;
    return crc.finish() == index.dataCrc32 ? ReadError::kNone : ReadError::kDataDamaged;
}

ReadError StreamEntry(const ByteSource& program, const Entry& entry, const ByteSink& sink) {
    if (entry.IsFolder()) return ReadError::kNone;
    CheckedSink checked(entry, sink);
    const auto deliver = [&](const std::uint8_t* data, std::size_t size) {
        return checked.Take(data, size);
    };
    ReadError error = ReadError::kNone;
    if (entry.IsDeflated()) {
        RawInflater inflater;
        error = ForEachPiece(program, entry.offset, entry.storedSize,
                             [&](const std::uint8_t* data, std::size_t size) {
                                 return inflater.Feed(data, size, deliver);
                             });
        if (error == ReadError::kNone && !inflater.Ended()) error = ReadError::kDataDamaged;
    } else {
        error = ForEachPiece(program, entry.offset, entry.storedSize, deliver);
    }
    return error != ReadError::kNone ? error : checked.Finish();
}

} // namespace qvl::packed
