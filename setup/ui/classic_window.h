#pragma once
// The classic installer window's decisions: its layout, what a change of the
// folder text or a click means, and the Install Now sequence up to the hand-
// over to the install host. The Win32 form shows what this decides and
// carries out the requests it makes through ClassicWindowPorts.

#include <string>
#include <utility>

#include "setup/base/report.h"
#include "setup/base/run_state.h"
#include "setup/definition/item_lists.h"
#include "setup/definition/settings.h"
#include "setup/platform/file_system.h"
#include "setup/steps/previous_install.h"
#include "setup/ui/classic_layout.h"
#include "setup/ui/disclaimer_acceptance.h"
#include "setup/ui/install_dialogs.h"
#include "setup/ui/install_message_request.h"
#include "setup/ui/install_request.h"

namespace qvl {

// What the window does on the presenter's behalf (the disclaimer's requests too).
class ClassicWindowPorts : public InstallMessagePorts {
  public:
    // A message box titled "Information" (the keyboard switches).
    virtual void ShowInformation(const std::string& text) = 0;
    virtual bool AskCreateFolder(const CreateFolderView& view) = 0;
    // The check that this very version is not installed already; may end the program.
    virtual void CheckAlreadyInstalled() = 0;
    virtual void ForceRestorePoint() = 0;
    // The success window and the finishing actions.
    virtual void Installed() = 0;
};

struct ClassicWindowContext {
    SetupSettings& settings;
    const RunState& run;
    InstallMembers& install;
    const ItemLists& items;
    const PreviousInstall& previousInstall;
    std::string linkScope; // "ALL", "USER" or empty
    MessageLookup message;
    LeadByteTest isLeadByte = NoLeadBytes;
    FileSystem& files;
    InstallHost& host;
};

// The controls' state at the moment Install Now is clicked.
struct ClassicChoice {
    std::string text1;
    LinkCheckBoxes boxes;
    bool allUsersChecked = true;
    bool currentUserChecked = true;
};

enum class InstallNowEnd {
    Ignored,   // an install is running already
    Ended,     // the program was ended (only returns in tests)
    Stay,      // back to the folder choice
    StartOver, // back to the folder choice with the new proposal: reset the window
    Installed, // the success window was shown; the program ends after it
};

inline constexpr const char* kNotAdministratorFolderText =
    "Because you are not an Administrator user, it is highly suggested that you install to the "
    "default folder.  If you choose a different folder, the installation may fail.";
inline constexpr const char* kNoDiskText = "There is no disk in the drive / device unavailable.";

class ClassicWindow {
  public:
    ClassicWindow(ClassicWindowContext context, ClassicWindowPorts& ports)
        : c_(std::move(context)), ports_(ports) {}

    // The first activation: the install type is copied, then the layout.
    ClassicLayout Activate();
    ClassicLayout SetCaptionsandOptions() const;

    // Text1 Change; true when Restore Defaults is to be shown.
    bool Text1Changed(const std::string& text);
    // A link or scope box was clicked; true when Restore Defaults is to be shown.
    bool CheckBoxClicked(bool boxVisible) const { return boxVisible; }
    // False while installing (the click is ignored); otherwise the window puts
    // InitText1 back, enables the lists, hides the button and lays out again.
    bool RestoreDefaults() const { return !c_.install.doingTheInstall; }
    void Cancel();
    void AltF12();
    void AltF11();
    void About();

    InstallNowEnd InstallNow(const ClassicChoice& choice);

    const std::string& InitText1() const { return c_.install.initText1; }
    bool UpgradeMode3() const;
    // What the About entry needs.
    bool ShowAbout() const { return c_.settings.showAboutButton; }

  private:
    ClassicWindowContext c_;
    ClassicWindowPorts& ports_;
    bool activated_ = false;
};

} // namespace qvl
