/*
 * Reads a program's file version from its bytes alone, without loading it, by walking the PE
 * headers and then the resource tree. FileVersionFromBytes asks Image for the resource section's
 * RVA and maps RVAs to file offsets through the section table. It then descends through type, name
 * and language with DirectoryEntry to a data entry and reads the fixed part of the version
 * resource. Every read is bounds-checked, so a short or damaged file ends in one of the two
 * resource errors instead of a read past the bytes.
 */
#include "setup/platform/version_resource.h"

#include <cstdint>
#include <optional>

namespace qvl {

namespace {

constexpr uint32_t kResourceDirectoryIndex = 2;
constexpr uint32_t kVersionResourceType = 16;
constexpr uint32_t kFixedInfoSignature = 0xFEEF04BD;
constexpr uint32_t kSubdirectoryBit = 0x80000000u;

class Image {
  public:
    explicit Image(std::string_view bytes) : bytes_(bytes) {}

    std::optional<uint32_t> U16(uint64_t at) const { return Number(at, 2); }
    std::optional<uint32_t> U32(uint64_t at) const { return Number(at, 4); }

    // The file offset of a relative virtual address, through the section table.
    std::optional<uint64_t> OffsetOf(uint32_t rva) const {
        for (uint32_t i = 0; i < sectionCount_; ++i) {
            const uint64_t header = sectionTable_ + 40ull * i;
            const auto virtualSize = U32(header + 8), address = U32(header + 12),
                       rawSize = U32(header + 16), rawOffset = U32(header + 20);
            if (!virtualSize || !address || !rawSize || !rawOffset) return std::nullopt;
            const uint32_t span = *virtualSize > *rawSize ? *virtualSize : *rawSize;
            // The span is the larger of the virtual and raw sizes. Example: a section at RVA
            // 0x1000 with raw offset 0x400 maps RVA 0x1010 to file offset 0x410.
            if (rva >= *address && rva - *address < span) return *rawOffset + (rva - *address);
        }
        return std::nullopt;
    }

    // The resource section's RVA and size from the optional header; none for no program.
    std::optional<uint32_t> ResourceRva() {
        if (bytes_.size() < 64 || bytes_.substr(0, 2) != "MZ") return std::nullopt;
        const auto peAt = U32(0x3C);
        if (!peAt || !Holds(*peAt, 4) || bytes_.substr(*peAt, 4) != std::string_view("PE\0\0", 4))
            return std::nullopt;
        const uint64_t coff = *peAt + 4ull;
        const auto sections = U16(coff + 2), optionalSize = U16(coff + 16);
        const auto magic = U16(coff + 20);
        if (!sections || !optionalSize || !magic) return std::nullopt;
        const uint64_t optional = coff + 20;
        // OffsetOf depends on these two fields, so ResourceRva must run first; until it does,
        // sectionCount_ is 0 and every RVA maps to none.
        sectionTable_ = optional + *optionalSize;
        sectionCount_ = *sections;
        // The data directories follow a PE32+ optional header (magic 0x20b) at 112 bytes and a
        // PE32 one at 96; their count sits in the four bytes just before them.
        const uint64_t directories = optional + (*magic == 0x20b ? 112 : 96);
        const auto count = U32(directories - 4);
        // The resource directory is entry 2, so at least three entries must be present; an RVA of
        // 0 means the program carries no resources.
        if (!count || *count <= kResourceDirectoryIndex) return std::nullopt;
        const auto rva = U32(directories + 8ull * kResourceDirectoryIndex);
        if (!rva || *rva == 0) return std::nullopt;
        return rva;
    }

    bool Holds(uint64_t at, uint64_t size) const {
        return at <= bytes_.size() && bytes_.size() - at >= size;
    }

  private:
    std::optional<uint32_t> Number(uint64_t at, int size) const {
        if (!Holds(at, static_cast<uint64_t>(size))) return std::nullopt;
        uint32_t value = 0;
        // The bytes are little-endian, read from the highest byte down: the bytes 0x34 0x12 give
        // 0x1234.
        for (int i = size - 1; i >= 0; --i)
            value = (value << 8) | static_cast<uint8_t>(bytes_[at + i]);
        return value;
    }

    std::string_view bytes_;
    uint64_t sectionTable_ = 0;
    uint32_t sectionCount_ = 0;
};

// The entry of a resource directory with the given ID, or its first entry without one;
// the result is the entry's offset field (relative to the resource section).
std::optional<uint32_t> DirectoryEntry(const Image& image, uint64_t directory,
                                       std::optional<uint32_t> id) {
    const auto named = image.U16(directory + 12), ids = image.U16(directory + 14);
    if (!named || !ids) return std::nullopt;
    for (uint32_t i = 0; i < *named + *ids; ++i) {
        const uint64_t entry = directory + 16 + 8ull * i;
        const auto name = image.U32(entry), offset = image.U32(entry + 4);
        if (!name || !offset) return std::nullopt;
        // Named entries come before ID entries, so a search by ID skips the named ones. Without an
        // ID, the first entry is taken, whether it is named or not.
        if (id && (i < *named || *name != *id)) continue;
        return offset;
    }
    return std::nullopt;
}

} // namespace

FileVersionResult FileVersionFromBytes(std::string_view bytes) {
    const FileVersionResult noResource{winerr::kResourceTypeNotFound};
    Image image(bytes);
    const std::optional<uint32_t> rva = image.ResourceRva();
    if (!rva) return noResource;
    const std::optional<uint64_t> root = image.OffsetOf(*rva);
    if (!root) return noResource;
    // Type, then name, then language: the first of each below the version type.
    uint64_t directory = *root;
    std::optional<uint32_t> offset = DirectoryEntry(image, directory, kVersionResourceType);
    for (int level = 0; level < 2; ++level) {
        // Type and name entries must point to subdirectories (high bit set); like the data entry's
        // offset, their offsets count from the resource section's start.
        if (!offset || !(*offset & kSubdirectoryBit)) return noResource;
        directory = *root + (*offset & ~kSubdirectoryBit);
        offset = DirectoryEntry(image, directory, std::nullopt);
    }
    // The language entry must be a data entry; its RVA and size follow at the resource section's
    // start plus that offset.
    if (!offset || (*offset & kSubdirectoryBit)) return noResource;
    const auto dataRva = image.U32(*root + *offset), dataSize = image.U32(*root + *offset + 4);
    if (!dataRva || !dataSize) return noResource;
    const std::optional<uint64_t> data = image.OffsetOf(*dataRva);
    if (!data || !image.Holds(*data, *dataSize)) return noResource;
    // VS_VERSIONINFO: three words, "VS_VERSION_INFO" in UTF-16 with its NUL, padding to
    // a multiple of 4, then the fixed part when the value length says there is one.
    const FileVersionResult noFixedPart{winerr::kResourceDataNotFound};
    const auto valueLength = image.U16(*data + 2);
    // Three 2-byte words and 32 bytes of key text with its NUL end at 38, padded to 40.
    const uint64_t fixed = *data + 40;
    // 52 bytes is the size of the fixed part, so the data must hold at least that much after the
    // 40-byte header.
    if (!valueLength || *valueLength < 52 || *dataSize < 40 + 52) return noFixedPart;
    // The file version's high and low halves follow the signature and the structure version, at 8
    // and 12.
    const auto signature = image.U32(fixed), ms = image.U32(fixed + 8), ls = image.U32(fixed + 12);
    if (!signature || *signature != kFixedInfoSignature || !ms || !ls) return noFixedPart;
    return {winerr::kSuccess, *ms, *ls};
}

} // namespace qvl
