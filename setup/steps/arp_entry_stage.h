#pragma once
// The Add/Remove Programs entry as a stage of the install pipeline; the pipeline selects the
// install registry view before it.

#include "setup/engine/pipeline_steps.h"
#include "setup/platform/file_sizes.h"
#include "setup/platform/local_calendar.h"
#include "setup/platform/shell_folders.h"

namespace qvl {

class ArpEntryStage final : public ArpEntryStep {
  public:
    // arpIcon: the ARPICON setting with its folder tokens resolved.
    ArpEntryStage(FileSizes& sizes, LocalCalendar& calendar, std::string arpIcon)
        : sizes_(sizes), calendar_(calendar), arpIcon_(std::move(arpIcon)) {}

    StageResult WriteArpEntry(InstallContext& context) override;

  private:
    FileSizes& sizes_;
    LocalCalendar& calendar_;
    std::string arpIcon_;
};

} // namespace qvl
