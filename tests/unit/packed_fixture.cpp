/*
 * Builds test packages and reads entries back: Pack appends a PackedWriter's output to a
 * launcher's bytes, AppendSignature imitates a signing tool on the result, and StreamOut gathers
 * one entry's streamed bytes with the reader's error.
 */
#include "packed_fixture.h"

#include <gtest/gtest.h>

namespace qvl::testing {

Bytes Pack(const Bytes& launcher, const std::vector<PackItem>& items) {
    Bytes program = launcher;
    // The writer is told where the launcher ends, and every chunk it emits is appended to program.
    packed::PackedWriter writer(program.size(), [&](const std::uint8_t* data, std::size_t size) {
        program.insert(program.end(), data, data + size);
        return true;
    });
    for (const PackItem& item : items) {
        const packed::ItemInfo info{item.path, item.attributes, item.lastWrite};
        const bool added = item.folder
                               ? writer.AddFolder(info)
                               : writer.AddFile(info, packed::MemoryByteSource(item.contents));
        EXPECT_TRUE(added) << writer.Error();
    }
    EXPECT_TRUE(writer.Finish()) << writer.Error();
    // Written counts only the bytes after the launcher.
    EXPECT_EQ(writer.Written(), program.size() - launcher.size());
    return program;
}

void AppendSignature(Bytes& program, const FakeLauncher& launcher, std::size_t padding) {
    program.resize(program.size() + padding, 0);
    const Bytes table = NoiseBytes(1500, 7);
    // The recorded offset is the size after padding, so it points at the table's first byte.
    Store32(program, launcher.SecurityDirectoryAt(), static_cast<std::uint32_t>(program.size()));
    Store32(program, launcher.SecurityDirectoryAt() + 4, static_cast<std::uint32_t>(table.size()));
    program.insert(program.end(), table.begin(), table.end());
}

Streamed StreamOut(const packed::ByteSource& program, const packed::Entry& entry) {
    Streamed out;
    out.error =
        packed::StreamEntry(program, entry, [&](const std::uint8_t* data, std::size_t size) {
            out.bytes.insert(out.bytes.end(), data, data + size);
            return true;
        });
    return out;
}

} // namespace qvl::testing
