#pragma once
// Reads a small definition through pass 1 of the settings reader with the item reader, the
// way start-up does.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "setup/definition/item_reader.h"
#include "setup/definition/sections.h"
#include "setup/definition/settings.h"
#include "tests/unit/items_print.h"

namespace qvl::testing {

inline const char* const kSourceDir = "C:\\Src";
inline const char* const kSystemFolder = "C:\\Windows\\System32";

class ItemsTest : public ::testing::Test {
  protected:
    // `body` follows <PROGRAMINFO>; without an <INSTALL> section of its own it gets one with a
    // single file line.
    SettingsOutcome Read(const std::string& body) {
        std::string text = "<PROGRAMINFO>\n" + programInfo + "\n</PROGRAMINFO>\n";
        if (body.find("<INSTALL>") == std::string::npos) {
            text += "<INSTALL>\nfile.exe<TO><PROGRAMFOLDER>\n</INSTALL>\n";
        }
        text += body;
        std::vector<std::string> split;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            split.push_back(line);
        lines = DefinitionLines(split);
        const SectionsResult located = LocateSections(lines);
        EXPECT_FALSE(located.fatal);
        run.systemFolder = systemFolder;
        DefinitionItemReader reader(items, is64BitWindows);
        SettingsContext context{run, kSourceDir, &reader};
        SettingsOutcome result = ParseSettings(1, lines, located.ranges, settings, context);
        result.run.StoreIn(run);
        return result;
    }

    // `body` with its section markers around it.
    SettingsOutcome ReadSection(const std::string& section, const std::string& body) {
        return Read("<" + section + ">\n" + body + "\n</" + section + ">\n");
    }

    // Lines "prefix1suffix", "prefix2suffix", ...: one item each.
    static std::string Numbered(int count, const std::string& prefix, const std::string& suffix) {
        std::string out;
        for (int i = 1; i <= count; ++i)
            out += prefix + std::to_string(i) + suffix + "\n";
        return out;
    }

    std::string programInfo = "NAME:Tool"; // with an uninstaller: install item 1 is its slot
    bool is64BitWindows = false;
    std::string systemFolder = kSystemFolder;
    DefinitionLines lines;
    SetupSettings settings;
    RunState run;
    ItemLists items;
};

inline const Report kGenericNotice = Report::Notice(kGenericDefinitionErrorText);

} // namespace qvl::testing
