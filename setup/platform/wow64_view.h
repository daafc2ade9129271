#pragma once
// How a 32-bit program sees 64-bit Windows, for a 64-bit build to see it the
// same way.
//
// The installer ships as a 32-bit program. Under WOW64 its registry keys open
// in the 32-bit view (WOW6432Node) unless it names the 64-bit one, and its
// paths into the system folder lead to the 32-bit system folder while
// file-system redirection is on; the redirection switches turn that off and
// back on. A 64-bit build has none of this from the system, so it would read
// and write other keys and files than the shipped program. With this view it
// takes the shipped program's paths instead: every Win32 call of the 64-bit
// build passes its access mask and its paths through here. The 32-bit build
// gets a view that changes nothing, since its system does all this itself.

#include <cstdint>
#include <string>

namespace qvl {

class Wow64View {
  public:
    // Changes nothing: the 32-bit build, or a system without a 32-bit side.
    Wow64View() = default;
    // A 32-bit program's view of 64-bit Windows whose native system folder
    // (GetSystemDirectory), 32-bit system folder (GetSystemWow64Directory) and
    // Windows folder are these. Redirection starts on, as in a new process.
    Wow64View(std::string systemFolder, std::string wow64Folder, std::string windowsFolder);

    bool Emulated() const { return emulated_; }

    // The mask as a 32-bit program's call on a key below root would take
    // effect: the 32-bit view unless the mask names a view itself. The keys
    // of HKEY_CLASSES_ROOT stay as they are: the file types and associations
    // written there are one set for both kinds of program.
    uint32_t RegistryAccess(uint32_t root, uint32_t access) const;

    // The path that a 32-bit program's call on path reaches: the system folder
    // and everything in it (bar the folders WOW64 leaves shared) lead to the
    // 32-bit system folder while redirection is on; the "Sysnative" alias of
    // the Windows folder always leads to the native system folder.
    std::string FilePath(const std::string& path) const;

    // The shell folder a 32-bit program gets for number: the shell gives it
    // the "Program Files (x86)" folders for the Program Files numbers.
    int32_t ShellFolder(int32_t number) const;

    // Wow64DisableWow64FsRedirection and Wow64RevertWow64FsRedirection: the
    // switch-off saves the state it found, one slot for the whole process,
    // and the revert puts that state back.
    void DisableRedirection();
    void RevertRedirection();
    bool Redirected() const { return redirected_; }

  private:
    bool emulated_ = false;
    std::string systemFolder_;
    std::string wow64Folder_;
    std::string sysnativeFolder_;
    bool redirected_ = true;
    bool saved_ = true;
};

} // namespace qvl
