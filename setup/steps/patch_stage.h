#pragma once
// What a patch does besides installing its files: it hooks its own removal into the patched
// program's uninstall definition file, and records itself in the patched folder.

#include "setup/base/registry_helpers.h"
#include "setup/engine/pipeline_steps.h"
#include "setup/platform/file_system.h"

#include <optional>
#include <string>
#include <vector>

namespace qvl {

inline constexpr const char* kPatchRecordFile = "qvlpatch.dat";
// The patched uninstall file's backup, in the patched folder, while the patch runs.
inline constexpr const char* kPatchHookTempFile = "untemp.dat";

// The uninstall definition file's lines with the command run first on removal: the first line
// inside its <RUNPROGRAMS> block, or a new block just before its end line.
std::vector<std::string> WithPatchHook(const std::vector<std::string>& lines,
                                       const std::string& command);

// NAME, "/*\", and " " + VERSION (VERSION carries its leading blank).
std::string PatchRecordLine(const std::string& name, const std::string& version);

// This patch's Add/Remove Programs key (display name) exists: the patch is applied already.
// Looked for under HKEY_CURRENT_USER, and for an all-users install also under HKEY_LOCAL_MACHINE,
// in the view the product's data uses.
bool PatchAlreadyApplied(RegistryHelpers& registry, const std::string& displayName,
                         int16_t installScope);

class PatchStage final : public PatchStep {
  public:
    // ModifyPatchedUninstallFile; a failure ends the patch.
    StageResult SpecialPatchProcessing(InstallContext& context) override;
    // WritePatchRecord; its errors are ignored.
    StageResult EndPatch(InstallContext& context) override;
};

} // namespace qvl
