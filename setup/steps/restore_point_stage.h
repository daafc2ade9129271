#pragma once
// The System Restore point that brackets an installation: begun before the first change,
// finished after the last, removed again by a rollback.

#include "setup/engine/pipeline_steps.h"
#include "setup/platform/system_restore.h"

#include <cstdint>

namespace qvl {

inline constexpr const char* kBuilderKey = "SOFTWARE\\QVL Setup";

// NOSYSTEMRESTORE recomputed before the install: on where the builder itself is installed or
// with "/SRN"; off again with "/SRY" or when the user asked for a restore point (Alt+F11).
bool DecideNoSystemRestore(bool setting, bool builderInstalled, const std::string& commandArgs,
                           bool forceRestorePoint);

// The description's record field holds 64 ANSI characters: cut, or filled with blanks.
std::string RestorePointDescription(const std::string& text);

class RestorePointStage final : public RestorePointStep {
  public:
    explicit RestorePointStage(SystemRestore& restore) : restore_(restore) {}

    StageResult BeginRestorePoint(InstallContext& context) override;
    StageResult EndRestorePoint(InstallContext& context) override;

  private:
    SystemRestore& restore_;
    int64_t held_ = 0; // the sequence number of the point this run began; 0 when none
};

} // namespace qvl
