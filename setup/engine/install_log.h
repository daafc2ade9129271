#pragma once
// InstallLog: the installation log, one plain-text file that only grows. Lines
// are collected in a buffer and written out at the end of each stage, before
// anything that can end the process and when the buffer fills, so a run that
// fails still leaves its whole log without paying for a write per line.

#include "setup/base/report.h"
#include "setup/base/run_state.h"
#include "setup/platform/output_file.h"
#include "setup/platform/win_errors.h"

#include <memory>
#include <string>
#include <string_view>

namespace qvl {

class Clock;
class FileSystem;

// The fatal text when no place for the log can be written, and its return text.
inline constexpr const char* kLogNotCreatedText =
    "Setup Error: The Installation Log file cannot be created.  The program cannot be "
    "installed.";
inline constexpr const char* kLogNotCreatedReturnText =
    "The Installation Log file cannot be created.";
// That text as the notice that ends the program.
Report LogNotCreatedReport();

// "Install Log-" + the product name without the characters a file name cannot
// carry + ".txt".
std::string LogFileNameFor(std::string_view productName);

// The places OpenInstallLog looks at, folders without trailing backslash.
struct LogPlaces {
    std::string tempFolder;
    std::string sourceFolder;
    std::string programPath; // the installation folder
    std::string windowsFolder;
};
LogPlaces LogPlacesOf(const RunState& run, const InstallMembers& install);

class InstallLog {
  public:
    static constexpr size_t kBufferLimit = 64 * 1024;

    InstallLog(FileSystem& files, OutputFiles& outputs, Clock& clock)
        : files_(files), outputs_(outputs), clock_(clock) {}
    ~InstallLog();
    InstallLog(const InstallLog&) = delete;
    InstallLog& operator=(const InstallLog&) = delete;

    // OpenInstallLog: removes stale copies, then creates the log in the first
    // place that can be written. False when none can; the caller reports
    // kLogNotCreatedText and ends.
    bool Open(std::string_view productName, const LogPlaces& places);

    // WriteLogLine: text as one line (it may be empty).
    void WriteLine(std::string_view text);
    // LogStep: the current date and time directly followed by message, which
    // begins with " - ".
    void LogStep(std::string_view message);
    // Writes what is buffered to the file.
    void Flush();

    // Flushes and closes the file. When it lies in programPath it is made
    // read-only, so that a rollback emptying the folder keeps it.
    void Close(const std::string& programPath);
    // DeleteLogFile: closes, resets the attributes and deletes; errors ignored.
    void Delete();

    bool IsOpen() const { return file_ != nullptr; }
    const std::string& FileName() const { return fileName_; }
    const std::string& FilePath() const { return filePath_; } // empty before Open
    Clock& TimeSource() { return clock_; }

  private:
    void WriteRaw(std::string_view text);
    void RemoveStaleCopy(const std::string& folder, bool clearAttributes);

    FileSystem& files_;
    OutputFiles& outputs_;
    Clock& clock_;
    std::unique_ptr<OutputFile> file_;
    std::string fileName_;
    std::string filePath_;
    std::string buffer_;
};

// LogCriticalError: the five lines that end the log of a failed run.
void WriteCriticalError(InstallLog& log, int32_t errorNumber, std::string_view description);

} // namespace qvl
