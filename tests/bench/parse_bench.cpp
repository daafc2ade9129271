// Cost of what start-up does with a definition file: read it from disk, decipher it, find its
// sections and read the settings in both passes with the item sections, at both benchmark
// sizes. The large file holds the most the reader takes: 8000 lines as read, with every list
// that fits at its capacity (see docs/definition-benchmark.md); the small one is the same file
// at a tenth of the size.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "bench_sizes.h"
#include "setup/definition/definition_file.h"
#include "setup/definition/encipher.h"
#include "setup/definition/item_reader.h"
#include "setup/definition/sections.h"
#include "setup/definition/settings.h"

namespace qvl::bench {
namespace {

using LineMaker = std::string (*)(std::int64_t n);

// One section of the generated file: its lines at the large size, scaled with the file.
struct Part {
    const char* section; // null: lines of <PROGRAMINFO> after NAME and VERSION
    std::int64_t linesAtLargeSize;
    LineMaker line;
};

std::string N(std::int64_t n) {
    return std::to_string(n);
}

// Each registry line holds all four statements, so that 600 lines fill the four lists of 600
// and 625 uninstall registry lines fill that list of 2500.
std::string RegistryLine(std::int64_t n) {
    return "SETKEYVALUE:HKEY_CURRENT_USER\\Software\\Bench\\Key " + N(n) + "<VALUE>Value<TO>data " +
           N(n) + " ;CREATEKEY:HKEY_CURRENT_USER\\Software\\Bench\\Key " + N(n) +
           ";DELETEKEY:HKEY_CURRENT_USER\\Software\\Bench\\Old " + N(n) +
           ";DELETEVALUE:HKEY_CURRENT_USER\\Software\\Bench<VALUE>Old " + N(n);
}

// The lists at their capacity; the install list's first item is the uninstaller's slot.
const Part kFullParts[] = {
    {nullptr, 100, [](std::int64_t n) { return "PATCHTHIS:Bench Product " + N(n); }},
    {"MISCELLANEOUS", 50,
     [](std::int64_t n) { return "FILETYPEASSOCIATE:.b" + N(n) + "<WITH><PROGRAMFOLDER>\\b.exe"; }},
    {"INSTALL", 3999,
     [](std::int64_t n) { return "data\\file" + N(n) + ".dat<TO><PROGRAMFOLDER>\\data"; }},
    {"LINKS", 500,
     [](std::int64_t n) {
         return "<PROGRAMFOLDER>\\bench.exe<LOCATION>DESKTOPUSER<NAME>Bench " + N(n) +
                "<ARGUMENTS>/n " + N(n) + "<ICON><PROGRAMFOLDER>\\bench.ico,1<WINDOWSTATE>MAX";
     }},
    {"REGISTRY", 600, RegistryLine},
    {"UNINSTALLREGISTRY", 625, RegistryLine},
    {"RUNPROGRAMS", 100, [](std::int64_t n) { return "<PROGRAMFOLDER>\\step" + N(n) + ".exe"; }},
    {"UNINSTALLRUNPROGRAMS", 100,
     [](std::int64_t n) { return "<PROGRAMFOLDER>\\clean" + N(n) + ".exe<NOWAIT>"; }},
};
// The capacities of these two lists add up past the line limit: they share the lines left.
const Part kSharedParts[] = {
    {"UPGRADEFILES", 0,
     [](std::int64_t n) { return "old\\file" + N(n) + ".dat<TO>data\\file" + N(n) + ".dat"; }},
    {"UNINSTALLFILES", 0, [](std::int64_t n) { return "<PROGRAMFOLDER>\\log" + N(n) + ".txt"; }},
};

void AddSection(std::vector<std::string>& lines, const Part& part, std::int64_t count) {
    if (part.section != nullptr) lines.push_back(std::string("<") + part.section + ">");
    for (std::int64_t n = 1; n <= count; ++n)
        lines.push_back(part.line(n));
    if (part.section != nullptr) lines.push_back(std::string("</") + part.section + ">");
}

// Plain lines, `plainLines` of them, for a file of `lineCount` lines in the large file's
// proportions.
std::vector<std::string> PlainDefinition(std::int64_t plainLines, std::int64_t lineCount) {
    std::vector<std::string> lines{"<PROGRAMINFO>", "NAME:Bench Product", "VERSION:1.0"};
    AddSection(lines, kFullParts[0], kFullParts[0].linesAtLargeSize * lineCount / kLargeDefinition);
    lines.push_back("</PROGRAMINFO>");
    for (const Part& part : std::span(kFullParts).subspan(1))
        AddSection(lines, part, part.linesAtLargeSize * lineCount / kLargeDefinition);
    const std::int64_t left = plainLines - static_cast<std::int64_t>(lines.size()) - 4;
    AddSection(lines, kSharedParts[0], left / 2);
    AddSection(lines, kSharedParts[1], left - left / 2);
    return lines;
}

// The enciphered file of exactly `lineCount` lines, marker and key material included.
std::vector<std::string> EncipheredDefinition(std::int64_t lineCount) {
    std::mt19937 random(static_cast<std::uint32_t>(lineCount));
    std::int64_t plainLines = lineCount;
    for (;;) {
        std::vector<std::string> file =
            EncipherDefinitionLines(PlainDefinition(plainLines, lineCount),
                                    {cipher::TripleId::C, true}, random)
                .lines.value();
        const auto extra = static_cast<std::int64_t>(file.size()) - lineCount;
        if (extra == 0) return file;
        plainLines -= extra;
    }
}

std::filesystem::path WriteDefinition(std::int64_t lineCount) {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("qvl_parse_bench_" + N(lineCount) + ".dat");
    std::ofstream out(path, std::ios::binary);
    for (const std::string& line : EncipheredDefinition(lineCount))
        out << line << "\r\n";
    return path;
}

struct Parsed {
    bool ok = false;
    ItemLists lists;
};

// Start-up's reading, through both settings passes with the item reader.
void ReadAndParse(const std::filesystem::path& path, Parsed& parsed) {
    const DefinitionReadResult read = ReadDefinitionFile(path);
    parsed.ok = false;
    if (!read.outcome.ok() || !read.enciphered) return;
    const SectionsResult located = LocateSections(read.lines);
    if (located.fatal) return;
    RunState run;
    SetupSettings settings;
    DefinitionItemReader reader(parsed.lists, true);
    SettingsContext context{run, "C:\\Bench", &reader};
    parsed.ok = ParseSettings(0, read.lines, located.ranges, settings, context).ok() &&
                ParseSettings(1, read.lines, located.ranges, settings, context).ok();
}

// The large file must really fill its lists, or the benchmark measures less than it claims.
bool ListsFull(const ItemLists& l) {
    return l.installItems.Full() && l.links.Full() && l.createKeys.Full() && l.deleteKeys.Full() &&
           l.deleteValues.Full() && l.setKeyValues.Full() && l.uninstallRegistry.Full() &&
           l.runPrograms.Full() && l.uninstallPrograms.Full() && l.associations.Full();
}

void ReadAndParseDefinition(benchmark::State& state) {
    const std::filesystem::path path = WriteDefinition(state.range(0));
    Parsed parsed;
    ReadAndParse(path, parsed);
    if (!parsed.ok) {
        state.SkipWithError("the generated definition did not read");
    } else if (state.range(0) == kLargeDefinition && !ListsFull(parsed.lists)) {
        state.SkipWithError("the generated definition does not fill the lists");
    }
    for (auto _ : state) {
        ReadAndParse(path, parsed);
        if (!parsed.ok) state.SkipWithError("did not read");
        benchmark::DoNotOptimize(parsed);
    }
    std::filesystem::remove(path);
}

BENCHMARK(ReadAndParseDefinition)
    ->Arg(kSmallDefinition)
    ->Arg(kLargeDefinition)
    ->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace qvl::bench
