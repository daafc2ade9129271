// What the machine is and how its measurements compare with requirement texts.

#include <gtest/gtest.h>

#include "fakes/fake_system_facts.h"
#include "fakes/memory_registry.h"
#include "setup/environment/cpu_speed.h"
#include "setup/environment/detect_platform.h"
#include "setup/environment/size_requirements.h"

namespace qvl {
namespace {

// Bytes in one megabyte (1048576); the size cases multiply it so each row reads as a whole number
// of megabytes.
constexpr uint64_t kMB = 1024ull * 1024;

TEST(DetectPlatform, ReadsVersionRecordsAndTheSystemWidth) {
    fakes::FakeSystemFacts facts;
    // The length argument keeps the bytes after the embedded NUL, so the expectation that the text
    // is "Service Pack 2" shows it is cut at the first NUL, not at the string's end.
    facts.version = {winerr::kSuccess, 5, 1, 2600,  2, std::string("Service Pack 2\0junk", 19),
                     winerr::kSuccess, 2, 0, 0x100, 1};
    // A successful IsWow64Process answer of true is enough to mark 64-bit Windows here.
    facts.wow64 = {winerr::kSuccess, true};
    PlatformInfo info = DetectPlatform(facts, "");
    EXPECT_EQ(info.osMajor, 5);
    EXPECT_EQ(info.osMinor, 1);
    EXPECT_EQ(info.servicePackText, "Service Pack 2");
    EXPECT_EQ(info.servicePackMajor, 2);
    EXPECT_EQ(info.productType, 1);
    EXPECT_TRUE(info.is64BitWindows);

    // Without IsWow64Process a 32-bit program is on 32-bit Windows; the
    // 64-bit build is on 64-bit Windows whatever the call says.
    facts.wow64 = {winerr::kCallNotImplemented, true};
    EXPECT_FALSE(DetectPlatform(facts, "").is64BitWindows);
    facts.native64 = true;
    EXPECT_TRUE(DetectPlatform(facts, "").is64BitWindows);

    // Windows 95 has no extended record: its fields stay zero.
    facts.version = {winerr::kSuccess, 4, 0, 950, 1, " B", winerr::kSuccess, 3, 1, 1, 3};
    // The extended record here reports success with nonzero values, so the zero expectations show
    // they are not taken for a 4.0 version.
    info = DetectPlatform(facts, "");
    EXPECT_EQ(info.servicePackMajor, 0);
    EXPECT_EQ(info.productType, 0);

    // Only the query's error changes; the rest of the record still holds 4.0 values, yet the major
    // version reads zero.
    facts.version.error = winerr::kInvalidParameter;
    EXPECT_EQ(DetectPlatform(facts, "").osMajor, 0);
}

TEST(DetectPlatform, TestSwitchPosesAsXp64AndItaniumIsSeen) {
    fakes::FakeSystemFacts facts;
    // Itanium is recognised from this variable even in lowercase.
    facts.environment["PROCESSOR_ARCHITEW6432"] = "ia64";
    // The switch is found among other command-line words and overrides only the major and minor
    // numbers; the build still comes from the fake's own version record.
    const PlatformInfo info = DetectPlatform(facts, "/silent /testxp64");
    EXPECT_EQ(info.osMajor, 5);
    EXPECT_EQ(info.osMinor, 1);
    EXPECT_EQ(info.osBuild, 7601); // the rest as read
    EXPECT_TRUE(info.is64BitWindows);
    EXPECT_TRUE(info.itanium);
}

// ScaleBytes uses the largest of B, K, M or G that keeps the number at least 1 and cuts rather
// than rounds: kMB - 1 reads 1023K, 1300M is 1.2695G and reads 1,26G, 2047M reads 1,99G, and 1536M
// drops its trailing zero to read 1,5G.
TEST(SizeFigure, ScalesCutsAndRoundsMemory) {
    struct Case {
        uint64_t bytes;
        const char* text;
        // RoundToCommonMemorySize moves totals near a usual size onto it: 30M to 34M become 32M,
        // 510M becomes 512M, 770M becomes 768M and 1022M becomes 1G, while 29M, 35M and 1021M
        // stay; 1,49G is raised to 1,5G and 3,99G to 4G.
        const char* asMemoryTotal;
    } cases[] = {
        {0, "0B", "0B"},
        {1023, "1023B", "1023B"},
        {1024, "1K", "1K"},
        {kMB - 1, "1023K", "1023K"},
        {29 * kMB, "29M", "29M"},
        {30 * kMB, "30M", "32M"},
        {31 * kMB, "31M", "32M"},
        {34 * kMB, "34M", "32M"},
        {35 * kMB, "35M", "35M"},
        {510 * kMB, "510M", "512M"},
        {770 * kMB, "770M", "768M"},
        {1021 * kMB, "1021M", "1021M"},
        {1022 * kMB, "1022M", "1G"},
        {1023 * kMB, "1023M", "1G"},
        {1300 * kMB, "1,26G", "1,26G"},
        {1536 * kMB, "1,5G", "1,5G"},
        {1526 * kMB, "1,49G", "1,5G"},
        {2047 * kMB, "1,99G", "2G"},
        {3 * 1024 * kMB, "3G", "3G"},
        {4096 * kMB - 1, "3,99G", "4G"},
        {4200 * kMB, "4,1G", "4,1G"},
        {1024ull * 1024 * kMB, "1024G", "1024G"},
    };
    for (const Case& c : cases) {
        const SizeFigure figure = ScaleBytes(c.bytes);
        // The argument is the decimal separator the text is written with.
        EXPECT_EQ(figure.Text(','), c.text) << c.bytes;
        EXPECT_EQ(RoundToCommonMemorySize(figure).Text(','), c.asMemoryTotal) << c.bytes;
    }
}

// Builds the figure the checks take, holding the number in hundredths of its unit, rounded to the
// nearest: "1.5G" gives 150 with unit G, "512M" gives 51200 with unit M.
std::optional<SizeFigure> Figure(const char* text) {
    // The figures below are written as the measurements write them.
    const std::string t = text;
    // The last character is taken as the unit letter, so every figure text must end in its unit.
    const char unit = t.back();
    const auto number = std::stod(t.substr(0, t.size() - 1));
    return SizeFigure{static_cast<int64_t>(number * 100 + 0.5), unit};
}

// As the cases show, a requirement equal to the total passes, a B after the unit is accepted, and
// a total that is missing, zero or given in K does not fail the check; an empty, negative or
// non-numeric requirement, or one with an unknown unit, is a bad requirement.
TEST(CheckMemory, RequirementAgainstTheTotal) {
    struct Case {
        const char* requirement;
        std::optional<SizeFigure> figure;
        CheckResult expected;
    } cases[] = {
        {"512M", Figure("512M"), CheckResult::Passes},
        {"513M", Figure("512M"), CheckResult::Fails},
        {"1500M", Figure("1.5G"), CheckResult::Passes},
        {"1600M", Figure("1.5G"), CheckResult::Fails},
        {"999M", Figure("0.5G"), CheckResult::Passes}, // megabytes below 1000 against gigabytes
        {"2G", Figure("768M"), CheckResult::Fails},
        {"2G", Figure("2G"), CheckResult::Passes},
        {"2.5G", Figure("2G"), CheckResult::Fails},
        {"4GB", Figure("8G"), CheckResult::Passes},
        {"16GB", Figure("8G"), CheckResult::Fails},
        {"100K", Figure("1M"), CheckResult::Passes},
        {"9999M", Figure("900K"), CheckResult::Passes}, // a figure in K is not trusted
        {"9999M", std::nullopt, CheckResult::Passes},   // nothing measured
        {"9999M", Figure("0B"), CheckResult::Passes},
        {"LOTS", Figure("512M"), CheckResult::BadRequirement},
        {"-5M", Figure("512M"), CheckResult::BadRequirement},
        {"", Figure("512M"), CheckResult::BadRequirement},
        {"5X", Figure("512M"), CheckResult::BadRequirement},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckMemory(c.requirement, c.figure, ','), c.expected) << c.requirement;
    // The requirement is read with the separator passed in, so "1,5G" here equals the 1.5G total.
    EXPECT_EQ(CheckMemory("1,5G", Figure("1.5G"), ','), CheckResult::Passes);
}

// Free space must be strictly larger than the requirement, and a gigabyte counts as 1000M: 2000M
// against 2G fails, against 2.01G passes. Unlike the memory check, a free-space figure in K fails,
// while nothing measured still passes.
TEST(CheckDiskSpace, RequirementMustStayBelowTheFreeSpace) {
    struct Case {
        const char* requirement;
        std::optional<SizeFigure> free;
        CheckResult expected;
    } cases[] = {
        {"512M", Figure("512M"), CheckResult::Fails},
        {"511M", Figure("512M"), CheckResult::Passes},
        {"100K", Figure("900K"), CheckResult::Fails},
        {"100K", Figure("1M"), CheckResult::Passes},
        {"1G", Figure("1G"), CheckResult::Fails},
        {"1G", Figure("1.01G"), CheckResult::Passes},
        {"2000M", Figure("2G"), CheckResult::Fails},
        {"2000M", Figure("2.01G"), CheckResult::Passes},
        {"20G", std::nullopt, CheckResult::Passes},
        {"20Q", Figure("2G"), CheckResult::BadRequirement},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckDiskSpace(c.requirement, c.free, '.'), c.expected) << c.requirement;
}

TEST(CpuSpeed, ClocksAddUpOverNeighbouringProcessors) {
    fakes::MemoryRegistry registry;
    const std::string key = "Hardware\\Description\\System\\CentralProcessor\\";
    // Packs a value as the four little-endian bytes of a REG_DWORD.
    auto dword = [](uint32_t v) {
        return std::vector<uint8_t>{uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16),
                                    uint8_t(v >> 24)};
    };
    EXPECT_EQ(TotalProcessorSpeed(ReadProcessorClocks(registry, 0)), 0u);
    registry.PutValue(regroot::kLocalMachine, key + "0", "~MHz", regtype::kDword, dword(2000));
    EXPECT_EQ(TotalProcessorSpeed(ReadProcessorClocks(registry, 0)), 2000u);
    for (int n = 1; n < 4; ++n)
        registry.PutValue(regroot::kLocalMachine, key + std::to_string(n), "~MHz", regtype::kDword,
                          dword(2000));
    EXPECT_EQ(TotalProcessorSpeed(ReadProcessorClocks(registry, 0)), 8000u);
    // A string value is parsed too, hex prefix included, as the expected 1000 shows.
    registry.PutValue(regroot::kLocalMachine, key + "1", "~MHz", regtype::kSz,
                      {'0', 'x', '3', 'E', '8', 0});
    EXPECT_EQ(ReadProcessorClocks(registry, 0).mhz[1], 1000u);

    ProcessorClocks gap;
    gap.mhz[0] = 1000;
    gap.mhz[2] = 1000;
    gap.mhz[3] = 1000;
    EXPECT_EQ(TotalProcessorSpeed(gap), 1000u); // 3 joins only its neighbour; 0 stands alone
}

TEST(CpuSpeed, RequirementInMegaOrGigahertz) {
    struct Case {
        const char* requirement;
        uint32_t mhz;
        CheckResult expected;
        const char* requiredText;
    } cases[] = {
        {"500M", 500, CheckResult::Passes, "500 Mhz"},
        {"501M", 500, CheckResult::Fails, "501 Mhz"},
        {"500 MHZ", 499, CheckResult::Fails, "500 Mhz"},
        {"1.5G", 1500, CheckResult::Passes, "1.5 Ghz"},
        {"1.5GHZ", 1499, CheckResult::Fails, "1.5 Ghz"},
        {"99G", 0, CheckResult::Passes, "99 Ghz"}, // unknown speed
        {"-5", 2000, CheckResult::BadRequirement, ""},
        {"500", 2000, CheckResult::BadRequirement, ""},
        {"FASTM", 2000, CheckResult::BadRequirement, ""},
    };
    for (const auto& c : cases) {
        const CpuSpeedCheck check = CheckCpuSpeed(c.requirement, c.mhz, '.');
        EXPECT_EQ(check.result, c.expected) << c.requirement;
        EXPECT_EQ(check.requiredText, c.requiredText) << c.requirement;
    }
    // The measured speed is reported in MHz even when it is over a gigahertz.
    EXPECT_EQ(CheckCpuSpeed("9000M", 8000, '.').detectedText, "8000 Mhz");
}

} // namespace
} // namespace qvl
