// Loading a file and the digest notifications: codes, cbData and payloads, for
// whole files, empty loads and loads of only the first part of a file.
#include "dll_fixture.h"

#include "pellox/digests/crc32.h"
#include "pellox/digests/md5.h"
#include "pellox/digests/sha2.h"
#include "pellox/digests/text_form.h"
#include "pellox/digests/whirlpool.h"

namespace pellox::testing {
namespace {

// One digest notification to expect: a pointer to member picks the export on the shared PelloxApi,
// code is the notification code the test requires, and the payload is compared whole.
struct Expected {
    PFN_doOperation PelloxApi::*start;
    ULONG_PTR code;
    std::string payload; // including the zero that cbData counts
};

// Hex text plus its terminating zero, so the payload's size is what cbData must be, unlike the CRC
// notification, whose cbData leaves the zero out.
template <typename Digest> std::string hex_payload(const Digest& d) {
    return hex_text(d.data(), d.size()) + '\0';
}

// What each digest notification must carry for the given bytes.
std::vector<Expected> expected_for(const std::vector<std::uint8_t>& bytes) {
    const std::uint8_t* p = bytes.data();
    const std::size_t n = bytes.size();
    // The test starts the operations in this list's order, waiting for each notification before
    // starting the next.
    return {
        {&PelloxApi::doWhirlpool, 1, hex_payload(whirlpool(p, n))},
        {&PelloxApi::doSHA512, 2, hex_payload(sha512(p, n))},
        {&PelloxApi::doSHA256, 4, hex_payload(sha256(p, n))},
        {&PelloxApi::doMD5, 5, hex_payload(md5(p, n))},
    };
}

// Checks the CRC notification: decimal text whose cbData excludes the zero, with byte_after
// confirming the zero still follows the counted bytes.
void expect_crc_text(const Notification& n, const std::string& digits) {
    EXPECT_EQ(n.code, 6u);
    EXPECT_EQ(n.size, digits.size()) << "cbData does not count the zero";
    EXPECT_EQ(n.payload, digits);
    EXPECT_EQ(n.byte_after, '\0');
}

std::vector<std::uint8_t> sample(std::size_t size) {
    std::vector<std::uint8_t> out(size);
    for (std::size_t i = 0; i < size; ++i)
        out[i] = std::uint8_t(i * 131 + (i >> 7));
    return out;
}

TEST_F(PelloxDll, EveryDigestOfALoadedFileInTheDocumentedOrder) {
    const std::vector<std::uint8_t> bytes = sample(100000);
    init();
    // load expects notification 103 with cbData 0 before any digest is started.
    load(write_file(bytes), static_cast<int>(bytes.size()));

    for (const Expected& e : expected_for(bytes)) {
        // The member pointer calls the chosen export on the shared instance; completed expects a
        // positive handle, waits for the notification and finishes the worker.
        const Notification n = completed((api().*e.start)());
        EXPECT_EQ(n.code, e.code);
        EXPECT_EQ(n.size, e.payload.size());
        EXPECT_EQ(n.payload, e.payload) << "digest code " << e.code;
    }
    expect_crc_text(completed(api().doCRC32()), decimal_text(crc32(bytes.data(), bytes.size())));
    // No further message may arrive during the quiet_for wait, so each operation sent exactly one.
    EXPECT_TRUE(window_.quiet_for(100)) << "one notification per operation";
}

TEST_F(PelloxDll, PublishedValuesArriveAsUpperCaseText) {
    const std::string text = "123456789";
    init();
    load(write_file({text.begin(), text.end()}), 9);
    // The decimal form of 0xCBF43926, matching decimal_text in the text form test.
    expect_crc_text(completed(api().doCRC32()), "3421780262");
    EXPECT_EQ(completed(api().doMD5()).payload,
              std::string("25F9E794323B453885F5181F1B624D0B") + '\0');
}

TEST_F(PelloxDll, EmptyLoadGivesCrcZero) {
    init();
    // The file holds three bytes but the count is 0, so nothing is digested: CRC text "0" and
    // SHA-256 equal to the empty-input digest.
    load(write_file({1, 2, 3}), 0);
    expect_crc_text(completed(api().doCRC32()), "0");
    EXPECT_EQ(completed(api().doSHA256()).payload, hex_payload(sha256(nullptr, 0)));
}

TEST_F(PelloxDll, CountSmallerThanTheFileCoversOnlyItsStart) {
    const std::vector<std::uint8_t> bytes = sample(5000);
    const std::vector<std::uint8_t> head(bytes.begin(), bytes.begin() + 1234);
    init();
    // Only the first 1234 of 5000 bytes are loaded, so the digests must equal those of that head
    // alone.
    load(write_file(bytes), 1234);
    EXPECT_EQ(completed(api().doSHA512()).payload, hex_payload(sha512(head.data(), head.size())));
    expect_crc_text(completed(api().doCRC32()), decimal_text(crc32(head.data(), head.size())));
}

TEST_F(PelloxDll, SecondLoadWithoutReleaseReplacesTheFirst) {
    const std::vector<std::uint8_t> first = sample(300), second = sample(700);
    init();
    load(write_file(first), 300);
    // The second load replaces the first without doReleaseBuffer, so MD5 covers the 700-byte
    // sample.
    load(write_file(second), 700);
    EXPECT_EQ(completed(api().doMD5()).payload, hex_payload(md5(second.data(), second.size())));
}

TEST_F(PelloxDll, ReleasingWhileADigestRunsDoesNotDisturbIt) {
    // 8 MiB gives the Whirlpool worker much to hash when doReleaseBuffer follows straight after it
    // starts.
    const std::vector<std::uint8_t> bytes = sample(8 << 20);
    init();
    load(write_file(bytes), static_cast<int>(bytes.size()));
    const int started = api().doWhirlpool();
    api().doReleaseBuffer();
    const Notification n = completed(started);
    EXPECT_EQ(n.payload, hex_payload(whirlpool(bytes.data(), bytes.size())));
    // The started digest still completes over all the bytes, yet the buffer is gone afterwards: a
    // new request answers -3.
    EXPECT_EQ(api().doWhirlpool(), -3);
}

TEST_F(PelloxDll, ReleasingDuringALoadKeepsItFromBecomingLoaded) {
    const std::vector<std::uint8_t> bytes = sample(16 << 20);
    init();
    // 16 MiB, and doReleaseBuffer is called right after the load starts.
    const int started = api().doLoadFile(write_file(bytes).c_str(), int(bytes.size()));
    api().doReleaseBuffer();
    // The load still sends its 103 notification, but the buffer never counts as loaded, so the CRC
    // request after it answers -3.
    EXPECT_EQ(completed(started).code, 103u);
    EXPECT_EQ(api().doCRC32(), -3);
}

} // namespace
} // namespace pellox::testing
