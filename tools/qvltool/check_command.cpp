// check: reads a definition file the way setup.exe does at start-up (file,
// decipher, sections, settings in both passes) and reports what setup would
// show, exiting non-zero when setup would refuse the file.

#include <filesystem>
#include <ostream>

#include "setup/definition/definition_file.h"
#include "setup/definition/sections.h"
#include "setup/definition/settings.h"
#include "setup/startup/run_state.h"
#include "tools/qvltool/command.h"

namespace qvl::tool {

namespace {

void Print(std::ostream& out, const std::string& file, std::string_view severity,
           const Report& report) {
    out << file << ": " << severity << ": ";
    if (report.messageNumber > 0)
        out << "message " << report.messageNumber << " of the message table";
    else
        out << report.text;
    if (report.kind == Report::Kind::MessageBox) out << " [message box \"" << report.title << "\"]";
    out << '\n';
}

// Prints an outcome; true when setup would go on.
bool Report(const Outcome& outcome, const std::string& file, const Streams& streams) {
    for (const qvl::Report& report : outcome.reports)
        Print(streams.out, file, "warning", report);
    if (outcome.fatal) Print(streams.out, file, "error", *outcome.fatal);
    return !outcome.fatal;
}

} // namespace

int RunCheck(std::span<const std::string> args, const Streams& streams) {
    if (args.size() != 1) {
        streams.err << "usage: qvltool check <QVLset.dat>\n";
        return kExitUsage;
    }
    const std::string& file = args[0];

    const DefinitionReadResult read = ReadDefinitionFile(file);
    if (!Report(read.outcome, file, streams)) return kExitFailed;

    const SectionsResult located = LocateSections(read.lines);
    if (located.fatal) {
        Print(streams.out, file, "error", *located.fatal);
        return kExitFailed;
    }

    RunState run;
    SetupSettings settings;
    const std::filesystem::path folder = std::filesystem::path(file).parent_path();
    SettingsContext context{run, folder.string(), nullptr};
    for (int16_t pass : {int16_t{0}, int16_t{1}}) {
        if (!Report(ParseSettings(pass, read.lines, located.ranges, settings, context), file,
                    streams))
            return kExitFailed;
    }

    streams.out << file << ": " << (read.enciphered ? "enciphered, " : "") << read.lines.LineCount()
                << " lines, read without error\n";
    return kExitOk;
}

} // namespace qvl::tool
