#pragma once
// What a window hands over when the user confirms the installation (the
// classic window's "Install Now!", the wizard's last Next, the silent driver's
// click), and what it gets back. The host behind it (the composition root)
// prepares the folder, runs the install and handles its failures; the window
// only shows what it is told and decides its own pages.

#include "setup/engine/install_observer.h"
#include "setup/steps/links_location.h"

#include <string>

namespace qvl {

struct InstallRequest {
    std::string folderText;         // the classic window's Text1, the wizard's RealCaption
    LinkCheckBoxes boxes;           // the link boxes' values (cleared hidden boxes do not count)
    bool allUsersChecked = true;    // chkAllUsers, when shown
    bool currentUserChecked = true; // chkCurrentUser, when shown
};

// The window's side while the host works: notices, the Create Folder
// question, the progress display, and the observer calls of the running
// install (progress steps, event pumping, a cancel request).
class InstallRequestView : public InstallObserver {
  public:
    // The Create Folder question for a missing installation folder; true on Yes.
    virtual bool AskCreateFolder(const std::string& folder) = 0;
    // The folder is accepted and the install starts now: the classic window
    // shows InstallMSG, the wizard its progress page.
    virtual void InstallStarting() = 0;
};

enum class InstallRequestEnd {
    Stay,      // refused (no folder, disk space, No to Create Folder, a folder conflict):
               // the window stays on its folder page; the notice has been shown
    StartOver, // targets existed or a run was cancelled/failed interactively: the host
               // has loaded the installer's state again; the window returns to its
               // folder page with the new proposal (install.initText1)
    Installed, // the window finishes: minimum display time, success window or finish page
};

// Implemented by the composition root. Ends the program itself where the
// install must end it (a failure after the rollback, a silent refusal).
class InstallHost {
  public:
    virtual ~InstallHost() = default;
    virtual InstallRequestEnd Install(const InstallRequest& request, InstallRequestView& view) = 0;
};

} // namespace qvl
