// The file version read from a program's bytes, as the system's version API reads it from a
// file: the resource directory walked type, name, language, then the fixed part.

#include "setup/platform/version_resource.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace qvl {
namespace {

void Put16(std::string& b, size_t at, uint16_t v) {
    std::memcpy(b.data() + at, &v, 2);
}
void Put32(std::string& b, size_t at, uint32_t v) {
    std::memcpy(b.data() + at, &v, 4);
}

struct ProgramImage {
    bool pe32Plus = true;
    uint32_t resourceType = 16; // the version type
    uint16_t valueLength = 52;  // of the fixed part
    uint32_t signature = 0xFEEF04BD;

    // A program header and one section (raw at 0x200, address 0x1000) holding only the
    // resource tree: type, name and language directories, a data entry, VS_VERSIONINFO.
    std::string Build() const {
        std::string b(0x400, '\0');
        b[0] = 'M';
        b[1] = 'Z';
        Put32(b, 0x3C, 0x40);
        std::memcpy(b.data() + 0x40, "PE\0\0", 4);
        const size_t coff = 0x44, optional = coff + 20;
        const uint16_t optionalSize = pe32Plus ? 240 : 224;
        Put16(b, coff + 2, 1); // one section
        Put16(b, coff + 16, optionalSize);
        Put16(b, optional, pe32Plus ? 0x20B : 0x10B);
        const size_t directories = optional + (pe32Plus ? 112 : 96);
        Put32(b, directories - 4, 16);
        Put32(b, directories + 2 * 8, 0x1000); // the resource directory
        Put32(b, directories + 2 * 8 + 4, 0x100);
        const size_t section = optional + optionalSize;
        Put32(b, section + 8, 0x200);   // virtual size
        Put32(b, section + 12, 0x1000); // address
        Put32(b, section + 16, 0x200);  // raw size
        Put32(b, section + 20, 0x200);  // raw offset

        const size_t r = 0x200;
        Put16(b, r + 14, 1); // type directory: one ID entry
        Put32(b, r + 16, resourceType);
        Put32(b, r + 20, 0x80000000u | 0x18);
        Put16(b, r + 0x18 + 14, 1); // name directory
        Put32(b, r + 0x18 + 16, 1);
        Put32(b, r + 0x18 + 20, 0x80000000u | 0x30);
        Put16(b, r + 0x30 + 14, 1); // language directory
        Put32(b, r + 0x30 + 16, 0x409);
        Put32(b, r + 0x30 + 20, 0x48);
        Put32(b, r + 0x48, 0x1000 + 0x58); // data entry: address and size
        Put32(b, r + 0x48 + 4, 92);
        const size_t info = r + 0x58;
        Put16(b, info, 92);
        Put16(b, info + 2, valueLength);
        const char* key = "VS_VERSION_INFO";
        for (size_t i = 0; key[i]; ++i)
            b[info + 6 + 2 * i] = key[i];
        Put32(b, info + 40, signature);
        Put32(b, info + 48, 0x00020003); // 2.3
        Put32(b, info + 52, 0x00040005); // .4.5
        return b;
    }
};

TEST(VersionResource, FixedPartOfTheVersionResource) {
    struct Case {
        const char* what;
        ProgramImage image;
        WinError error;
    } cases[] = {
        {"a 64-bit program", {}, 0},
        {"a 32-bit program", {false}, 0},
        {"no version resource", {true, 3}, winerr::kResourceTypeNotFound},
        {"a version resource without its fixed part", {true, 16, 0}, winerr::kResourceDataNotFound},
        {"a fixed part with a wrong signature",
         {true, 16, 52, 0x12345678},
         winerr::kResourceDataNotFound},
    };
    for (const Case& c : cases) {
        const FileVersionResult result = FileVersionFromBytes(c.image.Build());
        EXPECT_EQ(result.error, c.error) << c.what;
        if (c.error == 0) {
            EXPECT_EQ(result.versionMS, 0x00020003u) << c.what;
            EXPECT_EQ(result.versionLS, 0x00040005u) << c.what;
        }
    }
}

TEST(VersionResource, BytesThatAreNoProgramOrAreCutShortHaveNoVersion) {
    const std::string program = ProgramImage{}.Build();
    for (size_t size : {size_t(0), size_t(2), size_t(0x40), size_t(0x150), size_t(0x210),
                        size_t(0x260), size_t(0x2A0)})
        EXPECT_NE(FileVersionFromBytes(program.substr(0, size)).error, 0u) << size;
    EXPECT_EQ(FileVersionFromBytes("plain text, no program").error, winerr::kResourceTypeNotFound);
    std::string pointingAway = program;
    Put32(pointingAway, 0x3C, 0x7FFFFFF0); // the PE header far beyond the end
    EXPECT_EQ(FileVersionFromBytes(pointingAway).error, winerr::kResourceTypeNotFound);
}

} // namespace
} // namespace qvl
