// The handle owner and the scope-exit helper, over a handle type that records
// what was closed.

#include <gtest/gtest.h>

#include <vector>

#include "setup/platform/win32/scope_exit.h"
#include "setup/platform/win32/unique_handle.h"

namespace qvl::win32 {
namespace {

std::vector<int> closed;

// -1 is the empty value, as INVALID_HANDLE_VALUE is for files; 0 is not a
// handle either.
struct FakeTraits {
    using Type = int;
    static Type Empty() { return -1; }
    static bool Holds(Type value) { return value > 0; }
    void Close(Type value) const { closed.push_back(value * scale); }
    int scale = 1; // stands for what a close needs besides the handle
};
using Owner = UniqueHandle<FakeTraits>;

class UniqueHandleTest : public ::testing::Test {
  protected:
    void SetUp() override { closed.clear(); }
};

TEST_F(UniqueHandleTest, ClosesWhatItHoldsExactlyOnce) {
    {
        Owner empty;
        EXPECT_FALSE(empty);
        EXPECT_EQ(empty.Get(), -1);
        Owner zero(0);
        EXPECT_FALSE(zero.Valid());
        Owner held(7);
        EXPECT_TRUE(held);
        EXPECT_EQ(held.Get(), 7);
    }
    EXPECT_EQ(closed, std::vector<int>{7});
}

TEST_F(UniqueHandleTest, ResetClosesTheOldOneAndReleaseGivesUpOwnership) {
    Owner owner(1);
    owner.Reset(2);
    EXPECT_EQ(closed, std::vector<int>{1});
    EXPECT_EQ(owner.Release(), 2);
    EXPECT_EQ(owner.Get(), -1);
    owner.Reset();
    EXPECT_EQ(closed, std::vector<int>{1}); // released: not closed by the owner
}

TEST_F(UniqueHandleTest, MovesCarryTheHandleAndWhatTheCloseNeeds) {
    {
        Owner first(3, {10});
        Owner second(std::move(first));
        EXPECT_EQ(first.Get(), -1);
        EXPECT_EQ(second.Get(), 3);
        Owner third(4);
        third = std::move(second); // 4 closes now, 3 when third ends
        EXPECT_EQ(closed, std::vector<int>{4});
        EXPECT_EQ(third.Get(), 3);
    }
    EXPECT_EQ(closed, (std::vector<int>{4, 30}));
}

TEST_F(UniqueHandleTest, PutClosesTheOldHandleBeforeItIsFilledAgain) {
    auto open = [](int value, int* out) { *out = value; };
    Owner owner;
    open(5, owner.Put());
    EXPECT_EQ(owner.Get(), 5);
    open(6, owner.Put());
    EXPECT_EQ(closed, std::vector<int>{5});
    EXPECT_EQ(owner.Get(), 6);
}

TEST(ScopeExit, RunsOnEveryWayOutUnlessDismissed) {
    int runs = 0;
    {
        auto count = OnScopeExit([&] { ++runs; });
        auto moved = std::move(count); // only the new owner runs it
    }
    EXPECT_EQ(runs, 1);
    auto leaveEarly = [&](bool early) {
        auto count = OnScopeExit([&] { ++runs; });
        if (early) return;
        ++runs;
    };
    leaveEarly(true);
    leaveEarly(false);
    EXPECT_EQ(runs, 4);
    {
        auto count = OnScopeExit([&] { ++runs; });
        count.Dismiss();
    }
    EXPECT_EQ(runs, 4);
}

} // namespace
} // namespace qvl::win32
