#pragma once
// The check of a package's seal, for the check command.

#include "setup/definition/definition_lines.h"
#include "tools/qvltool/command.h"

#include <string>

namespace qvl::tool {

// When QVLseal.dat lies beside the definition file: prints each place where
// the package no longer matches it; kExitFailed then. No seal: kExitOk.
int CheckSealBeside(const std::string& definitionFile, const DefinitionLines& lines,
                    const Streams& streams);

} // namespace qvl::tool
