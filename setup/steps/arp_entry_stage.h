#pragma once
// The Add/Remove Programs entry as a stage of the install pipeline; the pipeline selects the
// install registry view before it.

#include "setup/engine/pipeline_steps.h"
#include "setup/platform/file_sizes.h"
#include "setup/platform/local_calendar.h"

namespace qvl {

class ArpEntryStage final : public ArpEntryStep {
  public:
    ArpEntryStage(FileSizes& sizes, LocalCalendar& calendar) : sizes_(sizes), calendar_(calendar) {}

    // Reads ARPICON from the settings, whose folder tokens the pipeline has resolved by then.
    StageResult WriteArpEntry(InstallContext& context) override;

  private:
    FileSizes& sizes_;
    LocalCalendar& calendar_;
};

} // namespace qvl
