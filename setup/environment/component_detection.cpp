/*
 * Detects installed components from registry values, registry keys and file versions. DetectDotNet
 * walks the kEvidence table in order, runs each entry's test in every registry view chosen for the
 * platform, and records each hit, so the last hit becomes the highest. Internet Explorer comes
 * from registry texts, Flash from OCX files or a registered class key, and Windows Installer and
 * the run-time library from file version reads through SystemFacts. The functions share no state;
 * each call reads the machine afresh.
 */
#include "setup/environment/component_detection.h"

#include <algorithm>
#include <functional>

#include "setup/base/text.h"
#include "setup/environment/registry_facts.h"

namespace qvl {

namespace {

constexpr size_t kMaxFoundVersions = 99;
constexpr const char* kPolicy = "SOFTWARE\\Microsoft\\.NETFramework\\policy\\";

// One piece of evidence for one version, asked in one registry view.
using Evidence = std::function<bool(Registry&, uint32_t view)>;

bool ValueIs(Registry& r, uint32_t view, const std::string& key, const char* name,
             const char* data) {
    // A missing value compares unequal to the wanted text, so absence and a different text both
    // count as no evidence.
    return ReadRegistryText(r, regroot::kLocalMachine, key, name, view) ==
           std::optional<std::string>(data);
}

bool AnyVersionKey(Registry& r, uint32_t view, const std::string& version) {
    // For "4.0" this tries policy\v4.0, .NETFramework\v4.0 and NDP\v4.0, stopping at the first key
    // that exists.
    const std::string v = "v" + version;
    for (const char* folder :
         {"SOFTWARE\\Microsoft\\.NETFramework\\policy\\", "SOFTWARE\\Microsoft\\.NETFramework\\",
          "SOFTWARE\\Microsoft\\NET Framework Setup\\NDP\\"})
        if (RegistryKeyExists(r, regroot::kLocalMachine, folder + v, view)) return true;
    return false;
}

const std::string kPolicyV2 = std::string(kPolicy) + "v2.0";

struct VersionEvidence {
    const char* version;
    Evidence present;
};

// 3.1 and later: one of three keys named after the version.
VersionEvidence VersionKeys(const char* version) {
    // The lambda holds the literal's pointer, so each entry tests its own version text whenever it
    // runs.
    return {version, [version](Registry& r, uint32_t v) { return AnyVersionKey(r, v, version); }};
}

// The search order: the result is the last version found, so 3.1 and 3.2
// come after 3.5 as they always did.
const VersionEvidence kEvidence[] = {
    {"1.0",
     [](Registry& r, uint32_t v) {
         return ValueIs(r, v, std::string(kPolicy) + "v1.0", "3705", "3321-3705");
     }},
    {"1.1",
     [](Registry& r, uint32_t v) {
         return ValueIs(r, v, std::string(kPolicy) + "v1.1", "4322", "3706-4322");
     }},
    {"1.8",
     [](Registry& r, uint32_t v) {
         // Any text in this value counts, not one exact range as for the entries around it.
         return ReadRegistryText(r, regroot::kLocalMachine, kPolicyV2, "40607", v).has_value();
     }},
    {"1.9",
     [](Registry& r, uint32_t v) { return ValueIs(r, v, kPolicyV2, "50215", "50215-50215"); }},
    {"2.0",
     [](Registry& r, uint32_t v) { return ValueIs(r, v, kPolicyV2, "50706", "50706-50706"); }},
    {"2.0",
     [](Registry& r, uint32_t v) { return ValueIs(r, v, kPolicyV2, "50727", "50727-50727"); }},
    {"3.0",
     [](Registry& r, uint32_t v) {
         // For 3.0 the key's existence alone is enough.
         return RegistryKeyExists(r, regroot::kLocalMachine,
                                  "SOFTWARE\\Microsoft\\.NETFramework\\v3.0", v);
     }},
    {"3.5",
     [](Registry& r, uint32_t v) {
         return ValueIs(r, v, "SOFTWARE\\Microsoft\\NET Framework Setup\\NDP\\v3.5", "Install",
                        "1");
     }},
    VersionKeys("3.1"),
    VersionKeys("3.2"),
    VersionKeys("3.6"),
    VersionKeys("3.7"),
    VersionKeys("4.0"),
    VersionKeys("4.1"),
    VersionKeys("4.2"),
    VersionKeys("4.5"),
    VersionKeys("5.0"),
    VersionKeys("5.1"),
    VersionKeys("5.2"),
    VersionKeys("5.5"),
    VersionKeys("6.0"),
    VersionKeys("6.1"),
};

} // namespace

DotNetDetection DetectDotNet(Registry& registry, const PlatformInfo& platform, bool installAs64Bit,
                             const std::string& wanted) {
    // View 0 is the normal view; on 64-bit Windows a 64-bit product searches only the 64-bit view
    // and any other product searches both, 64-bit first.
    std::vector<uint32_t> views{0};
    if (platform.is64BitWindows) {
        views = {regaccess::kWow64_64Key};
        if (!installAs64Bit) views.push_back(regaccess::kWow64_32Key);
    }
    DotNetDetection detection;
    for (const VersionEvidence& evidence : kEvidence) {
        // A version counts once any view holds its evidence; two entries name 2.0, so found lists
        // "2.0" twice when both values are present.
        const bool present = std::any_of(views.begin(), views.end(), [&](uint32_t view) {
            return evidence.present(registry, view);
        });
        if (!present || detection.found.size() >= kMaxFoundVersions) continue;
        detection.found.push_back(evidence.version);
        detection.highest = evidence.version;
    }
    // An empty wanted text never matches, so callers that only want the list get false.
    detection.exactMatch =
        !wanted.empty() &&
        std::find(detection.found.begin(), detection.found.end(), wanted) != detection.found.end();
    return detection;
}

std::string DetectInternetExplorer(Registry& registry, uint32_t viewFlag) {
    const char* key = "Software\\Microsoft\\Internet Explorer";
    if (const auto version =
            ReadRegistryText(registry, regroot::kLocalMachine, key, "Version", viewFlag)) {
        // "6.0.2900.2180" keeps "6.0." and drops the point, giving "6.0"; a text shorter than four
        // characters, such as "5", is returned whole, and an empty Version value returns empty
        // without trying IVer.
        std::string head = version->substr(0, 4);
        if (head.size() == 4 && head[3] == '.') head.resize(3);
        return head;
    }
    const auto iver = ReadRegistryText(registry, regroot::kLocalMachine, key, "IVer", viewFlag);
    if (!iver) return {};
    // IVer is read only when Version is missing: 100 means 1.0, 101 and 102 mean 2.0, and any
    // other present text 3.0.
    if (*iver == "100") return "1.0";
    if (*iver == "101" || *iver == "102") return "2.0";
    return "3.0";
}

std::string DetectFlash(FileSystem& files, Registry& registry, SystemFacts& facts,
                        const std::string& systemFolder) {
    const std::string flashFolder = systemFolder + "\\Macromed\\Flash\\";
    std::vector<std::string> names;
    // The callback returns false once three file names are kept, ending the search; folders are
    // skipped.
    files.FindFiles(flashFolder + "*.OCX", [&names](const FindEntry& entry) {
        if (!entry.IsFolder()) names.push_back(entry.name);
        return names.size() < 3;
    });
    std::string file;
    for (size_t i = 0; i < names.size(); ++i)
        if (i == 0 || text::Contains(text::Upper(names[i]), "FLASH")) file = flashFolder + names[i];
    if (file.empty()) {
        const std::string swFlash = systemFolder + "\\SwFlash.ocx";
        const AttributesResult found = files.GetAttributes(swFlash);
        // SwFlash.ocx counts only when its attributes can be read and it is not a folder.
        if (found.error == winerr::kSuccess && !(found.attributes & fileattr::kDirectory))
            file = swFlash;
    }
    if (!file.empty()) {
        const FileVersionAnswer version = facts.GetFileVersion(file);
        // Only the major number is reported; a file whose version cannot be read gives -2 without
        // consulting the registry.
        return version.error == winerr::kSuccess ? std::to_string(version.parts[0]) : "-2";
    }
    // The class key is checked only when no file was found.
    if (RegistryKeyExists(registry, regroot::kClassesRoot,
                          "CLSID\\{D27CDB6E-AE6D-11cf-96B8-444553540000}", 0))
        return "-1";
    return {};
}

std::string DetectWindowsInstaller(SystemFacts& facts, const std::string& systemFolder) {
    const FileVersionAnswer version = facts.GetFileVersion(systemFolder + "\\msi.dll");
    // Not-found errors mean no installer; any other failure means the file is there but its
    // version cannot be read.
    if (version.error == winerr::kFileNotFound || version.error == winerr::kPathNotFound) return {};
    if (version.error != winerr::kSuccess) return "-1";
    // Parts 3 and 1 give "3.1"; the later two parts are left out.
    return std::to_string(version.parts[0]) + "." + std::to_string(version.parts[1]);
}

std::string DetectRuntimeLibraryVersion(SystemFacts& facts, const std::string& systemFolder,
                                        const std::string& ownFolder) {
    // The system folder is tried first, the program's own folder only when the system copy's
    // version cannot be read.
    for (const std::string& folder : {systemFolder, ownFolder}) {
        const FileVersionAnswer version =
            facts.GetFileVersion(folder + "\\" + kRuntimeLibraryFile);
        if (version.error != winerr::kSuccess) continue;
        return std::to_string(version.parts[0]) + "." + std::to_string(version.parts[1]) + "." +
               std::to_string(version.parts[2]) + "." + std::to_string(version.parts[3]);
    }
    return "-1";
}

} // namespace qvl
