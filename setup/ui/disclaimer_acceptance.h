#pragma once
// The disclaimer before an install, as every window asks it: none, accepted,
// or the program ends (a named file is missing or unreadable, or the user
// declined). The silent levels accept it without showing it.

#include <string>

#include "setup/base/report.h"
#include "setup/base/run_state.h"
#include "setup/base/text_length.h"
#include "setup/definition/item_lists.h"
#include "setup/definition/settings.h"
#include "setup/platform/file_system.h"
#include "setup/ui/classic_layout.h"
#include "setup/ui/install_dialogs.h"

namespace qvl {

class DisclaimerPorts {
  public:
    virtual ~DisclaimerPorts() = default;
    // Notice1, or at the very silent level the report's return line.
    virtual void ShowNotice(const Report& report) = 0;
    // The modal disclaimer window; true when the user accepted it.
    virtual bool ShowDisclaimer(const DisclaimerView& view) = 0;
    virtual void RemoveLog() = 0;
    // Ends the program (CleanupAndExit); returns only in tests.
    virtual void EndProgram() = 0;
};

struct DisclaimerQuestion {
    const SetupSettings& settings;
    const RunState& run;
    const ItemLists& items;
    const std::string& sourceFolder; // InitCurrentDir
    const MessageLookup& message;
    LeadByteTest isLeadByte;
    FileSystem& files;
};

// False when the program ends (the ports have been told).
bool AcceptDisclaimer(const DisclaimerQuestion& question, DisclaimerPorts& ports);

} // namespace qvl
