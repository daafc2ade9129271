#pragma once
// Patch1, the patch window: what it shows when it loads (its captions, whether there is anything
// to patch, the texts that say what will be patched) and what its buttons and keys do. The
// Win32 form shows it; the silent driver works the same presenter without showing it.

#include "setup/base/report.h"
#include "setup/base/run_state.h"
#include "setup/definition/item_lists.h"
#include "setup/definition/settings.h"
#include "setup/platform/file_system.h"
#include "setup/steps/previous_install.h"
#include "setup/ui/disclaimer_acceptance.h"
#include "setup/ui/install_dialogs.h"
#include "setup/ui/install_message_request.h"
#include "setup/ui/install_request.h"

#include <functional>
#include <string>

namespace qvl {

using PatchMessageLookup = std::function<std::string(int)>;

struct PatchWindowFacts {
    std::string displayName;      // NAME + VERSION
    std::string foundProgramName; // the program the search found; empty when none
    bool alreadyApplied = false;  // this patch's Add/Remove Programs entry exists
    bool hasUninstaller = false;  // the patch can be removed on its own
    std::string patchInfo;        // PATCHINFO
    int16_t languageBase = 100;
    SilentLevel silentLevel = SilentLevel::Interactive;
};

struct PatchWindowView {
    std::string caption;          // the window and lblPatchTitle
    std::string descriptionTitle; // lblPatchDescriptionTitle
    bool descriptionTitleShown = true;
    bool descriptionTitleUnderlined = true;
    std::string info;         // lblPatchInfo
    std::string instructions; // lblPatchInstructions
    bool infoShown = true;
    std::string cancelCaption, nextCaption;
    bool nextShown = true;
    bool cancelInNextsPlace = false; // only Cancel is offered
    bool widerButtons = false;       // LanguageBase 200 to 700
    // Nothing to patch (or patched already) in a silent run: the program ends.
    bool endsSilently = false;
};

PatchWindowView PatchWindowOnLoad(const PatchWindowFacts& facts, const PatchMessageLookup& message);

// What the window does on the presenter's behalf.
class PatchWindowPorts : public InstallMessagePorts {
  public:
    // FindPreviousInstall: fills the PreviousInstall the window was given.
    virtual void FindPreviousInstall() = 0;
    // This patch's own Add/Remove Programs key exists (the scope decides the roots).
    virtual bool PatchApplied() = 0;
    // A message box titled "Information" (the keyboard switches).
    virtual void ShowInformation(const std::string& text) = 0;
    virtual void ForceRestorePoint() = 0;
    virtual void DeleteReturnError() = 0;
    // qvlrebtemp.dat in the installation folder (the silent levels).
    virtual void WriteUpgradeReturn() = 0;
};

struct PatchWindowContext {
    SetupSettings& settings;
    const RunState& run;
    InstallMembers& install;
    const ItemLists& items; // the disclaimer
    const PreviousInstall& previousInstall;
    PatchMessageLookup message;
    LeadByteTest isLeadByte = NoLeadBytes;
    FileSystem& files;
    InstallHost& host;
};

enum class PatchNextEnd {
    Ignored, // an install is running already
    Ended,   // the program was ended (only returns in tests)
    Stay,    // refused before the install began; the window stays
};

inline constexpr int kMessagePatched = 59;       // the patch was applied
inline constexpr int kMessageRestartNeeded = 47; // a restart completes it

class PatchWindow {
  public:
    PatchWindow(PatchWindowContext context, PatchWindowPorts& ports)
        : c_(std::move(context)), ports_(ports) {}

    // The search, then what to show; a silent run with nothing to do ends here.
    PatchWindowView Load();
    void Cancel(); // also the close box, which never closes the window itself
    void AltF12();
    void AltF11();
    // Installs into the patched program's folder, tells the user (or the return file) and
    // ends the program. A failure is ended by the install host after its rollback.
    PatchNextEnd Next();

  private:
    PatchWindowContext c_;
    PatchWindowPorts& ports_;
};

} // namespace qvl
