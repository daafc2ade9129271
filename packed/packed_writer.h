#pragma once
// Writing a packed package after a launcher: each file's stored bytes as it is added, then the
// index, zero padding so that the trailer ends on a multiple of 8, and the trailer.

#include "packed/byte_source.h"
#include "packed/packed_format.h"
#include "packed/packed_reader.h"
#include "packed/path_registry.h"

#include "pellox/digests/crc32_stream.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qvl::packed {

struct ItemInfo {
    std::string path; // relative, '\' between names
    std::uint32_t attributes = 0;
    std::uint64_t lastWrite = 0; // FILETIME
};

class PackedWriter {
  public:
    // The output already holds launcherSize bytes; output receives what follows them.
    PackedWriter(std::uint64_t launcherSize, ByteSink output);

    // A folder comes before what it holds. Each call returns false on failure, with Error()
    // saying why; the output is then incomplete and the writer unusable.
    bool AddFolder(const ItemInfo& folder);
    // Deflated at zlib's default level, or stored when deflating does not make it smaller.
    bool AddFile(const ItemInfo& file, const ByteSource& contents);
    bool Finish();

    const std::string& Error() const { return error_; }
    const std::vector<Entry>& Entries() const { return entries_; }
    // Bytes written after the launcher so far.
    std::uint64_t Written() const { return position_ - launcherSize_; }

  private:
    bool Accept(const ItemInfo& item, bool isFolder);
    bool Write(const std::uint8_t* data, std::size_t size);
    bool WriteData(const std::uint8_t* data, std::size_t size);
    bool Fail(std::string error);

    std::uint64_t launcherSize_;
    std::uint64_t position_;
    ByteSink output_;
    pellox::Crc32Stream dataCrc_;
    PathRegistry paths_;
    std::vector<Entry> entries_;
    std::string error_;
};

} // namespace qvl::packed
