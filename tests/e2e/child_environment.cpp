// The end-to-end program runs as shards side by side (GoogleTest's GTEST_TOTAL_SHARDS and
// GTEST_SHARD_INDEX), and the programs it starts inherit its environment: a copy of itself
// that plays a product's program would then run a shard of its one test, that is nothing.
// GoogleTest has chosen the shard's tests before the environment is set up, so the settings
// are taken out of the environment there.

#include <windows.h>

#include <gtest/gtest.h>

namespace {

class NoShardsForStartedPrograms : public testing::Environment {
  public:
    void SetUp() override {
        SetEnvironmentVariableA("GTEST_TOTAL_SHARDS", nullptr);
        SetEnvironmentVariableA("GTEST_SHARD_INDEX", nullptr);
    }
};

const testing::Environment* const kRegistered =
    testing::AddGlobalTestEnvironment(new NoShardsForStartedPrograms);

} // namespace
