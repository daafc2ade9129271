// check: reads a definition file the way setup.exe does at start-up (file, decipher, sections,
// settings in both passes with the item sections) and lists every problem with its line:
// those setup stops on, which make the check fail, and the statements setup leaves out.

#include <filesystem>
#include <ostream>

#include "setup/definition/definition_check.h"
#include "setup/definition/definition_file.h"
#include "tools/qvltool/command.h"
#include "tools/qvltool/seal_check.h"

namespace qvl::tool {

namespace {

// "file:12: error: text", or "file: error: text" for the file as a whole.
void Print(std::ostream& out, const std::string& file, const DefinitionProblem& problem) {
    out << file;
    if (problem.line > 0) out << ':' << problem.line;
    out << (problem.severity == DefinitionProblem::Severity::Error ? ": error: " : ": warning: ")
        << problem.text << '\n';
}

DefinitionProblem ReadProblem(const Report& report, DefinitionProblem::Severity severity) {
    return {severity, report.line, ShownText(report)};
}

} // namespace

int RunCheck(std::span<const std::string> args, const Streams& streams) {
    if (args.size() != 1) {
        streams.err << "usage: qvltool check <QVLset.dat>\n";
        return kExitUsage;
    }
    const std::string& file = args[0];

    const DefinitionReadResult read = ReadDefinitionFile(file);
    for (const Report& report : read.outcome.reports)
        Print(streams.out, file, ReadProblem(report, DefinitionProblem::Severity::Warning));
    if (read.outcome.fatal) {
        Print(streams.out, file,
              ReadProblem(*read.outcome.fatal, DefinitionProblem::Severity::Error));
        return kExitFailed;
    }

    const std::filesystem::path folder = std::filesystem::path(file).parent_path();
    const DefinitionCheck check = CheckDefinition(read.lines, folder.string());
    for (const DefinitionProblem& problem : check.problems)
        Print(streams.out, file, problem);
    if (check.cutShort) streams.out << file << ": too many errors; the check stopped here\n";
    if (check.refused) return kExitFailed;

    streams.out << file << ": " << (read.enciphered ? "enciphered, " : "") << read.lines.LineCount()
                << " lines, read without error\n";
    return CheckSealBeside(file, read.lines, streams);
}

} // namespace qvl::tool
