#include "pellox/digests/crc32_stream.h"

#include "pellox/digests/cpu_features.h"
#include "pellox/digests/crc32.h"

namespace pellox {

Crc32Stream::Crc32Stream(DigestPath path) {
    const CpuFeatures& cpu = cpu_features();
    folded_ = path == DigestPath::Fastest && cpu.pclmul && cpu.sse41;
}

void Crc32Stream::update(const std::uint8_t* data, std::size_t size) {
    // Both functions advance the same raw register, so a piece may be split anywhere.
    if (folded_ && size >= 64) {
        const std::size_t folded = size & ~std::size_t(15);
        register_ = detail::crc32_update_folded(register_, data, folded);
        data += folded;
        size -= folded;
    }
    register_ = detail::crc32_update_sliced(register_, data, size);
}

} // namespace pellox
