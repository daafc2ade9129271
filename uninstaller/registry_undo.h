#pragma once
// Carries out the registry statements of QVLun.dat in the view the install
// used: 64BITMODE 1 puts every statement in the 64-bit view, 2 only the
// product's Add/Remove Programs entry. A failed statement is reported and the
// next one taken; a key, value or data already as wanted is no failure.

#include "setup/platform/registry.h"
#include "uninstaller/registry_statement.h"

namespace qvl::uninstaller {

// One statement; false when it failed.
bool CarryOut(Registry& registry, int sixtyFourBitMode, const RegistryStatement& statement);

} // namespace qvl::uninstaller
