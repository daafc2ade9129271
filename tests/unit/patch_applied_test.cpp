// Whether a patch is applied already: its own Add/Remove Programs key, in the roots its scope
// looks at.

#include <gtest/gtest.h>

#include "fakes/memory_registry.h"
#include "setup/steps/patch_stage.h"
#include "setup/steps/previous_install.h"

namespace qvl {
namespace {

TEST(PatchAlreadyApplied, FindsItsOwnEntryWhereTheScopeLooks) {
    struct Case {
        const char* name;
        uint32_t root; // 0: no entry
        int16_t scope;
        bool applied;
    } cases[] = {
        {"no entry", 0, 1, false},
        {"all users: the machine's entry", regroot::kLocalMachine, 1, true},
        {"all users: the user's entry", regroot::kCurrentUser, 1, true},
        {"current user only: not the machine's", regroot::kLocalMachine, 2, false},
        {"current user only: the user's", regroot::kCurrentUser, 2, true},
    };
    for (const Case& c : cases) {
        fakes::MemoryRegistry registry;
        if (c.root != 0) registry.AddKey(c.root, std::string(kUninstallKey) + "Fix 1.1");
        registry.AddKey(regroot::kLocalMachine, std::string(kUninstallKey) + "Fix 1.10");
        RegistryHelpers helpers(registry);
        EXPECT_EQ(PatchAlreadyApplied(helpers, "Fix 1.1", c.scope), c.applied) << c.name;
    }
}

} // namespace
} // namespace qvl
