#pragma once
// Whether a user without administrator rights may install the product: every place the
// install writes must be the user's own.

#include "setup/base/registry_helpers.h"
#include "setup/base/run_state.h"
#include "setup/definition/item_lists.h"
#include "setup/definition/settings.h"
#include "setup/platform/file_system.h"
#include "setup/platform/file_version.h"
#include "setup/platform/shell_folders.h"
#include "setup/steps/previous_install.h"

#include <string>

namespace qvl {

inline constexpr const char* kAdministratorRequiredReturnText =
    "Administrator account required to install this.";

struct NonAdminServices {
    FileSystem& files;
    FileVersionReader& versions;
    ShellFolders& shell;
    RegistryHelpers& registry;
};

struct NonAdminFacts {
    bool windowsNt4 = false;          // NT 4.0 has no per-user install
    bool folderTokensBlocked = false; // a folder token names a place only administrators use
};

struct NonAdminCheck {
    bool allowed = false;
    // Program Files when this user may write there, else the user's Application Data; the
    // installation folder is proposed below it.
    std::string baseFolder;
    PreviousInstall previous; // the search's result, for the types that search
};

// On success the all-users link locations have become the current user's.
NonAdminCheck CheckNonAdminInstall(const NonAdminServices& services, const SetupSettings& settings,
                                   const RunState& run, ItemLists& items,
                                   const NonAdminFacts& facts);

} // namespace qvl
