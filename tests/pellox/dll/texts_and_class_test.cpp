// The synchronous exports: SHA-384, the name, copyright, build date and time and
// memory texts with their lengths, and the CHashList methods.
#include "dll_fixture.h"

#include "pellox/digests/crc32.h"
#include "pellox/digests/sha2.h"
#include "pellox/digests/text_form.h"
#include "pellox/digests/whirlpool.h"

#include <cctype>
#include <cstring>

namespace pellox::testing {
namespace {

// Kept alive for the whole run, since kAbcBytes points into its storage.
const std::string kAbc = "abc";
const auto* kAbcBytes = reinterpret_cast<const unsigned char*>(kAbc.data());
// Expected SHA-384 of "abc" in the uppercase hex form that hex_text yields.
const char kSha384Abc[] = "CB00753F45A35E8BB5A03D699AC65007272C32AB0EDED1631A8B605A43FF5BED"
                          "8086072BA1E7CC2358BAECA134C825A7";

TEST_F(PelloxDll, Sha384IsSynchronousAndNeedsNoInitialisation) {
    unsigned char digest[48] = {};
    EXPECT_EQ(api().doSHA384(kAbcBytes, 3, digest), 0);
    EXPECT_EQ(hex_text(digest, 48), kSha384Abc);
    // A null pointer with length zero is accepted and must match the library's digest of empty
    // input.
    EXPECT_EQ(api().doSHA384(nullptr, 0, digest), 0);
    EXPECT_EQ(hex_text(digest, 48), hex_text(sha384(nullptr, 0).data(), 48));
}

TEST_F(PelloxDll, Sha384RefusesArgumentsThatWouldReadOrWriteWildly) {
    unsigned char digest[48];
    // Filled with a marker so any write by a refused call shows up in the loop below.
    std::memset(digest, 0xAA, sizeof digest);
    // Refused: a negative length, a null input with a nonzero length, and a null output each
    // return -1.
    EXPECT_EQ(api().doSHA384(kAbcBytes, -1, digest), -1);
    EXPECT_EQ(api().doSHA384(nullptr, 5, digest), -1);
    EXPECT_EQ(api().doSHA384(kAbcBytes, 3, nullptr), -1);
    for (unsigned char b : digest)
        ASSERT_EQ(b, 0xAA) << "nothing may be written";
}

// Each length function against the text of its partner.
TEST_F(PelloxDll, TextsAndTheirLengths) {
    int length = 0;
    // 17 characters plus the terminating zero.
    char name[18];
    EXPECT_EQ(api().getHashDLLNameLength(&length), 17);
    EXPECT_EQ(length, 17);
    // The text getters return the buffer they were given.
    EXPECT_EQ(api().getHashDLLName(name), name);
    EXPECT_STREQ(name, "Pellox.dll  v1.72");

    char memory[20];
    EXPECT_EQ(api().getPrintItLength(&length), 19);
    EXPECT_EQ(length, 19);
    EXPECT_EQ(api().getPrintIt(memory), memory);
    EXPECT_STREQ(memory, "max mem: 4294967264");

    // The length comes back both as the result and through the pointer, and the two must agree.
    const int copyright_length = api().getCopyrightLength(&length);
    EXPECT_EQ(copyright_length, length);
    // One byte more for the terminating zero; the '?' fill lets strlen show exactly where the zero
    // was written.
    std::string copyright(copyright_length + 1, '?');
    api().getCopyright(copyright.data());
    EXPECT_EQ(std::strlen(copyright.c_str()), std::size_t(copyright_length));
    EXPECT_NE(copyright.find("Copyright"), std::string::npos);
}

TEST_F(PelloxDll, BuildDateAndTimeHaveTheirFixedForms) {
    // Eleven and eight characters, each plus a terminating zero.
    char date[12], time[9];
    ASSERT_EQ(api().getBuildDate(date), date);
    ASSERT_EQ(api().getBuildTime(time), time);
    ASSERT_EQ(std::strlen(date), 11u);
    ASSERT_EQ(std::strlen(time), 8u);
    const std::string months = "JanFebMarAprMayJunJulAugSepOctNovDec";
    const std::size_t month = months.find(std::string(date, 3));
    ASSERT_NE(month, std::string::npos) << date;
    // find could match across two month names, e.g. "anF" at index 1; only offsets divisible by 3
    // start a real name.
    EXPECT_EQ(month % 3, 0u) << date;
    EXPECT_EQ(date[3], ' ');
    EXPECT_EQ(date[6], ' ');
    for (int i : {7, 8, 9, 10})
        EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(date[i])));
    EXPECT_EQ(time[2], ':');
    EXPECT_EQ(time[5], ':');
    for (int i : {0, 1, 3, 4, 6, 7})
        EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(time[i])));
}

// Builds a record as a caller would fill it. The casts are needed because the fields are non-const
// char pointers, and -42 lets getErrorNo be seen returning the stored value.
CHashList record(const char* version) {
    CHashList list{};
    list.versionText = const_cast<char*>(version);
    list.errorText = const_cast<char*>("no error");
    list.errorNo = -42;
    return list;
}

TEST_F(PelloxDll, HashListComputesRealDigests) {
    CHashList list = record("v");
    // The standard CRC-32 check value for "123456789".
    EXPECT_EQ(list.getCRC32(reinterpret_cast<const unsigned char*>("123456789"), 9), 0xCBF43926ul);
    unsigned char digest48[48], digest64[64];
    EXPECT_EQ(list.getSHA384(kAbcBytes, 3, digest48), 0);
    EXPECT_EQ(hex_text(digest48, 48), kSha384Abc);
    EXPECT_EQ(list.getSHA512(kAbcBytes, 3, digest64), 0);
    EXPECT_EQ(hex_text(digest64, 64), hex_text(sha512(kAbcBytes, 3).data(), 64));
    EXPECT_EQ(list.getWhirlpoolHash(kAbcBytes, 3, digest64), digest64);
    EXPECT_EQ(hex_text(digest64, 64), hex_text(whirlpool(kAbcBytes, 3).data(), 64));
    // A null digest buffer is refused: -1 from getSHA512, null from getWhirlpoolHash.
    EXPECT_EQ(list.getSHA512(kAbcBytes, 3, nullptr), -1);
    EXPECT_EQ(list.getWhirlpoolHash(kAbcBytes, 3, nullptr), nullptr);
}

TEST_F(PelloxDll, HashListReadsTheCallersRecord) {
    CHashList list = record("1.72");
    EXPECT_EQ(list.getVersionText(), list.versionText);
    EXPECT_EQ(list.getErrorText(), list.errorText);
    EXPECT_EQ(list.getErrorNo(), -42);
}

TEST_F(PelloxDll, HashListCopiesTheVersionOnlyWhenItFits) {
    CHashList list = record("1.72.5"); // 6 characters
    char out[16];
    std::memset(out, '#', sizeof out);
    // Size 5 is one short of the six characters, so out must stay untouched.
    list.getVersionText(out, 5);
    EXPECT_EQ(out[0], '#') << "one character short: nothing written";
    // With size 6, the six characters and a terminating zero land in out[0] to out[6]; out[7]
    // keeps its marker.
    list.getVersionText(out, 6);
    EXPECT_STREQ(out, "1.72.5");
    EXPECT_EQ(out[7], '#');

    CHashList unset{};
    std::memset(out, '#', sizeof out);
    // A record with no version text still gets a terminating zero, even with size 0.
    unset.getVersionText(out, 0);
    EXPECT_EQ(out[0], '\0') << "an unset text counts as empty";
}

} // namespace
} // namespace pellox::testing

namespace pellox::testing {
namespace {

// Callers built with Microsoft's compiler look the members up by its encoding;
// each such name must lead to the same function as this compiler's name.
TEST_F(PelloxDll, HashListMembersCarryTheMicrosoftNamesToo) {
    // The same member under the 32-bit and 64-bit Microsoft encodings and under this compiler's
    // encoding.
    struct Names {
        const char* msvc32;
        const char* msvc64;
        const char* gnu;
    };
    const Names members[] = {
        {"?getCRC32@CHashList@@QAEKPBEK@Z", "?getCRC32@CHashList@@QEAAKPEBEK@Z",
         "_ZN9CHashList8getCRC32EPKhm"},
        {"?getSHA384@CHashList@@QAEHPBEKPAE@Z", "?getSHA384@CHashList@@QEAAHPEBEKPEAE@Z",
         "_ZN9CHashList9getSHA384EPKhmPh"},
        {"?getSHA512@CHashList@@QAEHPBEKPAE@Z", "?getSHA512@CHashList@@QEAAHPEBEKPEAE@Z",
         "_ZN9CHashList9getSHA512EPKhmPh"},
        {"?getWhirlpoolHash@CHashList@@QAEPAEPBEKPAE@Z",
         "?getWhirlpoolHash@CHashList@@QEAAPEAEPEBEKPEAE@Z",
         "_ZN9CHashList16getWhirlpoolHashEPKhmPh"},
        {"?getVersionText@CHashList@@QAEPADXZ", "?getVersionText@CHashList@@QEAAPEADXZ",
         "_ZN9CHashList14getVersionTextEv"},
        {"?getVersionText@CHashList@@QAEXPADH@Z", "?getVersionText@CHashList@@QEAAXPEADH@Z",
         "_ZN9CHashList14getVersionTextEPci"},
        {"?printVersionText@CHashList@@QAEXXZ", "?printVersionText@CHashList@@QEAAXXZ",
         "_ZN9CHashList16printVersionTextEv"},
        {"?getErrorText@CHashList@@QAEPADXZ", "?getErrorText@CHashList@@QEAAPEADXZ",
         "_ZN9CHashList12getErrorTextEv"},
        {"?getErrorNo@CHashList@@QAEJXZ", "?getErrorNo@CHashList@@QEAAJXZ",
         "_ZN9CHashList10getErrorNoEv"},
    };
    for (const Names& m : members) {
        // Only the encoding for the running pointer size is looked up.
        const char* msvc = sizeof(void*) == 8 ? m.msvc64 : m.msvc32;
        const FARPROC gnu = api().address(m.gnu);
        ASSERT_NE(gnu, nullptr) << m.gnu;
        // Both names must resolve to one address, not merely both exist.
        EXPECT_EQ(api().address(msvc), gnu) << msvc;
    }

    if constexpr (sizeof(void*) == 8) {
        // On x64 a member is an ordinary function with the object first.
        using GetCrc32 = unsigned long (*)(CHashList*, const unsigned char*, unsigned long);
        // Called through the Microsoft x64 name on a zeroed record, the member must compute the
        // same check value as the member call above.
        const auto get_crc32 = reinterpret_cast<GetCrc32>(
            reinterpret_cast<void*>(api().address("?getCRC32@CHashList@@QEAAKPEBEK@Z")));
        CHashList list{};
        EXPECT_EQ(get_crc32(&list, reinterpret_cast<const unsigned char*>("123456789"), 9),
                  0xCBF43926ul);
    }
}

} // namespace
} // namespace pellox::testing
