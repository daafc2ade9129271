#pragma once
// Telling the shell that something it shows has changed.

namespace qvl {

class ShellNotify {
  public:
    virtual ~ShellNotify() = default;

    // File type associations changed (SHCNE_ASSOCCHANGED): icons and open
    // commands are read again.
    virtual void AssociationsChanged() = 0;
};

} // namespace qvl
