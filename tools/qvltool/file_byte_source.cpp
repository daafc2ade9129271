/*
 * Opens the file once at its end to learn its size, then serves reads at any offset within that
 * size. A file that cannot be opened is left closed with size 0, which IsOpen reports. Reads clear
 * the stream state and seek each time, so calls can come in any order.
 */
#include "tools/qvltool/file_byte_source.h"

namespace qvl::tool {

FileByteSource::FileByteSource(const std::filesystem::path& path)
    : in_(path, std::ios::binary | std::ios::ate) {
    // Opening with ate puts the read position at the end, so tellg gives the size; -1 means the
    // file did not open or the position is unknown.
    const std::streamoff end = in_.is_open() ? static_cast<std::streamoff>(in_.tellg()) : -1;
    if (end < 0)
        in_.close();
    else
        size_ = static_cast<std::uint64_t>(end);
}

bool FileByteSource::ReadAt(std::uint64_t offset, void* buffer, std::size_t size) const {
    // The bounds are checked without adding offset and size, which could overflow; reading exactly
    // up to the end is allowed.
    if (offset > size_ || size > size_ - offset) return false;
    in_.clear();
    in_.seekg(static_cast<std::streamoff>(offset));
    in_.read(static_cast<char*>(buffer), static_cast<std::streamsize>(size));
    // A read that ends exactly at the end of the file can set eof and still have filled the whole
    // buffer, so that counts as success.
    return in_.good() || (in_.eof() && static_cast<std::size_t>(in_.gcount()) == size);
}

} // namespace qvl::tool
