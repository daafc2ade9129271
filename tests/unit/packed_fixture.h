#pragma once
// Packed programs built in memory: a tiny Windows program header as the launcher, packing a
// list of items after it, signing it the way a signing tool does, and reading files back.

#include "packed/memory_byte_source.h"
#include "packed/packed_reader.h"
#include "packed/packed_writer.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace qvl::testing {

using Bytes = std::vector<std::uint8_t>;

inline Bytes BytesOf(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

// Bytes that deflate cannot shrink.
inline Bytes NoiseBytes(std::size_t size, std::uint32_t seed = 1) {
    Bytes bytes(size);
    for (std::uint8_t& b : bytes) {
        seed = seed * 1664525u + 1013904223u;
        b = static_cast<std::uint8_t>(seed >> 24);
    }
    return bytes;
}

inline void Store32(Bytes& bytes, std::size_t at, std::uint32_t value) {
    std::memcpy(bytes.data() + at, &value, 4);
}

// A program header without code: "MZ", the PE signature at 0x40, and an optional header
// (PE32+ or PE32) with 16 data directories, the security directory empty.
struct FakeLauncher {
    static constexpr std::size_t kPeAt = 0x40;
    static constexpr std::size_t kOptionalAt = kPeAt + 24;
    bool pe32Plus = true;

    std::size_t SecurityDirectoryAt() const { return kOptionalAt + (pe32Plus ? 112 : 96) + 4 * 8; }

    Bytes Build() const {
        Bytes bytes(0x400, 0);
        bytes[0] = 'M';
        bytes[1] = 'Z';
        Store32(bytes, 0x3C, kPeAt);
        std::memcpy(bytes.data() + kPeAt, "PE\0\0", 4);
        const std::uint16_t optionalSize = pe32Plus ? 240 : 224;
        std::memcpy(bytes.data() + kPeAt + 4 + 16, &optionalSize, 2);
        const std::uint16_t magic = pe32Plus ? 0x20B : 0x10B;
        std::memcpy(bytes.data() + kOptionalAt, &magic, 2);
        Store32(bytes, kOptionalAt + (pe32Plus ? 108 : 92), 16);
        return bytes;
    }
};

struct PackItem {
    std::string path;
    bool folder = false;
    Bytes contents;
    std::uint32_t attributes = 0x20;
    std::uint64_t lastWrite = 133000000000000000ull;
};

inline PackItem Folder(std::string path) {
    return {std::move(path), true, {}};
}
inline PackItem File(std::string path, Bytes contents) {
    return {std::move(path), false, std::move(contents)};
}

// A text file that deflates, one that does not, an empty file, an empty folder, nesting.
inline std::vector<PackItem> SampleTree() {
    std::string text;
    for (int i = 0; i < 400; ++i)
        text += "line " + std::to_string(i % 7) + " of a text that repeats itself\r\n";
    PackItem readOnly = File("files\\notes.txt", BytesOf(text));
    readOnly.attributes = 0x01;
    readOnly.lastWrite = 132500000000000001ull;
    return {File("QVLset.dat", BytesOf("<PROGRAMINFO>\r\nNAME:Demo\r\n</PROGRAMINFO>\r\n")),
            Folder("files"),
            readOnly,
            File("files\\random.bin", NoiseBytes(5000)),
            File("files\\empty.txt", {}),
            Folder("files\\empty folder"),
            Folder("files\\deep"),
            File("files\\deep\\one.bin", Bytes(1, 0x42))};
}

// The launcher with the items packed after it; an item refused fails the test.
Bytes Pack(const Bytes& launcher, const std::vector<PackItem>& items);

// What a signing tool does: pads with zeros, appends its table, and records where the table
// starts and its size in the security directory.
void AppendSignature(Bytes& program, const FakeLauncher& launcher, std::size_t padding = 0);

// The file's bytes as StreamEntry hands them out, and the result.
struct Streamed {
    packed::ReadError error;
    Bytes bytes;
};
Streamed StreamOut(const packed::ByteSource& program, const packed::Entry& entry);

} // namespace qvl::testing
