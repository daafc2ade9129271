// The library's states and its negative results: not initialised, nothing
// loaded, a file that cannot be opened, short reads and released buffers.
#include "dll_fixture.h"

namespace pellox::testing {
namespace {

// The answers of a freshly loaded library, taken while this program starts,
// before any test has called into it.
struct FreshAnswers {
    int init_with_zero_window, load, crc32, md5, sha256, sha512, whirlpool;
};

const FreshAnswers kFresh = [] {
    PelloxApi api;
    return FreshAnswers{api.doInitDLL(nullptr), api.doLoadFile("C:\\windows\\win.ini", 1),
                        api.doCRC32(),          api.doMD5(),
                        api.doSHA256(),         api.doSHA512(),
                        api.doWhirlpool()};
}();

TEST(PelloxFreshProcess, EverythingThatNeedsAWindowAnswersMinusOne) {
    EXPECT_EQ(kFresh.init_with_zero_window, -1);
    EXPECT_EQ(kFresh.load, -1);
    for (int digest : {kFresh.crc32, kFresh.md5, kFresh.sha256, kFresh.sha512, kFresh.whirlpool})
        EXPECT_EQ(digest, -1);
}

TEST_F(PelloxDll, ZeroWindowIsRefusedAndLeavesTheStateAlone) {
    EXPECT_EQ(api().doInitDLL(nullptr), -1);
    EXPECT_EQ(api().doCRC32(), -1) << "no earlier call succeeded";

    init();
    EXPECT_EQ(api().doInitDLL(nullptr), -1);
    EXPECT_EQ(api().doCRC32(), -3) << "the earlier window still counts";
}

TEST_F(PelloxDll, ExitReturnsToNotInitialised) {
    init();
    load(write_file({1, 2, 3}), 3);
    EXPECT_EQ(api().doExitDLL(), 0);
    EXPECT_EQ(api().doMD5(), -1);
    EXPECT_EQ(api().doLoadFile("x", 1), -1);
}

TEST_F(PelloxDll, DigestsWithoutALoadedBufferAnswerMinusThree) {
    init();
    const std::string path = write_file({1, 2, 3, 4});
    const auto all_refuse = [&](const char* when) {
        for (PFN_doOperation digest :
             {api().doCRC32, api().doMD5, api().doSHA256, api().doSHA512, api().doWhirlpool})
            EXPECT_EQ(digest(), -3) << when;
    };
    all_refuse("before any load");

    load(path, 4);
    EXPECT_EQ(api().doReleaseBuffer(), 0);
    all_refuse("after doReleaseBuffer");

    load(path, 5, PELLOX_SHORT_READ);
    all_refuse("after a short read");
    EXPECT_TRUE(window_.quiet_for(200)) << "a refused digest sends nothing";
}

TEST_F(PelloxDll, MissingFileAnswersMinusFiveAndLeavesNothingLoaded) {
    init();
    load(write_file({9, 9}), 2);
    EXPECT_EQ(api().doLoadFile("C:\\no\\such\\folder\\file.bin", 2), -5);
    EXPECT_EQ(api().doCRC32(), -3) << "the failed load dropped the earlier buffer";
    EXPECT_TRUE(window_.quiet_for(200));
}

TEST_F(PelloxDll, NegativeByteCountIsRefusedWithoutAllocating) {
    init();
    EXPECT_EQ(api().doLoadFile(write_file({1}).c_str(), -1), -3);
    EXPECT_EQ(api().doLoadFile(write_file({1}).c_str(), INT_MIN), -3);
    EXPECT_EQ(api().doCRC32(), -3);
}

TEST_F(PelloxDll, ThreadTestWorksWithoutInitAndMakesItsWindowTheTarget) {
    const int started = api().doThreadTest(window_.handle(), 0);
    const Notification n = completed(started);
    EXPECT_EQ(n.code, 99u);
    EXPECT_EQ(n.size, 19u);
    EXPECT_EQ(n.payload, std::string("hello world !!!\0\0\0\0", 19));

    // The window is now the target: a load may follow without doInitDLL.
    load(write_file({5, 6, 7}), 3);

    // A negative delay counts as none instead of a wait of some 49 days.
    EXPECT_EQ(completed(api().doThreadTest(window_.handle(), -5)).code, 99u);
}

TEST_F(PelloxDll, ThreadTestTargetReplacesTheInitialisedWindow) {
    init();
    NotificationWindow other;
    EXPECT_EQ(completed(api().doThreadTest(other.handle(), 0), other).code, 99u);

    const Notification n = completed(api().doLoadFile(write_file({1}).c_str(), 1), other);
    EXPECT_EQ(n.code, 103u);
    EXPECT_TRUE(window_.quiet_for(100)) << "the first window is no longer the target";
}

} // namespace
} // namespace pellox::testing
