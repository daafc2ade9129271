#pragma once
// Wine's per-program DLL load order: while the object lives, the named programs take the named
// DLLs as native files (beside the program, or in the system folder) before Wine's own. Wine
// reads these overrides as a program starts. (WINEDLLOVERRIDES in a started program's
// environment would not do: Wine takes it from the environment wine itself was started with.)

#include <string>
#include <vector>

namespace qvl::test {

class PreferNativeDlls {
  public:
    PreferNativeDlls(std::vector<std::string> programs, const std::vector<std::string>& dlls);
    ~PreferNativeDlls();
    PreferNativeDlls(const PreferNativeDlls&) = delete;
    PreferNativeDlls& operator=(const PreferNativeDlls&) = delete;

  private:
    std::vector<std::string> programs_;
};

} // namespace qvl::test
