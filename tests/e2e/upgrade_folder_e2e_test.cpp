// Where an upgrade without a window installs: where the window it stands in for would have.
// UPGRADEFOLDERMODE 1 lets the folder be chosen, so /DIR= names it; 2 locks the window on the
// proposed folder and 3 on the previous installation's folder, and /DIR= changes neither.

#include <gtest/gtest.h>

#include <string>

#include "driver/machine_state.h"
#include "driver/setup_driver.h"
#include "product_versions.h"

namespace qvl::test {
namespace {

constexpr DWORD kInstalled = 0;

TEST(UpgradeFolder, ASilentUpgradeInstallsWhereItsWindowWould) {
    for (const char* level : {"/VERYSILENT", "/QUIET"}) {
        for (int mode = 1; mode <= 3; ++mode) {
            const std::string product = "Folder Mode " + std::to_string(mode) + " " + (level + 1);
            SCOPED_TRACE(product);
            const std::string previous = FreshTarget(product);
            const std::string stamp = std::to_string(GetTickCount64());
            const std::string base = WorkFolder() + "\\" + product + " Base " + stamp;
            const std::string dir = WorkFolder() + "\\" + product + " Dir " + stamp;
            const std::string proposed = base + "\\" + product + " 2.0";
            ASSERT_TRUE(CreateDirectoryA(base.c_str(), nullptr));

            ProductVersion v1(product, "1.0", "APPLICATION", "", "");
            ASSERT_EQ(v1.InstallInto(previous), kInstalled);
            ProductVersion v2(product, "2.0", "APPWITHUPGRADE", "", "");
            v2.AddStatements("PROGRAMINFO", "UPGRADEFOLDERMODE:" + std::to_string(mode) +
                                                "\r\nINITIALBASEPATH:" + base + "\r\n");
            RemoveFile(ReturnErrorFile());
            EXPECT_EQ(v2.Run(std::string(level) + " \"/DIR=" + dir + "\""), kInstalled);
            EXPECT_FALSE(FileExists(ReturnErrorFile()))
                << ReadTextFile(ReturnErrorFile()).value_or("");

            const std::string expected = mode == 1 ? dir : mode == 2 ? proposed : previous;
            EXPECT_EQ(ReadTextFile(expected + "\\tool.txt"), "tool 2.0\r\n") << expected;
            for (const std::string& other : {previous, dir, proposed}) {
                if (other != expected) {
                    EXPECT_FALSE(FileExists(other + "\\tool.txt")) << other;
                }
            }
            EXPECT_TRUE(ArpEntryExists(product + " 2.0"));
            EXPECT_FALSE(ArpEntryExists(product + " 1.0"));
            EXPECT_EQ(RunQuietUninstall(product + " 2.0"), 0u);
        }
    }
}

} // namespace
} // namespace qvl::test
