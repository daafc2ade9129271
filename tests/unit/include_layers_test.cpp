// Includes point down only: a file of the setup program includes its own folder and the
// folders below it in the layer list, never one above it. The list is kept here and nowhere
// else (README's layout section shows the same order).

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The layers, from the floor up. A file may include files of its own folder and of the
// folders before it in this list, never of one after it. A folder inside another listed
// folder is a layer of its own (each module's Windows code sits above all portable code).
const std::vector<std::string_view> kLayers = {
    "pellox/digests",       // the project's digest code, which depends on nothing
    "packed",               // the packed package: format, reader, writer (on the digests, zlib)
    "setup/platform",       // the operating-system boundary: interfaces
    "setup/base",           // the foundation: run state, reports, text, file and registry helpers
    "setup/definition",     // the definition file and its settings
    "setup/environment",    // what Windows this is, requirement checks
    "setup/engine",         // the engine's core: context, observer, log, journal, copy engine
    "setup/steps",          // install steps
    "setup/pipeline",       // the stages in order, composing the steps
    "setup/ui",             // presenters, portable
    "setup/platform/win32", // the Win32 implementation of the boundary
    "setup/ui/win32",       // the forms
    "setup/app",            // the composition root: creates everything, owns the run
};

// The layer a file of the source tree belongs to: the longest listed folder that holds it;
// none for a file outside every layer.
std::optional<int> LayerOf(std::string_view path) {
    std::optional<int> best;
    for (int i = 0; i < static_cast<int>(kLayers.size()); ++i) {
        const std::string_view folder = kLayers[i];
        const bool within = path.size() > folder.size() &&
                            path.substr(0, folder.size()) == folder && path[folder.size()] == '/';
        if (within && (!best || folder.size() > kLayers[*best].size())) best = i;
    }
    return best;
}

struct IncludeLine {
    std::string file;     // relative to the source tree, with '/'
    int line = 0;         // 1-based
    std::string included; // as written between the quotes
};

// The rule broken by one include, or nothing when it points down.
std::optional<std::string> Violation(const IncludeLine& include) {
    const std::string where = include.file + ":" + std::to_string(include.line) + ": ";
    const std::optional<int> from = LayerOf(include.file);
    if (!from) return where + "the file is in no folder of the layer list";
    const std::optional<int> to = LayerOf(include.included);
    if (!to) return where + "\"" + include.included + "\" is in no folder of the layer list";
    if (*to <= *from) return std::nullopt;
    return where + std::string(kLayers[*from]) + " includes " + std::string(kLayers[*to]) + " (\"" +
           include.included + "\"), which is above it";
}

std::vector<std::string> Violations(const std::vector<IncludeLine>& includes) {
    std::vector<std::string> found;
    for (const IncludeLine& include : includes)
        if (auto violation = Violation(include)) found.push_back(*violation);
    return found;
}

// Every quoted include of the program's C++ files.
std::vector<IncludeLine> IncludesOfTheProgram(const fs::path& sourceRoot) {
    static const std::regex quoted(R"(^\s*#\s*include\s*"([^"]+)\")");
    std::vector<IncludeLine> includes;
    for (const auto& entry : fs::recursive_directory_iterator(sourceRoot / "setup")) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) continue;
        const std::string file = entry.path().lexically_relative(sourceRoot).generic_string();
        std::ifstream in(entry.path());
        std::string text;
        for (int number = 1; std::getline(in, text); ++number) {
            std::smatch match;
            if (std::regex_search(text, match, quoted))
                includes.push_back({file, number, match[1]});
        }
    }
    return includes;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

TEST(IncludeLayers, TheProgramsIncludesPointDown) {
    const std::vector<IncludeLine> includes = IncludesOfTheProgram(QVL_SOURCE_DIR);
    ASSERT_GT(includes.size(), 100u) << "the source tree was not found at " << QVL_SOURCE_DIR;
    const std::vector<std::string> found = Violations(includes);
    EXPECT_TRUE(found.empty()) << Joined(found);
}

TEST(IncludeLayers, TheRuleTellsDownFromUp) {
    struct Case {
        const char* file;
        const char* included;
        bool allowed;
    } cases[] = {
        {"setup/definition/settings.cpp", "setup/base/run_state.h", true},
        {"setup/definition/settings.cpp", "setup/base/text.h", true},
        {"setup/base/command_line.cpp", "setup/definition/settings.h", false},
        {"setup/base/run_state.h", "setup/platform/file_system.h", true},
        {"setup/platform/registry.h", "setup/base/run_state.h", false},
        {"setup/steps/previous_install.h", "setup/engine/install_context.h", true},
        {"setup/engine/install_context.h", "setup/steps/previous_install.h", false},
        {"setup/pipeline/runner.cpp", "setup/steps/previous_install.h", true},
        {"setup/engine/undo_journal.h", "setup/pipeline/runner.h", false},
        {"setup/steps/links.cpp", "setup/pipeline/runner.h", false},
        {"setup/ui/welcome_splash.cpp", "setup/pipeline/runner.h", true},
        {"setup/steps/links.cpp", "setup/ui/welcome_splash.h", false},
        // Windows code sits above all portable code, in the same order among itself.
        {"setup/platform/win32/win32_registry.cpp", "setup/ui/notice_layout.h", true},
        {"setup/ui/win32/form.cpp", "setup/platform/win32/win32_handle.h", true},
        {"setup/platform/win32/win32_handle.h", "setup/ui/win32/form.h", false},
        {"setup/ui/notice_layout.cpp", "setup/ui/win32/form.h", false},
        {"setup/ui/win32/notice_form.cpp", "setup/app/setup_program.h", false},
        // The composition root may include anything; nothing includes it.
        {"setup/app/startup_sequence.cpp", "setup/ui/win32/fade_welcome_form.h", true},
        {"setup/app/main.cpp", "setup/app/setup_program.h", true},
        {"setup/base/file_helpers.cpp", "setup/app/system_calls.h", false},
        {"setup/pipeline/pipeline_runner.cpp", "setup/app/install_host.h", false},
        // Files and includes outside the list are refused until the list places them.
        {"setup/newmodule/a.cpp", "setup/base/run_state.h", false},
        {"setup/base/a.cpp", "setup/newmodule/a.h", false},
        {"setup/basex/a.cpp", "setup/base/run_state.h", false},
        {"setup/main.cpp", "setup/base/run_state.h", false},
    };
    for (const Case& c : cases) {
        const bool allowed = !Violation({c.file, 1, c.included}).has_value();
        EXPECT_EQ(allowed, c.allowed) << c.file << " -> " << c.included;
    }
}

} // namespace
