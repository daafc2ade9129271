/*
 * Declares the Win32 FileSystem, whose methods each call ANSI file functions and report failure as
 * a WinError drawn from the last error.
 */
#pragma once
// The file system over the ANSI Win32 file functions.

#include "setup/platform/file_system.h"

namespace qvl::win32 {

class Win32FileSystem final : public FileSystem {
  public:
    AttributesResult GetAttributes(const std::string& path) override;
    WinError SetAttributes(const std::string& path, uint32_t attributes) override;
    WinError CreateFolder(const std::string& path) override;
    WinError RemoveFolder(const std::string& path) override;
    WinError FlushToDisk(const std::string& path) override;
    // failIfExists keeps an existing target rather than overwriting it.
    WinError Copy(const std::string& source, const std::string& target, bool failIfExists) override;
    WinError CopyBytes(const std::string& source, const std::string& target) override;
    WinError Delete(const std::string& path) override;
    TextFileResult ReadText(const std::string& path) override;
    WinError WriteText(const std::string& path, const std::string& text) override;
    WinError FindFiles(const std::string& pattern, const FindVisitor& visit) override;
    // bufferLength is the most characters GetTempPathA may write; a larger returned length means
    // the text did not fit.
    TempPathResult GetTempPathText(uint32_t bufferLength) override;
    std::string GetCurrentFolder() override;
    WinError SetCurrentFolder(const std::string& path) override;
};

} // namespace qvl::win32
