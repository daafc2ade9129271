// Fuzz target: any bytes taken for a packed program must neither crash nor read outside the
// source, and nothing streamed out may exceed the size its entry records.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "packed/memory_byte_source.h"
#include "packed/packed_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const qvl::packed::MemoryByteSource program(std::vector<std::uint8_t>(data, data + size));
    qvl::packed::SignatureStart(program);
    const auto index = qvl::packed::ReadIndex(program);
    if (!index) return 0;
    qvl::packed::CheckStoredBytes(program, *index);
    for (const qvl::packed::Entry& entry : index->entries) {
        std::uint64_t streamed = 0;
        qvl::packed::StreamEntry(program, entry, [&](const std::uint8_t*, std::size_t piece) {
            streamed += piece;
            return true;
        });
        if (streamed > entry.size) __builtin_trap();
        if (index->Find(entry.path) != &entry) __builtin_trap();
    }
    return 0;
}
