// Where a signing tool put its table: the security directory of the PE header. Its "virtual
// address" is a file offset, unlike every other directory's.

#include "packed/little_endian.h"
#include "packed/packed_reader.h"
#include "packed/signature_table.h"

namespace qvl::packed {

namespace {

constexpr std::uint32_t kDosHeaderSize = 64;
// Offset in the DOS header of the 32-bit file offset of the PE signature.
constexpr std::uint32_t kNewHeaderPointer = 0x3C;
constexpr std::uint32_t kFileHeaderSize = 20;    // after "PE\0\0"
// SizeOfOptionalHeader is a 16-bit value.
constexpr std::uint32_t kOptionalSizeField = 16; // in the file header
constexpr std::uint16_t kPe32Magic = 0x10B;
constexpr std::uint16_t kPe32PlusMagic = 0x20B;
// Index of the security directory among the data directories. Each entry holds a 32-bit address
// followed by a 32-bit size.
constexpr std::uint32_t kSecurityDirectory = 4;
constexpr std::uint32_t kDirectoryEntrySize = 8;

struct DirectoryLayout {
    std::uint32_t countField; // NumberOfRvaAndSizes, from the optional header's start
    std::uint32_t firstEntry; // the data directories, from the same
};

// PE32+ has wider fields before the directories, which is why both offsets are 16 bytes larger.
// Any other magic is refused.
std::optional<DirectoryLayout> LayoutFor(std::uint16_t magic) {
    if (magic == kPe32Magic) return DirectoryLayout{92, 96};
    if (magic == kPe32PlusMagic) return DirectoryLayout{108, 112};
    return std::nullopt;
}

// Returns none when the source cannot supply all sizeof(T) bytes at the offset.
template <typename T> std::optional<T> ReadValue(const ByteSource& source, std::uint64_t offset) {
    std::uint8_t bytes[sizeof(T)];
    if (!source.ReadAt(offset, bytes, sizeof bytes)) return std::nullopt;
    return LoadLittleEndian<T>(bytes);
}

} // namespace

std::optional<SignatureTable> FindSignatureTable(const ByteSource& program) {
    std::uint8_t dos[kDosHeaderSize];
    if (!program.ReadAt(0, dos, sizeof dos) || dos[0] != 'M' || dos[1] != 'Z') return std::nullopt;
    // The offset is held in 64 bits, so adding header offsets to it cannot wrap.
    const std::uint64_t peHeader = LoadLittleEndian<std::uint32_t>(dos + kNewHeaderPointer);
    const auto signature = ReadValue<std::uint32_t>(program, peHeader);
    // A failed read yields nullopt, which compares unequal to the signature and is refused as
    // well.
    if (signature != 0x00004550u) return std::nullopt; // "PE\0\0"

    // The signature takes 4 bytes, so the file header starts at peHeader + 4.
    const auto optionalSize = ReadValue<std::uint16_t>(program, peHeader + 4 + kOptionalSizeField);
    const std::uint64_t optionalHeader = peHeader + 4 + kFileHeaderSize;
    const auto magic = ReadValue<std::uint16_t>(program, optionalHeader);
    if (!optionalSize || !magic) return std::nullopt;
    const auto layout = LayoutFor(*magic);
    if (!layout) return std::nullopt;

    const auto directoryCount =
        ReadValue<std::uint32_t>(program, optionalHeader + layout->countField);
    // For PE32 the entry is at 96 + 4 * 8 = 128, so the optional header must be at least 136
    // bytes. For PE32+ it is at 144 and needs at least 152 bytes.
    const std::uint64_t entry = layout->firstEntry + kSecurityDirectory * kDirectoryEntrySize;
    // The directory count must reach index 4, which means at least five entries.
    if (!directoryCount || *directoryCount <= kSecurityDirectory ||
        entry + kDirectoryEntrySize > *optionalSize)
        return std::nullopt;
    const auto start = ReadValue<std::uint32_t>(program, optionalHeader + entry);
    const auto size = ReadValue<std::uint32_t>(program, optionalHeader + entry + 4);
    // A zero start or a zero size means there is no table.
    if (!start || !size || *start == 0 || *size == 0) return std::nullopt;
    return SignatureTable{*start, *size};
}

// Keeps only the table's offset.
std::optional<std::uint64_t> SignatureStart(const ByteSource& program) {
    const auto table = FindSignatureTable(program);
    return table ? std::optional<std::uint64_t>(table->start) : std::nullopt;
}

} // namespace qvl::packed
