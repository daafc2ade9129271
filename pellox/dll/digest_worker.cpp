/*
 * Computes one digest of a loaded file's bytes on a worker thread and sends it to the target
 * window as text through notify. make_digest_worker wraps the operation code and a shared
 * reference to the buffer; run picks the algorithm by that code, writes CRC-32 as decimal digits
 * and the others as hexadecimal, and uses the operation code as the notification code.
 */
#include "workers.h"

#include "pellox/digests/crc32.h"
#include "pellox/digests/md5.h"
#include "pellox/digests/sha2.h"
#include "pellox/digests/text_form.h"
#include "pellox/digests/whirlpool.h"

#include <algorithm>
#include <array>
#include <new>

namespace pellox::dll {
namespace {

class DigestWorker final : public Worker {
  public:
    DigestWorker(Operation digest, SharedBuffer buffer)
        : digest_(digest), buffer_(std::move(buffer)) {}

    void run() override {
        const std::uint8_t* data = buffer_->bytes.get();
        const std::size_t size = buffer_->size;
        if (digest_ == kCrc32) {
            // Decimal digits and a zero that cbData does not count.
            char text[128] = {};
            // The byte count sent excludes the closing zero: a ten-digit value is sent as 10
            // bytes.
            const std::string digits = decimal_text(crc32(data, size));
            std::copy(digits.begin(), digits.end(), text);
            notify(kCrc32, text, static_cast<std::uint32_t>(digits.size()));
            return;
        }
        // 64 bytes hold a SHA-512 or Whirlpool digest whole; MD5 and SHA-256 shrink length to what
        // they copy, so MD5's 16 bytes give 32 hex digits and a byte count of 33.
        std::array<std::uint8_t, 64> digest{};
        std::size_t length = digest.size();
        switch (digest_) {
        case kMd5: {
            const Md5Digest d = md5(data, size);
            length = std::copy(d.begin(), d.end(), digest.begin()) - digest.begin();
            break;
        }
        case kSha256: {
            const Sha256Digest d = sha256(data, size);
            length = std::copy(d.begin(), d.end(), digest.begin()) - digest.begin();
            break;
        }
        case kSha512:
            digest = sha512(data, size);
            break;
        // Any code not matched above, kWhirlpool included, gets Whirlpool.
        default:
            digest = whirlpool(data, size);
            break;
        }
        // Hexadecimal digits and the zero, which cbData counts.
        char text[129] = {};
        const std::string hex = hex_text(digest.data(), length);
        std::copy(hex.begin(), hex.end(), text);
        notify(digest_, text, static_cast<std::uint32_t>(hex.size() + 1));
    }

  private:
    Operation digest_;
    SharedBuffer buffer_; // keeps the bytes alive even if the caller releases them
};

} // namespace

// Returns null when the worker cannot be allocated; the caller turns that into an error code.
std::unique_ptr<Worker> make_digest_worker(Operation digest, SharedBuffer buffer) {
    return std::unique_ptr<Worker>(new (std::nothrow) DigestWorker(digest, std::move(buffer)));
}

} // namespace pellox::dll
