#pragma once
// The Win32 services of an install run besides the file system, registry and
// redirection: the user's clock, output files, the program's raw data
// resources, private folders and shell notifications.

#include "setup/platform/clock.h"
#include "setup/platform/output_file.h"
#include "setup/platform/private_folder.h"
#include "setup/platform/program_resources.h"
#include "setup/platform/shell_notify.h"

#include <string>

namespace qvl::win32 {

// GetDateFormat (short date) and GetTimeFormat in the user's locale. The text
// is formatted once per second: a busy log asks far more often.
class Win32Clock final : public Clock {
  public:
    std::string NowText() override;

  private:
    unsigned long long cachedSecond_ = ~0ull;
    std::string cachedText_;
};

class Win32OutputFiles final : public OutputFiles {
  public:
    OpenOutputResult OpenOutput(const std::string& path, OutputMode mode) override;
};

class Win32ProgramResources final : public ProgramResources {
  public:
    std::optional<std::vector<uint8_t>> RawData(int number) override;
};

// A random name from the system's generator, and an access list that lets
// only the current user (and the system) in.
class Win32PrivateFolders final : public PrivateFolders {
  public:
    PrivateFolderResult CreatePrivateFolder(const std::string& parent) override;
};

class Win32ShellNotify final : public ShellNotify {
  public:
    void AssociationsChanged() override;
};

} // namespace qvl::win32
