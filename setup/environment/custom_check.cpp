/*
 * Runs the publisher's check program, waits up to the timeout, and reads the answer file it may
 * leave in the temporary folder. Each step adds a log line; a start failure becomes an error box
 * report, and an answer file becomes the fatal veto in the outcome.
 */
#include "setup/environment/custom_check.h"

#include "setup/base/program_commands.h"
#include "setup/base/text.h"
#include "setup/platform/error_text.h"

namespace qvl {

namespace {

std::string FirstLine(const std::string& text) {
    // The text up to the first CR or LF; a text with neither is returned whole.
    return text.substr(0, text.find_first_of("\r\n"));
}

} // namespace

CustomCheckResult RunCustomCheck(const std::string& command, ProcessRunner& runner,
                                 FileSystem& files, const std::string& tempFolder,
                                 SilentLevel silentLevel, const MessageLookup& message,
                                 uint32_t timeoutMs) {
    CustomCheckResult result;
    const std::string answerPath = tempFolder + "\\" + kCustomCheckAnswerFile;
    // An answer left by an earlier run must not veto this one.
    files.Delete(answerPath);

    const ProcessRun run = runner.RunAndWait(ProgramCommandOf(command), timeoutMs);
    // A program that cannot start does not veto the installation; only the error box is added, and
    // not at VerySilent.
    if (run.startError != winerr::kSuccess) {
        result.log.push_back("Custom check program could not be started (" +
                             DescribeWinError(run.startError) + "): " + command);
        if (silentLevel != SilentLevel::VerySilent)
            result.outcome.reports.push_back(
                Report::ErrorBox("The .EXE specified by RUNCHECKEXE: couldn't be run."));
        return result;
    }
    // A program still running at the timeout is handled like one that ended and its answer file is
    // read anyway; 300000 ms is logged as 300 seconds.
    if (run.ended) {
        result.log.push_back("Custom check program ended with exit code " +
                             std::to_string(run.exitCode) + ": " + command);
    } else {
        result.log.push_back("Custom check program did not end within " +
                             std::to_string(timeoutMs / 1000) +
                             " seconds; installation goes on without waiting: " + command);
    }
    const TextFileResult answer = files.ReadText(answerPath);
    // Any read failure, not only a missing file, lets the installation go on.
    if (answer.error != winerr::kSuccess) {
        result.log.push_back("Custom check passed: no answer file.");
        return result;
    }
    // The answer is removed once read, so the next run starts without it.
    files.Delete(answerPath);
    const std::string line = FirstLine(answer.text);
    result.log.push_back("Custom check refused the installation: " + line);
    Report veto = Report::Notice(message(68) + "\r\n" + line);
    // A blank first line still vetoes; only the silent return text falls back to a general reason.
    veto.silentReturnText =
        text::Trim(line).empty() ? "Failed custom check - specifics unknown." : line;
    result.outcome.fatal = veto;
    return result;
}

} // namespace qvl
