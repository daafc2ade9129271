#pragma once
// A folder that only this run of the program can write: temporary files of
// the install live there instead of under a predictable name in a temp
// folder that other users and programs share.

#include "setup/platform/win_errors.h"

#include <string>

namespace qvl {

struct PrivateFolderResult {
    WinError error = winerr::kSuccess;
    std::string path; // without a trailing backslash; set when error is 0
};

class PrivateFolders {
  public:
    virtual ~PrivateFolders() = default;

    // Creates a new folder with an unguessable name inside parent, writable by
    // the current user only. Never answers with a folder that existed before.
    virtual PrivateFolderResult CreatePrivateFolder(const std::string& parent) = 0;
};

} // namespace qvl
