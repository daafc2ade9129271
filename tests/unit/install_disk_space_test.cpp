// The disk requirement when the user confirms the installation folder.

#include <gtest/gtest.h>

#include "fakes/fake_system_facts.h"
#include "setup/environment/install_disk_space.h"

namespace qvl {
namespace {

// Stands in for the message table: message n comes back as "m" and n, so the silent report below
// shows which message the check picked.
std::string Message(int n) {
    return "m" + std::to_string(n);
}

TEST(CheckInstallDiskSpace, PassesFailsOrEndsBySilentLevel) {
    fakes::FakeSystemFacts facts;
    // Drive D measures without error, and 512 MB is the space its reports quote, so requirements
    // are compared against that.
    facts.disks['D'] = {winerr::kSuccess, 100ull << 30, 512ull << 20};

    // An empty requirement never fails.
    EXPECT_FALSE(
        CheckInstallDiskSpace("", "D:\\App", facts, SilentLevel::Interactive, true, Message)
            .failed);
    // The drive letter matches case-insensitively: 500M on "d:" is under the 512 MB.
    EXPECT_FALSE(
        CheckInstallDiskSpace("500M", "d:\\App", facts, SilentLevel::Interactive, true, Message)
            .failed);

    // A requirement equal to the space (512M against 512 MB) still fails.
    InstallDiskSpaceResult full =
        CheckInstallDiskSpace("512M", "D:\\App", facts, SilentLevel::Interactive, true, Message);
    ASSERT_TRUE(full.failed);
    EXPECT_FALSE(full.endProgram); // the user picks another drive
    EXPECT_EQ(full.report->text,
              "Error: The drive you selected does not have enough disk space to install this "
              "program. This program requires 512MB of space.  The drive you selected has 512MB "
              "of space. Please select a different drive.");
    EXPECT_EQ(full.report->silentReturnText,
              "Not enough disk space to install. 512MB of space is required, but your default "
              "drive only has 512MB of space.");

    // At Silent level with false, the run ends and the report is built from message 66.
    InstallDiskSpaceResult quiet =
        CheckInstallDiskSpace("1G", "D:\\App", facts, SilentLevel::Silent, false, Message);
    EXPECT_TRUE(quiet.endProgram);
    EXPECT_EQ(quiet.report->text, "m66 1GB HD disk space.");

    // A drive Windows cannot measure does not stop the installation.
    EXPECT_FALSE(
        CheckInstallDiskSpace("1G", "Q:\\App", facts, SilentLevel::Interactive, true, Message)
            .failed);
}

} // namespace
} // namespace qvl
