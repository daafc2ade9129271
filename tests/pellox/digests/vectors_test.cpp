// Every digest against the published vectors (FIPS 180 examples, the RFC 1321
// suite, the ISO/NESSIE Whirlpool set, the CRC-32 check value), on both paths.
#include "digest_catalog.h"

#include "pellox/digests/text_form.h"

#include <gtest/gtest.h>

#include <cctype>

namespace pellox::testing {
namespace {

// One published case: a catalog name, the input bytes and the expected upper-case hex text of the
// digest.
struct Vector {
    // Must match a catalog name exactly; any other name makes digest_named throw
    // std::out_of_range, which fails the test.
    const char* digest;
    // A std::string, so the input's length is its size and not the position of a zero byte.
    std::string input;
    const char* expected; // hexadecimal; the CRC-32 as its big-endian value
};

// One million 'a' bytes, built once at static initialisation; the longest input, spanning many
// blocks of every digest.
const std::string kMillionA(1000000, 'a');
const std::string kAlnum = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
// Eighty digits, the ten digits repeated eight times.
const std::string kDigits80 =
    "12345678901234567890123456789012345678901234567890123456789012345678901234567890";
// 56 bytes: 56 + 1 padding byte + 8 length bytes = 65 exceeds SHA-256's 64-byte block, so the
// padding spills into a second block.
const std::string kSha256TwoBlocks = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
// Fourteen overlapping 8-letter groups, 112 bytes: 112 + 1 + 16 = 129 exceeds the 128-byte block
// of SHA-384 and SHA-512, again forcing a second padding block.
const std::string kSha512TwoBlocks =
    "abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlm"
    "nopqrsmnopqrstnopqrstu";

// Grouped by digest; MD5 and Whirlpool ignore the path, so their cases run the same code twice.
const Vector kVectors[] = {
    {"crc32", "", "00000000"},
    {"crc32", "123456789", "CBF43926"},
    {"crc32", "The quick brown fox jumps over the lazy dog", "414FA339"},

    {"md5", "", "D41D8CD98F00B204E9800998ECF8427E"},
    {"md5", "a", "0CC175B9C0F1B6A831C399E269772661"},
    {"md5", "abc", "900150983CD24FB0D6963F7D28E17F72"},
    {"md5", "message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
    {"md5", "abcdefghijklmnopqrstuvwxyz", "C3FCD3D76192E4007DFB496CCA67E13B"},
    {"md5", kAlnum, "D174AB98D277D9F5A5611C2C9F419D9F"},
    {"md5", kDigits80, "57EDF4A22BE3C955AC49DA2E2107B67A"},
    {"md5", kMillionA, "7707D6AE4E027C70EEA2A935C2296F21"},

    {"sha256", "", "E3B0C44298FC1C149AFBF4C8996FB92427AE41E4649B934CA495991B7852B855"},
    {"sha256", "abc", "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD"},
    {"sha256", kSha256TwoBlocks,
     "248D6A61D20638B8E5C026930C3E6039A33CE45964FF2167F6ECEDD419DB06C1"},
    {"sha256", kMillionA, "CDC76E5C9914FB9281A1C7E284D73E67F1809A48A497200E046D39CCC7112CD0"},

    {"sha384", "",
     "38B060A751AC96384CD9327EB1B1E36A21FDB71114BE07434C0CC7BF63F6E1DA274EDEBFE76F65FBD51AD2F1"
     "4898B95B"},
    {"sha384", "abc",
     "CB00753F45A35E8BB5A03D699AC65007272C32AB0EDED1631A8B605A43FF5BED8086072BA1E7CC2358BAECA1"
     "34C825A7"},
    {"sha384", kSha512TwoBlocks,
     "09330C33F71147E83D192FC782CD1B4753111B173B3B05D22FA08086E3B0F712FCC7C71A557E2DB966C3E9FA"
     "91746039"},
    {"sha384", kMillionA,
     "9D0E1809716474CB086E834E310A4A1CED149E9C00F248527972CEC5704C2A5B07B8B3DC38ECC4EBAE97DDD8"
     "7F3D8985"},

    {"sha512", "",
     "CF83E1357EEFB8BDF1542850D66D8007D620E4050B5715DC83F4A921D36CE9CE47D0D13C5D85F2B0FF8318D2"
     "877EEC2F63B931BD47417A81A538327AF927DA3E"},
    {"sha512", "abc",
     "DDAF35A193617ABACC417349AE20413112E6FA4E89A97EA20A9EEEE64B55D39A2192992A274FC1A836BA3C23"
     "A3FEEBBD454D4423643CE80E2A9AC94FA54CA49F"},
    {"sha512", kSha512TwoBlocks,
     "8E959B75DAE313DA8CF4F72814FC143F8F7779C6EB9F7FA17299AEADB6889018501D289E4900F7E4331B99DE"
     "C4B5433AC7D329EEB6DD26545E96E55B874BE909"},
    {"sha512", kMillionA,
     "E718483D0CE769644E2E42C7BC15B4638E1F98B13B2044285632A803AFA973EBDE0FF244877EA60A4CB0432C"
     "E577C31BEB009C5C2C49AA2E4EADB217AD8CC09B"},

    {"whirlpool", "",
     "19FA61D75522A4669B44E39C1D2E1726C530232130D407F89AFEE0964997F7A73E83BE698B288FEBCF88E3E0"
     "3C4F0757EA8964E59B63D93708B138CC42A66EB3"},
    {"whirlpool", "a",
     "8ACA2602792AEC6F11A67206531FB7D7F0DFF59413145E6973C45001D0087B42D11BC645413AEFF63A42391A"
     "39145A591A92200D560195E53B478584FDAE231A"},
    {"whirlpool", "abc",
     "4E2448A4C6F486BB16B6562C73B4020BF3043E3A731BCE721AE1B303D97E6D4C7181EEBDB6C57E277D0E3495"
     "7114CBD6C797FC9D95D8B582D225292076D4EEF5"},
    {"whirlpool", "message digest",
     "378C84A4126E2DC6E56DCC7458377AAC838D00032230F53CE1F5700C0FFB4D3B8421557659EF55C106B4B52A"
     "C5A4AAA692ED920052838F3362E86DBD37A8903E"},
    {"whirlpool", "abcdefghijklmnopqrstuvwxyz",
     "F1D754662636FFE92C82EBB9212A484A8D38631EAD4238F5442EE13B8054E41B08BF2A9251C30B6A0B8AAE86"
     "177AB4A6F68F673E7207865D5D9819A3DBA4EB3B"},
    {"whirlpool", kAlnum,
     "DC37E008CF9EE69BF11F00ED9ABA26901DD7C28CDEC066CC6AF42E40F82F3A1E08EBA26629129D8FB7CB5721"
     "1B9281A65517CC879D7B962142C65F5A7AF01467"},
    {"whirlpool", kDigits80,
     "466EF18BABB0154D25B9D38A6414F5C08784372BCCB204D6549C4AFADB6014294D5BD8DF2A6C44E538CD047B"
     "2681A51A2C60481E88C5A20B2C2A80CF3A9A083B"},
    {"whirlpool", "abcdbcdecdefdefgefghfghighijhijk",
     "2A987EA40F917061F5D6F0A0E4644F488A7A5A52DEEE656207C562F988E95C6916BDC8031BC5BE1B7B947639"
     "FE050B56939BAAA0ADFF9AE6745B7B181C3BE3FD"},
    {"whirlpool", kMillionA,
     "0C99005BEB57EFF50A7CF005560DDF5D29057FD86B20BFD62DECA0F1CCEA4AF51FC15490EDDC47AF32BB2B66"
     "C34FF9AD8C6008AD677F77126953B226E4ED8B01"},
};

TEST(DigestVectors, MatchPublishedValuesOnEveryPath) {
    for (const Vector& v : kVectors) {
        // The input's characters are read as unsigned bytes without copying.
        const auto* data = reinterpret_cast<const std::uint8_t*>(v.input.data());
        for (DigestPath path : {DigestPath::Portable, DigestPath::Fastest}) {
            // digest_named searches the catalog linearly on every call, which is cheap beside the
            // million-byte inputs.
            const Bytes got = digest_named(v.digest).run(data, v.input.size(), path);
            // Both sides are upper-case, as hex_text always writes, so the comparison is exact;
            // the message shows only the first 20 input characters to keep million-byte failures
            // readable.
            EXPECT_EQ(hex_text(got.data(), got.size()), v.expected)
                << v.digest << " of " << v.input.size() << " bytes \"" << v.input.substr(0, 20)
                << "\" on the " << (path == DigestPath::Fastest ? "fastest" : "portable")
                << " path";
        }
    }
}

// Checks the Whirlpool S-box the library exposes, first against the listed row and then as a
// permutation.
TEST(DigestVectors, WhirlpoolSboxIsTheRevisedOne) {
    // First row of the 2003 S-box; Whirlpool-0 used a random box that differs here.
    const std::uint8_t first_row[16] = {0x18, 0x23, 0xC6, 0xE8, 0x87, 0xB8, 0x01, 0x4F,
                                        0x36, 0xA6, 0xD2, 0xF5, 0x79, 0x6F, 0x91, 0x52};
    // The first sixteen inputs must map to the listed bytes, in order.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(detail::whirlpool_sbox(std::uint8_t(i)), first_row[i]);
    // Each output is marked; if some value among the 256 is never produced, two inputs share an
    // output, which by counting means the box is not a permutation.
    bool seen[256] = {};
    for (int i = 0; i < 256; ++i)
        seen[detail::whirlpool_sbox(std::uint8_t(i))] = true;
    // Every flag is checked, so a faulty box reports one failure per value it never produces.
    for (bool s : seen)
        EXPECT_TRUE(s) << "the S-box must be a permutation";
}

} // namespace
} // namespace pellox::testing
