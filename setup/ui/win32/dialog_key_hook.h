#pragma once
// Dialog keys reach a form whichever loop fetched them (main's, or the
// install's event pumping): once the hook is installed, each message of this
// thread for a form's window or one of its controls goes first to that form's
// PreTranslate, and a message the form took reaches no one else.

#include "setup/platform/win32/win32_handle.h"

namespace qvl::win32 {

class DialogKeyHook {
  public:
    // Hooks the calling thread's messages for as long as this object lives;
    // a second call keeps the first hook.
    void Install();

  private:
    WindowsHook hook_;
};

} // namespace qvl::win32
