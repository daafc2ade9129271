#pragma once
// Little-endian integers in byte buffers: a cursor that reads with its bounds checked, and
// appending to a growing buffer.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace qvl::packed {

template <typename T> T LoadLittleEndian(const std::uint8_t* bytes) {
    T value = 0;
    for (std::size_t i = sizeof(T); i-- > 0;)
        value = static_cast<T>((value << 8) | bytes[i]);
    return value;
}

template <typename T> void AppendLittleEndian(std::vector<std::uint8_t>& out, T value) {
    for (std::size_t i = 0; i < sizeof(T); ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

inline void AppendBytes(std::vector<std::uint8_t>& out, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out.insert(out.end(), bytes, bytes + size);
}

// Reads forward through a block of bytes; every read fails once the block is exhausted,
// and the cursor stays failed.
class ByteCursor {
  public:
    ByteCursor(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    template <typename T> T Read() {
        const std::uint8_t* bytes = Take(sizeof(T));
        return bytes ? LoadLittleEndian<T>(bytes) : T{};
    }
    bool ReadInto(void* out, std::size_t size) {
        const std::uint8_t* bytes = Take(size);
        if (bytes && size > 0) std::memcpy(out, bytes, size);
        return bytes != nullptr;
    }
    std::string ReadString(std::size_t size) {
        const std::uint8_t* bytes = Take(size);
        return bytes ? std::string(reinterpret_cast<const char*>(bytes), size) : std::string();
    }

    bool Failed() const { return failed_; }
    std::size_t Remaining() const { return size_ - at_; }

  private:
    const std::uint8_t* Take(std::size_t size) {
        if (failed_ || size > size_ - at_) {
            failed_ = true;
            return nullptr;
        }
        const std::uint8_t* bytes = data_ + at_;
        at_ += size;
        return bytes;
    }

    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
    bool failed_ = false;
};

} // namespace qvl::packed
