/*
 * Builds PlatformInfo from SystemFacts queries and the command line, each piece filled on its own,
 * so a failed query leaves only its own fields unset.
 */
#include "setup/environment/detect_platform.h"

#include "setup/base/text.h"

namespace qvl {

namespace {

bool IsItaniumName(const std::string& architecture) {
    return text::Upper(architecture) == "IA64";
}

} // namespace

PlatformInfo DetectPlatform(SystemFacts& facts, const std::string& commandArgs) {
    PlatformInfo info;
    const OsVersionRecord version = facts.GetOsVersion();
    if (version.error == winerr::kSuccess) {
        info.osMajor = version.major;
        info.osMinor = version.minor;
        info.osBuild = version.build;
        info.platformId = version.platformId;
        info.servicePackText =
            version.servicePackText.substr(0, version.servicePackText.find('\0'));
        // Service pack numbers, suite mask and product type are taken only for major versions
        // above 4 and only when the extended query succeeded.
        if (info.osMajor > 4 && version.extendedError == winerr::kSuccess) {
            info.servicePackMajor = version.servicePackMajor;
            info.servicePackMinor = version.servicePackMinor;
            info.suiteMask = version.suiteMask;
            info.productType = version.productType;
        }
    }
    // A native 64-bit process means 64-bit Windows; otherwise the process must run under WOW64,
    // and a failed query counts as no.
    if (facts.IsNative64BitProcess()) {
        info.is64BitWindows = true;
    } else {
        const Wow64Answer wow64 = facts.IsWow64();
        info.is64BitWindows = wow64.error == winerr::kSuccess && wow64.wow64;
    }
    // Either variable naming IA64, in any case, marks Itanium; the second is the one set for
    // 32-bit processes under WOW64.
    info.itanium = IsItaniumName(facts.GetEnvironmentText("PROCESSOR_ARCHITECTURE")) ||
                   IsItaniumName(facts.GetEnvironmentText("PROCESSOR_ARCHITEW6432"));
    // The switch applies after detection, anywhere in the arguments and in any case; build and
    // service pack stay as detected.
    if (text::Contains(text::Upper(commandArgs), "/TESTXP64")) {
        info.osMajor = 5;
        info.osMinor = 1;
        info.is64BitWindows = true;
    }
    return info;
}

} // namespace qvl
