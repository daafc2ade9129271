// The Add/Remove Programs entry: its key, its values per setting and the statement that
// removes it.

#include <gtest/gtest.h>

#include "fakes/memory_registry.h"
#include "fakes/recording_step_log.h"
#include "setup/steps/arp_entry.h"

namespace qvl {
namespace {

class ArpEntryTest : public ::testing::Test {
  protected:
    // The version keeps its leading space: the key and DisplayName join name and version as "Tool
    // 2.1", while DisplayVersion comes out as "2.1". installScope 1 gives the local machine root
    // and 2 the current user.
    ArpEntryTest() {
        settings.name = "Tool";
        settings.version = " 2.1";
        run.installScope = 1;
    }
    // Built anew on each call, so changes made to settings or run before a call show up in its
    // result; the two empty strings leave the optional values out, 5000 is the installed size in
    // bytes, and the last field becomes InstallDate as eight digits.
    ArpEntryInputs Inputs() {
        return {settings,
                run,
                "Uninstall-Tool.exe",
                "C:\\Program Files\\Tool\\Uninstall-Tool.exe",
                "C:\\Program Files\\Tool\\QVLun.dat",
                "",
                "",
                "C:\\Program Files\\Tool",
                5000,
                {2026, 3, 7}};
    }
    // name -> data as text, in order.
    static std::vector<std::pair<std::string, std::string>> Values(const ArpEntry& entry) {
        std::vector<std::pair<std::string, std::string>> values;
        for (const ArpValue& value : entry.values) {
            // DWORD values become "#" and the number, so strings and numbers fit one expected
            // table; for example NoModify's 1 reads "#1".
            std::string data = value.type == regtype::kDword
                                   ? "#" + std::to_string(std::get<uint32_t>(value.data))
                                   : std::get<std::string>(value.data);
            values.emplace_back(value.name, data);
        }
        return values;
    }

    SetupSettings settings;
    RunState run;
};

TEST_F(ArpEntryTest, ValuesOfAPlainInstall) {
    const ArpEntry entry = ArpEntryFor(Inputs());
    EXPECT_EQ(entry.root, regroot::kLocalMachine);
    EXPECT_EQ(entry.key, "SOFTWARE\\MICROSOFT\\WINDOWS\\CURRENTVERSION\\UNINSTALL\\Tool 2.1");
    const std::string command =
        "\"C:\\Program Files\\Tool\\Uninstall-Tool.exe\" \"C:\\Program Files\\Tool\\QVLun.dat\"";
    // 5000 bytes is reported as EstimatedSize 5, a count of 1024-byte units. With no icon,
    // publisher or URLs set, none of those values appear, and QuietUninstallString is the
    // uninstall command followed by " /QUIET".
    EXPECT_EQ(Values(entry), (std::vector<std::pair<std::string, std::string>>{
                                 {"DisplayName", "Tool 2.1"},
                                 {"UninstallString", command},
                                 {"NoModify", "#1"},
                                 {"NoRepair", "#1"},
                                 {"DisplayVersion", "2.1"},
                                 {"InstallLocation", "C:\\Program Files\\Tool"},
                                 {"EstimatedSize", "#5"},
                                 {"InstallDate", "20260307"},
                                 {"QuietUninstallString", command + " /QUIET"},
                             }));
}

TEST_F(ArpEntryTest, ValuesPerSetting) {
    struct Case {
        const char* label;
        std::string publisherUrl, supportUrl;
        std::vector<std::string> expectedNames; // between UninstallString and NoModify
        std::string about, help;
    } cases[] = {
        {"both web",
         "http://maker.example",
         "HTTPS://help.example",
         {"URLInfoAbout", "HelpLink"},
         "http://maker.example",
         "HTTPS://help.example"},
        {"support falls back",
         "www.maker.example",
         "",
         {"URLInfoAbout", "HelpLink"},
         "www.maker.example",
         "www.maker.example"},
        {"bare host", "maker.example", "", {}, "", ""},
        {"bare host, web support", "maker.example", "http://help", {"HelpLink"}, "", "http://help"},
    };
    for (const Case& c : cases) {
        settings.publisherUrl = c.publisherUrl;
        settings.supportUrl = c.supportUrl;
        std::vector<std::string> names;
        std::string about, help;
        for (const auto& [name, data] : Values(ArpEntryFor(Inputs()))) {
            if (name == "URLInfoAbout") about = data;
            if (name == "HelpLink") help = data;
            if (name == "URLInfoAbout" || name == "HelpLink") names.push_back(name);
        }
        EXPECT_EQ(names, c.expectedNames) << c.label;
        EXPECT_EQ(about, c.about) << c.label;
        EXPECT_EQ(help, c.help) << c.label;
    }

    // With no version, the key and name are just "Tool" and DisplayVersion is left out; the
    // publisher adds a Publisher value, and scope 2 moves the entry under the current user.
    settings.version.clear();
    settings.publisher = "Maker";
    run.installScope = 2;
    ArpEntryInputs inputs = Inputs();
    inputs.displayIcon = "C:\\Program Files\\Tool\\tool.exe,0";
    inputs.uninstallFilePath = "C:\\Tool\\QVLun1.dat";
    // 0x40000000000 KiB is 2^42, above what 32 bits hold, so EstimatedSize stops at the largest
    // DWORD, 4294967295.
    inputs.installedBytes = 0x40000000000ull * 1024; // beyond 32 bits of KiB
    const ArpEntry entry = ArpEntryFor(inputs);
    EXPECT_EQ(entry.root, regroot::kCurrentUser);
    EXPECT_EQ(entry.key, "SOFTWARE\\MICROSOFT\\WINDOWS\\CURRENTVERSION\\UNINSTALL\\Tool");
    const auto values = Values(entry);
    // UninstallString is second; the uninstall data path has no space here and is written without
    // quotes, while the uninstaller path is still quoted.
    EXPECT_EQ(values[1].second,
              "\"C:\\Program Files\\Tool\\Uninstall-Tool.exe\" C:\\Tool\\QVLun1.dat");
    EXPECT_EQ(values[2], (std::pair<std::string, std::string>{
                             "DisplayIcon", "C:\\Program Files\\Tool\\tool.exe,0"}));
    EXPECT_EQ(values[3], (std::pair<std::string, std::string>{"Publisher", "Maker"}));
    for (const auto& [name, data] : values) {
        EXPECT_NE(name, "DisplayVersion");
        if (name == "EstimatedSize") {
            EXPECT_EQ(data, "#4294967295");
        }
    }
}

// When both installType and declaredType are a patch, DisplayName names the found program and then
// the update; when the run is declared an application, the name stays plain.
TEST_F(ArpEntryTest, PatchNamesTheProgramItUpdates) {
    run.installType = run.declaredType = kTypePatch;
    ArpEntryInputs inputs = Inputs();
    inputs.foundProgramName = "Tool 2.0";
    EXPECT_EQ(std::get<std::string>(ArpEntryFor(inputs).values[0].data),
              "Tool 2.0 - Update: Tool 2.1");
    run.declaredType = kTypeApplication; // an upgrade is not a patch
    EXPECT_EQ(std::get<std::string>(ArpEntryFor(inputs).values[0].data), "Tool 2.1");
}

// Each scope writes through RegistryHelpers into the in-memory registry and records a single
// DELETEKEY statement with the full root name, which is what later removes the entry.
TEST_F(ArpEntryTest, WrittenAndRecorded) {
    fakes::MemoryRegistry registry;
    RegistryHelpers helpers(registry);
    fakes::RecordingStepLog log;
    UninstallRegistryList recorded;
    for (int16_t scope : {1, 2}) {
        run.installScope = scope;
        recorded.Clear();
        WriteArpEntry(helpers, Inputs(), recorded, log);
        const uint32_t root = scope == 1 ? regroot::kLocalMachine : regroot::kCurrentUser;
        const std::string key = "SOFTWARE\\MICROSOFT\\WINDOWS\\CURRENTVERSION\\UNINSTALL\\Tool 2.1";
        helpers.ReadValue(root, key, "DisplayName");
        EXPECT_EQ(helpers.LastRead().value, RegistryData(std::string("Tool 2.1")));
        helpers.ReadValue(root, key, "NoRepair");
        EXPECT_EQ(helpers.LastRead().value, RegistryData(uint32_t(1)));
        EXPECT_EQ(recorded.All(),
                  std::vector<std::string>{
                      std::string("DELETEKEY:") +
                      (scope == 1 ? "HKEY_LOCAL_MACHINE\\" : "HKEY_CURRENT_USER\\") + key});
    }
    // A successful write logs nothing.
    EXPECT_TRUE(log.lines.empty());

    // Without an uninstaller nothing is written or recorded.
    fakes::MemoryRegistry empty;
    RegistryHelpers emptyHelpers(empty);
    recorded.Clear();
    ArpEntryInputs inputs = Inputs();
    inputs.uninstallerName.clear();
    // With no uninstaller name, not even the SOFTWARE\MICROSOFT part of the path is created, and
    // nothing is recorded.
    WriteArpEntry(emptyHelpers, inputs, recorded, log);
    EXPECT_FALSE(empty.HasKey(regroot::kLocalMachine, "SOFTWARE\\MICROSOFT"));
    EXPECT_TRUE(recorded.Empty());
}

} // namespace
} // namespace qvl
