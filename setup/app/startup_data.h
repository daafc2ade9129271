#pragma once
// What start-up has read and decided, handed by the run (setup_run.h) to the
// composition root's parts: the definition, the settings and item lists, the
// machine, the link scope.

#include <string>
#include <vector>

#include "setup/definition/definition_lines.h"
#include "setup/definition/item_lists.h"
#include "setup/definition/sections.h"
#include "setup/definition/settings.h"
#include "setup/environment/platform_info.h"
#include "setup/ui/win32/fade_welcome_form.h"

namespace qvl::win32 {

struct StartupData {
    DefinitionLines lines;
    SectionRanges sections;
    SetupSettings settings;
    ItemLists items; // filled by pass 1
    bool nonAdminBlocked = false;
    PlatformInfo platform;
    std::string linkScope;               // "ALL", "USER" or empty
    std::string proposedFolder;          // Install Load's proposal, before /DIR= or an upgrade
                                         // put another folder in the window's place
    std::vector<std::string> startupLog; // for the installation log
    FadeWelcomeForm welcome;
    std::string applicationTitle = "Setup";
};

} // namespace qvl::win32
